// Binary workbooks (.xlsb): BIFF12 record parts inside a zip package. Number
// formats are not applied: dates arrive as serial numbers, whole numbers as integers.
#include <map>
#include <memory>

#include "../binary/binary_values.h"
#include "../binary/cell_grid.h"
#include "biff12_records.h"
#include "dodedir/core/error.h"
#include "dodedir/io/number_format.h"
#include "dodedir/io/workbook.h"
#include "xlsb/workbook_rels.h"
#include "xlsx/zip_archive.h"

namespace dodedir::io {

namespace {

constexpr std::uint32_t MAX_ROW = 1048575, MAX_COLUMN = 16383;

struct SheetRef {
    std::string name;
    std::string rel_id;
};

std::vector<SheetRef> read_sheet_list(std::string_view part) {
    std::vector<SheetRef> sheets;
    xlsb::RecordCursor cursor(part);
    while (!cursor.at_end()) {
        const xlsb::Record r = cursor.next();
        if (r.type != xlsb::rec::BUNDLE_SH) continue;
        binary::ByteReader in(r.data);
        in.skip(8);  // visibility and tab id: hidden sheets are read too
        SheetRef s;
        s.rel_id = xlsb::wide_string(in);
        s.name = xlsb::wide_string(in);
        sheets.push_back(std::move(s));
    }
    return sheets;
}

std::vector<std::string_view> read_shared_strings(std::string_view part, StringPool& pool) {
    std::vector<std::string_view> strings;
    xlsb::RecordCursor cursor(part);
    while (!cursor.at_end()) {
        const xlsb::Record r = cursor.next();
        if (r.type != xlsb::rec::SST_ITEM) continue;
        binary::ByteReader in(r.data);
        in.u8();  // rich text and phonetic flags: the runs after the text are not needed
        strings.push_back(pool.add(xlsb::wide_string(in)));
    }
    return strings;
}

class SheetParser {
public:
    SheetParser(const std::vector<std::string_view>& strings, StringPool& pool, const ReadOptions& options)
        : strings_(strings), pool_(pool), options_(options) {}

    binary::CellGrid parse(std::string_view part) {
        xlsb::RecordCursor cursor(part);
        while (!cursor.at_end()) {
            const xlsb::Record r = cursor.next();
            try {
                record(r);
            } catch (const binary::ShortData&) {
                throw xlsb::PartError("the record at offset " + std::to_string(r.offset) +
                                      " is too short for its contents");
            }
        }
        return std::move(grid_);
    }

private:
    void record(const xlsb::Record& r) {
        using namespace xlsb::rec;
        binary::ByteReader in(r.data);
        if (r.type == ROW_HDR) {
            row_ = in.u32();
            last_col_ = -1;
            if (row_ > MAX_ROW) throw xlsb::PartError("row " + std::to_string(std::uint64_t(row_) + 1) + " lies beyond the last row of a sheet");
            return;
        }
        if (r.type > SHORT_ISST && r.type != CELL_RSTRING) return;
        std::uint32_t type = r.type;
        std::uint64_t col;
        if (type >= SHORT_BLANK && type <= SHORT_ISST) {
            col = std::uint64_t(last_col_ + 1);
            in.skip(4);  // style and flags
            type = type - SHORT_BLANK + CELL_BLANK;
        } else {
            col = in.u32();
            in.skip(4);
        }
        if (col > MAX_COLUMN)
            throw xlsb::PartError("cell " + binary::cell_name(row_, std::uint32_t(std::min<std::uint64_t>(col, UINT32_MAX))) +
                                  " lies beyond the last column of a sheet");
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
                in.u8();  // rich text flags
                [[fallthrough]];
            case CELL_ST:
            case FMLA_STRING: put(col, CellValue::text(pool_.add(xlsb::wide_string(in)))); break;
            case CELL_ISST: {
                const std::uint32_t index = in.u32();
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
    binary::CellGrid grid_;
    std::uint32_t row_ = 0;
    std::int64_t last_col_ = -1;
};

}  // namespace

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
            if (!rel->is_worksheet()) continue;  // chart, dialog and macro sheets
            current = rel->part;
            const std::string part = zip.read_all(current);
            binary::CellGrid grid;
            try {
                grid = SheetParser(strings, *pool, options).parse(part);
                out.push_back({s.name, grid.build(pool, binary::max_grid_cells(part.size()))});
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
