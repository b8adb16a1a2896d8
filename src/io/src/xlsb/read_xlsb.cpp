// Binary workbooks (.xlsb): BIFF12 record parts inside a zip package. Number
// formats are not applied: dates arrive as serial numbers, whole numbers as integers.
#include <map>
#include <memory>

#include "../binary/binary_values.h"
#include "../binary/cell_grid.h"
#include "../binary/dense_grid.h"
#include "../binary/large_buffer.h"
#include "biff12_records.h"
#include "dodedir/core/error.h"
#include "dodedir/io/number_format.h"
#include "dodedir/io/workbook.h"
#include "xlsb/workbook_rels.h"
#include "xlsx/zip_archive.h"

namespace dodedir::io {

namespace {

// Rows and columns are counted from 0: 1048576 rows and 16384 columns.
constexpr std::uint32_t MAX_ROW = 1048575, MAX_COLUMN = 16383;

// A sheet as the workbook part lists it. rel_id is looked up in the relationships to find the
// sheet's part.
struct SheetRef {
    std::string name;
    std::string rel_id;
};

// Keeps every BUNDLE_SH record in the order the part lists them, which is the order read_xlsb
// returns the sheets.
std::vector<SheetRef> read_sheet_list(std::string_view part) {
    std::vector<SheetRef> sheets;
    xlsb::RecordCursor cursor(part);
    while (!cursor.at_end()) {
        const xlsb::Record r = cursor.next();
        if (r.type != xlsb::rec::BUNDLE_SH) continue;
        binary::ByteReader in(r.data);
        // The relationship id comes first, then the sheet name.
        in.skip(8);  // visibility and tab id: hidden sheets are read too
        SheetRef s;
        s.rel_id = xlsb::wide_string(in);
        s.name = xlsb::wide_string(in);
        sheets.push_back(std::move(s));
    }
    return sheets;
}

// The position in the returned vector is the index that CELL_ISST records refer to, so records are
// kept in part order.
std::vector<std::string_view> read_shared_strings(std::string_view part, StringPool& pool) {
    std::vector<std::string_view> strings;
    xlsb::RecordCursor cursor(part);
    while (!cursor.at_end()) {
        const xlsb::Record r = cursor.next();
        if (r.type != xlsb::rec::SST_ITEM) continue;
        binary::ByteReader in(r.data);
        // One flags byte comes before the text.
        in.u8();  // rich text and phonetic flags: the runs after the text are not needed
        strings.push_back(pool.add(xlsb::wide_string(in)));
    }
    return strings;
}

// A sheet part read into one allocation of the size the archive declares,
// instead of a string that grows and copies itself as the bytes come.
std::string read_sheet_part(xlsx::ZipArchive& zip, const std::string& name) {
    // The reservation happens on the first chunk, when out is still empty; later chunks only
    // append. Returning true asks for more data.
    const std::uint64_t declared = zip.declared_size(name);
    std::string out;
    zip.read(name, [&](const char* p, std::size_t n) {
        // Reserved only once the archive has let the declared size pass its limits.
        if (out.empty() && declared > out.capacity()) {
            out.reserve(std::size_t(declared));
            binary::advise_huge_pages(out.data(), out.capacity());
        }
        out.append(p, n);
        return true;
    });
    return out;
}

// Turns a sheet part's records into a DenseGrid in a single pass. ROW_HDR sets the row for the
// cells after it. The short cell forms take their column from last_col_, so records must be seen
// in part order.
class SheetParser {
public:
    SheetParser(const std::vector<std::string_view>& strings, StringPool& pool, const ReadOptions& options,
                std::size_t max_cells)
        : strings_(strings), pool_(pool), options_(options), grid_(max_cells) {}

    binary::DenseGrid parse(std::string_view part) {
        xlsb::RecordCursor cursor(part);
        while (!cursor.at_end()) {
            const xlsb::Record r = cursor.next();
            try {
                if (r.type == xlsb::rec::WS_DIM)
                    dimension(r, part.size());
                else
                    record(r);
            } catch (const binary::ShortData&) {
                throw xlsb::PartError("the record at offset " + std::to_string(r.offset) +
                                      " is too short for its contents");
            }
        }
        return std::move(grid_);
    }

private:
    // The sheet's extent sizes the grid at once. A hint only: a short record is
    // passed over, and a claim of more cells than the rest of the part could
    // hold is not trusted.
    void dimension(const xlsb::Record& r, std::size_t part_size) {
        // Four 32-bit fields: first row, last row, first column, last column.
        if (r.data.size() < 16) return;
        binary::ByteReader in(r.data);
        in.skip(4);  // first row
        const std::uint32_t last_row = in.u32();
        in.skip(4);  // first column
        const std::uint32_t last_col = in.u32();
        // Out-of-range extents are ignored as hints rather than treated as errors.
        if (last_row > MAX_ROW || last_col > MAX_COLUMN) return;
        // For example, last_row 999 and last_col 9 give 1000 x 10 cells. These are reserved only
        // if at least 10000 bytes of the part remain from this record.
        const std::size_t rows = std::size_t(last_row) + 1, cols = std::size_t(last_col) + 1;
        const std::size_t left = part_size - r.offset;
        if (rows <= left / cols) grid_.reserve(rows, cols);
    }

