/*
 * Streams one table into a workbook with a single sheet. The fixed parts are compressed whole when
 * the writer is built. The sheet XML is then built row by row in a chunk buffer and pushed to a
 * pipeline, whose worker threads deflate each full chunk while the caller fills the next. Each
 * chunk carries a copy of the previous chunk's last DEFLATE_WINDOW bytes as its dictionary, and
 * the resulting pieces are appended to the open zip entry. Calls must come as write_header, then
 * at most the announced number of write_row, then commit; commit closes the sheet, streams the
 * shared strings gathered from the text cells, writes the zip directory and commits the file.
 */
#include "dodedir/io/table_xlsx_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "dodedir/core/error.h"
#include "dodedir/io/atomic_file.h"
#include "write/chunk_pipeline.h"
#include "write/piece_deflater.h"
#include "write/shared_strings.h"
#include "write/table_xlsx_parts.h"
#include "write/xml_escape.h"
#include "write/zip_writer.h"

namespace dodedir::io {
namespace {

constexpr std::size_t CHUNK = 1 << 20;        // bytes of XML handed over at a time
constexpr std::size_t CHUNK_SLACK = 1 << 16;  // room for the row that passes CHUNK
constexpr std::size_t QUEUE_DEPTH = 3;
constexpr std::size_t DEFLATE_THREADS = 2;
// open_cell reserves this many bytes, plus the column's cell_starts entry, before every cell, so
// the whole cell (value and closing tag included) fits without further checks.
constexpr std::size_t MAX_CELL_XML = 64;      // <c r="XFD1048576" t="s"><v>-1.2345678901234567e-308</v></c>
constexpr std::size_t ROW_XML = 32;           // <row r="1048576"></row>
const std::string SHEET_NAME = "Sheet1";

// Bijective base 26 from a zero-based column. Column 0 gives n = 1 and "A"; 25 gives "Z"; 26 gives
// n = 27, so 'A' + 0, then n = 1 gives another 'A', making "AA"; 27 gives "AB".
std::string letters_of(std::size_t col) {
    std::string out;
    for (std::size_t n = col + 1; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    return out;
}

// Serial number of a date and time in the 1900 date system, which counts the
// 29th of February 1900 that never was.
double excel_serial(const CivilDateTime& c) {
    // Days count from the last day of 1899, so 1900-01-01 is 1 and 1900-02-28 is 59.
    std::int64_t days = days_from_civil(c.year, c.month, c.day) - days_from_civil(1899, 12, 31);
    // From 1900-03-01 (60 days) onward one day is added for the leap day the 1900 system counts,
    // so that date becomes 61.
    if (days > 59) ++days;
    const double seconds = c.second + c.microsecond / 1e6;
    // The time of day is added as a fraction of 86400 seconds, with microseconds kept: 12:00:00
    // adds 43200 / 86400 = 0.5.
    return static_cast<double>(days) + (c.hour * 60 * 60 + c.minute * 60 + seconds) / (24 * 60 * 60.0);
}

}  // namespace

// Counts the UTF-16 code units of UTF-8 text. Each byte that is not a continuation byte (10xxxxxx)
// starts a code point. A lead byte of 0xF0 or more starts a four-byte sequence that needs a
// surrogate pair, so it counts once more. "a" followed by the bytes F0 9F 98 80 gives 1 + 2 = 3.
std::size_t utf16_length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char b : s) {
        if ((b & 0xC0) != 0x80) ++n;
        if (b >= 0xF0) ++n;
    }
    return n;
}

struct TableXlsxWriter::Impl {
    // path, file and zip are declared in this order and each is built from the one before it, so
    // moving a member would hand a constructor an object not yet built.
    Impl(std::string target, std::uint64_t zip64_threshold)
        : path(std::move(target)), file(path), zip(file, zip64_threshold) {}

    std::string path;
    TableXlsxLimits limits;
    AtomicFile file;
    ZipWriter zip;
    SharedStrings strings;
    std::vector<std::string> cell_starts;  // "<c r=\"AB" per column
    std::size_t cols = 0;
    // rows_declared caps the number of write_row calls. rows_written numbers the data rows, which
    // start at sheet row 2, under the label row.
    std::size_t rows_declared = 0;
    std::size_t rows_written = 0;
    bool header_done = false;
    bool committed = false;

