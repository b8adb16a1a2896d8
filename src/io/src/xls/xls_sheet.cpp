/*
 * Reads one worksheet substream of a BIFF8 workbook stream into a DenseGrid. read_sheet walks the
 * records from the sheet's BOF with a RecordCursor and counts nested BOF/EOF pairs, so records of
 * embedded substreams such as charts are passed over. Each cell record is handed to a SheetReader,
 * which uses the XF classes, shared strings and date system in Globals to choose a number,
 * date/time or text value. FORMULA records go through formula(), which may move the same cursor on
 * to a STRING record that follows. A ShortData thrown while decoding a record becomes a
 * RecordError naming that record's offset.
 */
#include "xls_sheet.h"

#include <algorithm>

#include "../binary/binary_values.h"
#include "../binary/byte_reader.h"

namespace dodedir::io::xls {

namespace {

// Columns are counted from 0, so a BIFF8 sheet has 256 columns, 0 through 255.
constexpr std::uint16_t MAX_COLUMN = 255;  // column IV

// Turns decoded cell records into grid values. It keeps references to the globals, pool and
// options, so they must outlive it. The grid is public so read_sheet can reserve it from a
// DIMENSION record and move it out at the end.
class SheetReader {
public:
    SheetReader(const Globals& g, StringPool& pool, const ReadOptions& options, std::size_t max_cells)
        : grid(max_cells), g_(g), pool_(pool), options_(options) {}

    binary::DenseGrid grid;

    // The cell's XF index picks the format class. A plain number goes through number_to_cell. A
    // date or time class turns the value into a serial date/time under the workbook's date system.
    void number(std::uint32_t row, std::uint32_t col, std::uint16_t xf, double value) {
        const FormatClass cls = format_of(xf);
        put(row, col, cls == FormatClass::Number ? number_to_cell(value) : serial_to_cell(value, g_.date1904, cls));
    }
    // For a plain number the packed RK value goes straight to rk_to_cell. For a date or time it is
    // first decoded to a double, so serial_to_cell can apply the format class; the is_integer
    // result is not used.
    void rk(std::uint32_t row, std::uint32_t col, std::uint16_t xf, std::uint32_t value) {
        const FormatClass cls = format_of(xf);
        if (cls == FormatClass::Number) {
            put(row, col, binary::rk_to_cell(value));
        } else {
            bool is_integer = false;
            put(row, col, serial_to_cell(binary::decode_rk(value, is_integer), g_.date1904, cls));
        }
    }
    // The cell holds the pool's entry for the text rather than a view into the record data.
    void text(std::uint32_t row, std::uint32_t col, std::string_view s) {
        put(row, col, CellValue::text(pool_.add(s)));
    }
    void shared_text(std::uint32_t row, std::uint32_t col, std::uint32_t index) {
        // The index is checked against the table before use: with a table of 3 strings, index 3 is
        // rejected.
        if (index >= g_.strings.size())
            throw RecordError("cell " + binary::cell_name(row, col) + " refers to shared string " +
                              std::to_string(index) + " but the table holds " + std::to_string(g_.strings.size()));
        put(row, col, CellValue::text(g_.strings[index]));
    }
    void boolean(std::uint32_t row, std::uint32_t col, bool b) { put(row, col, CellValue::boolean(b)); }
    // With errors_as_text set, the error code becomes its text; otherwise the cell is read as
    // missing.
    void error(std::uint32_t row, std::uint32_t col, std::uint8_t code) {
        put(row, col, options_.errors_as_text ? CellValue::text(pool_.add(binary::error_text(code))) : CellValue::missing());
    }

private:
    FormatClass format_of(std::uint16_t xf) const {
        // An XF index past the end of the table reads as a plain number, so a cell with an unknown
        // format still gets a value.
        return xf < g_.xf_class.size() ? g_.xf_class[xf] : FormatClass::Number;
    }
    void put(std::uint32_t row, std::uint32_t col, CellValue v) {
        // Rows come from 16-bit fields, but a MULRK column is first + i and can pass the last
        // column. For example, a MULRK starting at column 250 with 10 values would reach column
        // 259.
        if (col > MAX_COLUMN)
            throw RecordError("cell " + binary::cell_name(row, col) + " lies beyond the last column of a sheet");
        grid.put(row, col, v);
    }