    void record(const xlsb::Record& r) {
        using namespace xlsb::rec;
        binary::ByteReader in(r.data);
        // A new row sets last_col_ back to -1, so a short cell that comes first in the row gets
        // column 0.
        if (r.type == ROW_HDR) {
            row_ = in.u32();
            last_col_ = -1;
            if (row_ > MAX_ROW) throw xlsb::PartError("row " + std::to_string(std::uint64_t(row_) + 1) + " lies beyond the last row of a sheet");
            return;
        }
        // Only the cell types up to SHORT_ISST and CELL_RSTRING carry values; all other records
        // are passed over.
        if (r.type > SHORT_ISST && r.type != CELL_RSTRING) return;
        std::uint32_t type = r.type;
        std::uint64_t col;
        // A short form is mapped to its full type, SHORT_REAL 16 to 16 - 12 + 1 = CELL_REAL 5. If
        // the previous cell was in column 4, it lands in column 5.
        if (type >= SHORT_BLANK && type <= SHORT_ISST) {
            col = std::uint64_t(last_col_ + 1);
            in.skip(4);  // style and flags
            type = type - SHORT_BLANK + CELL_BLANK;
        } else {
            // The 4 bytes after the column are style and flags, as in the short form.
            col = in.u32();
            in.skip(4);
        }
        if (col > MAX_COLUMN)
            throw xlsb::PartError("cell " + binary::cell_name(row_, std::uint32_t(std::min<std::uint64_t>(col, UINT32_MAX))) +
                                  " lies beyond the last column of a sheet");
        // Blank cells update last_col_ too, so a short record after a blank counts on from it.
        last_col_ = std::int64_t(col);
        if (type == CELL_BLANK) return;
        switch (type) {
            case CELL_RK: put(col, binary::rk_to_cell(in.u32())); break;
            case CELL_REAL:
            case FMLA_NUM: put(col, number_to_cell(in.f64())); break;
            case CELL_BOOL:
            case FMLA_BOOL: put(col, CellValue::boolean(in.u8() != 0)); break;
            case CELL_ERROR:
            case FMLA_ERROR: {
                const std::uint8_t code = in.u8();
                put(col, options_.errors_as_text ? CellValue::text(pool_.add(binary::error_text(code)))
                                                 : CellValue::missing());
                break;
            }
            case CELL_RSTRING:
                // A rich string has one flags byte before the same string layout as CELL_ST.
                in.u8();  // rich text flags
                [[fallthrough]];
            case CELL_ST:
            case FMLA_STRING: put(col, CellValue::text(pool_.add(xlsb::wide_string(in)))); break;
            case CELL_ISST: {
                const std::uint32_t index = in.u32();
                // The index is checked against the shared string table before use, so a bad
                // reference raises PartError instead of reading out of range.
                if (index >= strings_.size())
                    throw xlsb::PartError("cell " + binary::cell_name(row_, col) + " refers to shared string " +
                                          std::to_string(index) + " but the table holds " +
                                          std::to_string(strings_.size()));
                put(col, CellValue::text(strings_[index]));
                break;
            }
            default: break;
        }
    }
    void put(std::uint64_t col, CellValue v) { grid_.put(row_, std::uint32_t(col), v); }

    const std::vector<std::string_view>& strings_;
    StringPool& pool_;
    const ReadOptions& options_;
    binary::DenseGrid grid_;
    // Cells before any ROW_HDR fall into row 0.
    std::uint32_t row_ = 0;
    std::int64_t last_col_ = -1;
};

}  // namespace

// current always names the part being read, so every error message says which part failed. The
// order is: the workbook part for the sheet list, then relationships, then shared strings, then
// each worksheet.
std::vector<SheetValues> read_xlsb(const std::string& path, const ReadOptions& options) {
    xlsx::ZipArchive zip(path);
    std::string current = "xl/workbook.bin";
    try {
        const std::string workbook = zip.read_all(current);
        const std::vector<SheetRef> sheets = read_sheet_list(workbook);
        current = xlsb::WORKBOOK_RELS;
        const xlsb::Relationships rels =
            zip.contains(current) ? xlsb::parse_relationships(zip.read_all(current)) : xlsb::Relationships{};

        auto pool = std::make_shared<StringPool>();
        std::vector<std::string_view> strings;
        // The shared string part is taken from the relationships, with xl/sharedStrings.bin when
        // none has that type. A workbook with neither gets an empty table.
        const std::string sst_part = rels.part_of_type("sharedStrings", "xl/sharedStrings.bin");
        if (!sst_part.empty() && zip.contains(sst_part)) {
            current = sst_part;
            strings = read_shared_strings(zip.read_all(sst_part), *pool);
        }

        // The package holds no file size of its own: the grid cap follows the bytes inflated.
        std::vector<SheetValues> out;
        for (const SheetRef& s : sheets) {
            const xlsb::Relationship* rel = rels.find(s.rel_id);
            if (!rel) throw xlsb::PartError("sheet '" + s.name + "' has no relationship '" + s.rel_id + "'");
            // Sheets whose relationship is not a worksheet are left out of the result.
            if (!rel->is_worksheet()) continue;  // chart, dialog and macro sheets
            current = rel->part;
            const std::string part = read_sheet_part(zip, current);
            try {
                binary::DenseGrid grid =
                    SheetParser(strings, *pool, options, binary::max_grid_cells(part.size())).parse(part);
                // Each sheet's values are built with the shared pool that holds the shared strings
                // and cell texts.
                out.push_back({s.name, std::move(grid).build(pool)});
            } catch (const std::exception& e) {
                throw ReadError(path, "sheet '" + s.name + "' (" + current + "): " + e.what());
            }
        }
        return out;
    } catch (const ReadError&) {
        throw;
    } catch (const binary::ShortData&) {
        throw ReadError(path, current + ": a record is too short for its contents");
    } catch (const std::bad_alloc&) {
        throw ReadError(path, "not enough memory to read the workbook");
    } catch (const std::exception& e) {
        throw ReadError(path, current + ": " + e.what());
    }
}

}  // namespace dodedir::io