    // The chunk being filled, buf.size() its capacity: `prefix` bytes copied
    // from the end of the previous chunk of the same part (the deflate
    // dictionary), then XML up to `len`.
    std::string buf;
    std::size_t prefix = 0;
    std::size_t len = 0;
    // Decimal digits of the current sheet row, set by set_row and reused by every cell of that
    // row; 24 bytes hold the 20 digits of any 64-bit value.
    char row_digits[24];
    std::size_t row_digits_len = 0;
    // Last member: its thread stops before anything it writes to goes away.
    std::unique_ptr<ChunkPipeline<DeflatedPiece>> pipe;

    [[noreturn]] void fail(const std::string& what) const { throw Error("Cannot write " + path + ": " + what); }

    std::string cell_name(std::size_t col) const {
        return letters_of(col) + std::string(row_digits, row_digits_len);
    }

    // Grows the buffer to at least twice its size, so repeated small requests stay cheap. It must
    // run before put, which copies with no bounds check.
    void room(std::size_t n) {
        if (len + n > buf.size()) buf.resize(std::max(buf.size() * 2, len + n));
    }
    void put(const char* s, std::size_t n) {
        std::memcpy(buf.data() + len, s, n);
        len += n;
    }
    void put(std::string_view s) { put(s.data(), s.size()); }
    template <typename T>
    void put_number(T x) {
        // to_chars writes the shortest form that reads back exactly, and its end pointer becomes
        // the new length, so the bytes must already have been reserved with room().
        const auto r = std::to_chars(buf.data() + len, buf.data() + buf.size(), x);
        len = static_cast<std::size_t>(r.ptr - buf.data());
    }

    // Leaves out the dictionary prefix, so the CHUNK threshold counts only new XML.
    std::size_t filled() const { return len - prefix; }
    // Starts a chunk, with no context when a part begins.
    void new_buffer(bool part_begins) {
        // Takes a recycled string from the pipeline and sizes it to full capacity. It copies the
        // tail of the current chunk into that string as the dictionary for the next chunk, then
        // pushes the filled chunk with its own prefix length. Callers shrink buf to len first, so
        // the pushed string ends at the last XML byte.
        std::string next = pipe->spare();
        next.resize(CHUNK + CHUNK_SLACK + DEFLATE_WINDOW);
        // Example: after a chunk of 1.1 MB, the last DEFLATE_WINDOW bytes carry over; a chunk
        // shorter than the window carries over whole.
        const std::size_t keep = part_begins ? 0 : std::min(len, DEFLATE_WINDOW);
        std::memcpy(next.data(), buf.data() + len - keep, keep);
        buf.swap(next);
        pipe->push(std::move(next), prefix);  // the chunk just filled
        prefix = len = keep;
    }
    void hand_over() {
        // The chunk goes out at its exact length, and the tail carries over as the next chunk's
        // dictionary.
        buf.resize(len);
        new_buffer(false);
    }
    // Streams a whole entry through the pipeline: `fill` calls put() and
    // hand_over(); the entry is closed once the queue is drained.
    template <typename Fill>
    void streamed_entry(std::string_view name, std::uint64_t bound, Fill fill) {
        // The size bound decides whether the local header takes the zip64 form, so it has to be
        // known before any byte of the part is written.
        zip.begin(name, bound);
        prefix = len = 0;
        fill();
        end_entry();
    }
    // Hands over the last chunk of a part and closes the part once every
    // chunk is written.
    void end_entry() {
        buf.resize(len);
        // The last chunk is pushed, and the fresh buffer gets no dictionary, because the next part
        // starts a new deflate stream.
        new_buffer(true);
        // Draining must come before zip.end, so that every piece of this part is appended ahead of
        // the final block and the descriptor.
        pipe->drain();
        zip.end();
        prefix = len = 0;
    }

    void set_row(std::size_t sheet_row) {
        // Sets the row digits before any cell of the row is opened, since open_cell copies them
        // into each cell reference.
        const auto r = std::to_chars(row_digits, row_digits + sizeof row_digits, sheet_row);
        row_digits_len = static_cast<std::size_t>(r.ptr - row_digits);
        room(ROW_XML);
        put("<row r=\"");
        put(row_digits, row_digits_len);
        put("\">");
    }
    // <c r="B7" then attributes; the caller closes the tag.
    void open_cell(std::size_t col) {
        // The reservation covers the whole cell, not just its opening, so the value and closing
        // tag that callers add also fit.
        room(MAX_CELL_XML + cell_starts[col].size());
        put(cell_starts[col]);
        put(row_digits, row_digits_len);
        put("\"");
    }