    const Globals& g_;
    StringPool& pool_;
    const ReadOptions& options_;
};

// A FORMULA record's cached result; a text result comes in the STRING record
// that follows (after any SHRFMLA, ARRAY or TABLE record).
void formula(binary::ByteReader in, RecordCursor& cursor, SheetReader& sheet, const Globals& g) {
    // The 8 bytes after row, column and XF hold the cached result.
    const std::uint16_t row = in.u16(), col = in.u16(), xf = in.u16();
    const unsigned char* value = in.take(8);
    // When bytes 6 and 7 of the result are not 0xFFFF, the 8 bytes are a double; otherwise byte 0
    // gives the result kind.
    if (binary::le16(value + 6) != 0xFFFF) {
        sheet.number(row, col, xf, binary::le_double(value));
        return;
    }
    switch (value[0]) {
        case 0: {  // text
            // The STRING record with the text may come after SHRFMLA, ARRAY or TABLE records, so
            // those are skipped on the shared cursor and are not seen by read_sheet's loop.
            while (!cursor.at_end() && (cursor.peek_type() == rec::SHRFMLA || cursor.peek_type() == rec::ARRAY ||
                                        cursor.peek_type() == rec::TABLE))
                cursor.next();
            // With no STRING record after them, the cell gets an empty text.
            if (cursor.at_end() || cursor.peek_type() != rec::STRING) {
                sheet.text(row, col, "");
                return;
            }
            // The STRING body and any CONTINUE records after it form the segments, so a string
            // split across records is read as one.
            std::vector<std::string_view> segs{cursor.next().data};
            for (auto c : cursor.take_continues()) segs.push_back(c);
            sheet.text(row, col, ContinuedReader(std::move(segs)).unicode_string(g.decode));
            return;
        }
        // For boolean and error results the value sits in byte 2 of the 8-byte result.
        case 1: sheet.boolean(row, col, value[2] != 0); return;
        case 2: sheet.error(row, col, value[2]); return;
        default: sheet.text(row, col, ""); return;  // an empty text
    }
}

}  // namespace

// Checks the offset and the leading BOF, then reads records until the EOF that closes the sheet's
// own BOF. Records inside nested substreams are ignored.
binary::DenseGrid read_sheet(std::string_view stream, const SheetEntry& entry, const Globals& g, StringPool& pool,
                             const ReadOptions& options, std::size_t max_cells) {
    if (entry.offset >= stream.size()) throw RecordError("the sheet starts outside the workbook stream");
    RecordCursor cursor(stream, entry.offset);
    const Record bof = cursor.next();
    if (bof.type != rec::BOF) throw RecordError("the sheet does not start with a BOF record");
    check_bof(bof);
    SheetReader sheet(g, pool, options, max_cells);
    // depth counts open BOFs; the sheet ends when its own EOF brings depth back to 0.
    int depth = 1;  // embedded charts bring BOF/EOF pairs of their own
    while (depth > 0) {
        // Running out of records before depth returns to 0 means the stream ends inside the sheet.
        if (cursor.at_end()) throw RecordError("the sheet is cut short (no EOF record)");
        const Record r = cursor.next();
        binary::ByteReader in(r.data);
        try {
            if (r.type == rec::BOF) {
                ++depth;
                continue;
            }
            if (r.type == rec::EOF_) {
                --depth;
                continue;
            }
            // Records at depth 2 or more belong to an embedded substream and hold none of the
            // sheet's cells.
            if (depth > 1) continue;
            switch (r.type) {
                case rec::DIMENSION: {
                    // The four fields read below take 12 bytes.
                    if (r.data.size() < 12) break;  // a hint only: a damaged one is passed over
                    // The sheet's extent (last row and column + 1) sizes the grid at once.
                    // A sheet has far fewer cells than bytes: a larger claim is not trusted.
                    const std::uint32_t first_row = in.u32(), end_row = in.u32();
                    const std::uint16_t first_col = in.u16(), end_col = in.u16();
                    (void)first_row;
                    (void)first_col;
                    // The column count is capped at 256, so a larger claim is cut down rather than
                    // rejected.
                    const std::size_t cols = std::min<std::size_t>(end_col, std::size_t(MAX_COLUMN) + 1);
                    // These are the bytes from this record to the end of the stream, an upper
                    // bound on how many cell records can follow.
                    const std::size_t left = stream.size() - r.offset;
                    // Dividing instead of multiplying avoids overflow, and cols != 0 avoids
                    // dividing by zero. For example, end_row 1000 with 10 columns and 5000 bytes
                    // left gives 1000 > 500, so nothing is reserved.
                    if (cols != 0 && end_row <= left / cols) sheet.grid.reserve(end_row, cols);
                    break;
                }
                case rec::NUMBER: {
                    const std::uint16_t row = in.u16(), col = in.u16(), xf = in.u16();
                    sheet.number(row, col, xf, in.f64());
                    break;
                }
                case rec::RK: {
                    const std::uint16_t row = in.u16(), col = in.u16(), xf = in.u16();
                    sheet.rk(row, col, xf, in.u32());
                    break;
                }
                case rec::MULRK: {
                    // The row and first column are read before the length check. A body under 4
                    // bytes therefore fails as ShortData rather than as a bad length.
                    const std::uint16_t row = in.u16(), first = in.u16();
                    // The body is 4 bytes of row and first column, then 6 bytes (XF + RK) per
                    // cell, then 2 bytes of last column; 6 + 6n is the only valid size.
                    if (r.data.size() < 6 || (r.data.size() - 6) % 6 != 0)
                        throw RecordError("a MULRK record at offset " + std::to_string(r.offset) + " has an impossible length");
                    // A 24-byte body gives (24 - 6) / 6 = 3 cells. The trailing last-column field
                    // is not read: each column is first + i.
                    const std::size_t count = (r.data.size() - 6) / 6;
                    for (std::size_t i = 0; i < count; ++i) {
                        const std::uint16_t xf = in.u16();
                        sheet.rk(row, std::uint32_t(first) + std::uint32_t(i), xf, in.u32());
                    }
                    break;
                }
                case rec::LABELSST: {
                    const std::uint16_t row = in.u16(), col = in.u16();
                    // The XF index is skipped: shared-string cells are read as text whatever their
                    // format.
                    in.skip(2);
                    sheet.shared_text(row, col, in.u32());
                    break;
                }
                case rec::LABEL:
                case rec::RSTRING: {
                    const std::uint16_t row = in.u16(), col = in.u16();
                    in.skip(2);
                    // Formatting runs of RSTRING follow the characters; they are not needed.
                    std::vector<std::string_view> segs{r.data.substr(6)};
                    for (auto c : cursor.take_continues()) segs.push_back(c);
                    sheet.text(row, col, ContinuedReader(std::move(segs)).unicode_string(g.decode));
                    break;
                }
                case rec::BOOLERR: {
                    const std::uint16_t row = in.u16(), col = in.u16();
                    in.skip(2);
                    // The value byte is followed by a flag byte. A nonzero flag makes the value an
                    // error code; otherwise the value is a boolean.
                    const std::uint8_t value = in.u8();
                    if (in.u8() != 0) sheet.error(row, col, value);
                    else sheet.boolean(row, col, value != 0);
                    break;
                }
                case rec::FORMULA: formula(in, cursor, sheet, g); break;
                default: break;  // BLANK, MULBLANK and formatting records hold no value
            }
        } catch (const binary::ShortData&) {
            throw RecordError("the record at offset " + std::to_string(r.offset) + " is too short for its contents");
        }
    }
    return std::move(sheet.grid);
}

}  // namespace dodedir::io::xls