    void text_cell(std::size_t col, std::string_view text, bool header) {
        if (text.empty()) {
            // A data cell with empty text writes nothing; a label cell writes an empty cell that
            // keeps style 1.
            if (header) {  // the label's style still shows
                open_cell(col);
                put(" s=\"1\"/>");
            }
            return;
        }
        // The byte count is a cheap first test: text never has more UTF-16 units than UTF-8 bytes,
        // so utf16_length runs only on long text.
        if (text.size() > limits.max_text && utf16_length(text) > limits.max_text)
            fail("the text in cell " + cell_name(col) + " of sheet '" + SHEET_NAME + "' has " +
                 std::to_string(utf16_length(text)) + " characters, more than the " + std::to_string(limits.max_text) +
                 " a cell holds");
        // Every non-empty text, labels included, goes into the shared string table; the cell holds
        // only its index.
        const std::uint32_t index = strings.add(text);
        open_cell(col);
        put(header ? " s=\"1\" t=\"s\"><v>" : " t=\"s\"><v>");
        put_number(index);
        put("</v></c>");
    }

    void number_cell(std::size_t col, double x, const char* style) {
        open_cell(col);
        // The style string closes the opening tag and opens <v>, for example " s=\"3\"><v>".
        put(style);
        put_number(x);
        put("</v></c>");
    }

    void cell(std::size_t col, const CellValue& v) {
        switch (v.type()) {
        // Nothing is written, so the cell is simply absent from the row.
        case CellType::Missing: return;
        case CellType::Text: text_cell(col, v.as_text(), false); return;
        case CellType::Integer:
            open_cell(col);
            // With no t attribute the value reads as a number.
            put("><v>");
            put_number(v.as_integer());
            put("</v></c>");
            return;
        case CellType::Real:
            // A worksheet has no NaN or infinity: they keep their text form.
            if (!std::isfinite(v.as_real())) return text_cell(col, to_text(v), false);
            number_cell(col, v.as_real(), "><v>");
            return;
        case CellType::Boolean:
            open_cell(col);
            put(v.as_boolean() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>");
            return;
        case CellType::DateTime:
        case CellType::Date: {
            const bool is_date = v.type() == CellType::Date;
            CivilDateTime c;
            if (is_date)
                civil_from_days(v.date_days(), c.year, c.month, c.day);
            else
                c = split_datetime_us(v.datetime_us());
            // Before 1900 (or past 9999) a workbook has no serial for it.
            if (c.year < 1900 || c.year > 9999) return text_cell(col, to_text(v), false);
            // Dates take style 3 and date-times style 2. Both hold the 1900-system serial, so
            // 1900-03-01 12:00 becomes 61.5.
            number_cell(col, excel_serial(c), is_date ? " s=\"3\"><v>" : " s=\"2\"><v>");
            return;
        }
        // Times are written as text here, not as a day fraction.
        case CellType::Time: text_cell(col, to_text(v), false); return;
        }
    }
};

TableXlsxWriter::TableXlsxWriter(std::string path) : TableXlsxWriter(std::move(path), ZIP32_LIMIT) {}

TableXlsxWriter::TableXlsxWriter(std::string path, std::uint64_t zip64_threshold)
    : impl_(std::make_unique<Impl>(std::move(path), zip64_threshold)) {
    Impl& m = *impl_;
    // The fixed parts are added before the pipeline exists; zip.add compresses each of them whole
    // in memory.
    for (const auto& [name, content] : table_xlsx::fixed_parts(SHEET_NAME, table_xlsx::utc_timestamp()))
        m.zip.add(name, content);
    m.pipe = std::make_unique<ChunkPipeline<DeflatedPiece>>(
        [](const std::string& chunk, std::size_t prefix) {
            // One deflater per worker thread, so the threads never share compressor state.
            thread_local PieceDeflater deflater;
            const std::string_view all(chunk);
            return deflater.deflate(all.substr(0, prefix), all.substr(prefix));
        },
        [&m](DeflatedPiece&& piece) { m.zip.append(piece); }, DEFLATE_THREADS, QUEUE_DEPTH);
    m.buf.resize(CHUNK + CHUNK_SLACK + DEFLATE_WINDOW);
}

TableXlsxWriter::~TableXlsxWriter() = default;

void TableXlsxWriter::write_header(const std::vector<std::string>& labels, std::size_t rows) {
    Impl& m = *impl_;
    // The labels can be written once, and never after commit.
    if (m.header_done || m.committed) m.fail("the labels were already written");
    // rows must stay below max_rows because the label row takes one sheet row.
    if (labels.size() > m.limits.max_cols || rows >= m.limits.max_rows)
        m.fail("a table of " + std::to_string(rows) + " rows and " + std::to_string(labels.size()) +
               " columns does not fit a worksheet");
    m.cols = labels.size();
    m.rows_declared = rows;
    m.cell_starts.reserve(m.cols);
    for (std::size_t c = 0; c < m.cols; ++c) m.cell_starts.push_back("<c r=\"" + letters_of(c));
    // With 3 columns and 10 rows the dimension is "A1:C11"; a table with no columns gives just
    // "A1".
    const std::string dimension =
        m.cols == 0 ? std::string("A1") : "A1:" + letters_of(m.cols - 1) + std::to_string(rows + 1);
    // An upper bound on the uncompressed sheet: head and tail, the label row, and each declared
    // row at its largest possible cell sizes. zip.begin uses it to choose the zip64 local header.
    std::uint64_t bound = table_xlsx::sheet_head(dimension).size() + table_xlsx::sheet_tail().size();
    for (std::size_t c = 0; c < m.cols; ++c) bound += MAX_CELL_XML + m.cell_starts[c].size();
    bound += static_cast<std::uint64_t>(rows + 1) * (ROW_XML + m.cols * (MAX_CELL_XML + 8));
    m.zip.begin(table_xlsx::SHEET_PART, bound);
    const std::string head = table_xlsx::sheet_head(dimension);
    m.room(head.size());
    m.put(head);
    // Labels take row 1, and write_row numbers data rows from 2.
    m.set_row(1);
    for (std::size_t c = 0; c < m.cols; ++c) m.text_cell(c, labels[c], true);
    m.room(8);
    m.put("</row>");
    m.header_done = true;
}

void TableXlsxWriter::write_row(const CellValue* cells, std::size_t count) {
    Impl& m = *impl_;
    if (!m.header_done || m.committed) m.fail("a row was written before the labels or after the end");
    // The reported row is the sheet row that was refused: the first data row is row 2.
    if (count != m.cols)
        m.fail("row " + std::to_string(m.rows_written + 2) + " has " + std::to_string(count) + " cells for " +
               std::to_string(m.cols) + " columns");
    if (m.rows_written == m.rows_declared)
        m.fail("more rows than the " + std::to_string(m.rows_declared) + " announced");
    ++m.rows_written;
    // The first data row goes to sheet row 2, the second to row 3, and so on.
    m.set_row(m.rows_written + 1);
    for (std::size_t c = 0; c < count; ++c) m.cell(c, cells[c]);
    m.room(8);
    m.put("</row>");
    // The check runs only after a whole row, so a chunk may pass CHUNK by one row; CHUNK_SLACK and
    // room() absorb that.
    if (m.filled() >= CHUNK) m.hand_over();
}

void TableXlsxWriter::commit() {
    Impl& m = *impl_;
    if (m.committed) m.fail("the workbook was already written");
    // A workbook with no header call still gets a sheet, with dimension A1 and no rows.
    if (!m.header_done) write_header({}, 0);
    const std::string_view tail = table_xlsx::sheet_tail();
    m.room(tail.size());
    m.put(tail);
    // The sheet part must be closed before the strings part begins, since entries cannot overlap.
    m.end_entry();

    const auto& items = m.strings.items();
    const std::string head = table_xlsx::strings_head(m.strings.references(), items.size());
    // 40 bytes per item cover the <si><t xml:space="preserve"> and </t></si> wrapping (37 bytes),
    // and each text byte may grow at most XML_ESCAPE_GROWTH times when escaped.
    const std::uint64_t bound = head.size() + table_xlsx::strings_tail().size() + items.size() * 40 +
                                static_cast<std::uint64_t>(m.strings.bytes()) * XML_ESCAPE_GROWTH;
    m.streamed_entry(table_xlsx::STRINGS_PART, bound, [&] {
        m.room(head.size());
        m.put(head);
        std::string escaped;
        for (const std::string_view text : items) {
            escaped.clear();
            append_xml_escaped(escaped, text);
            m.room(escaped.size() + 40);
            // Text with leading or trailing white space, or with any tab or line break, needs
            // xml:space="preserve".
            m.put(needs_space_preserve(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>");
            m.put(escaped);
            m.put("</t></si>");
            if (m.filled() >= CHUNK) m.hand_over();
        }
        m.room(16);
        m.put(table_xlsx::strings_tail());
    });
    // The directory is written before the pipeline stops and before the file is committed;
    // committed is set only once all of these succeed.
    m.zip.finish();
    m.pipe.reset();
    m.file.commit();
    m.committed = true;
}

}  // namespace dodedir::io
