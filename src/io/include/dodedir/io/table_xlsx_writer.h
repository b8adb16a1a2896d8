#pragma once
// A workbook of one worksheet, "Sheet1", holding a plain typed table, written
// row by row and never held whole: row 1 has the column labels (bold, thin
// borders on all sides, centred, aligned to the top), the data follow from
// row 2.
//
// Cells by type: missing -> no cell; text -> shared-string cell (never read
// as a formula or a link; an empty text -> no cell); integer and real ->
// number (NaN and infinities, which a worksheet cannot hold as numbers, as
// text in their text form); boolean -> boolean cell; date-time and date ->
// serial number (1900 date system) formatted yyyy-mm-dd hh:mm:ss or
// yyyy-mm-dd, or text in their text form outside the years 1900 to 9999;
// time of day -> text in its text form.
//
// The sheet's XML is generated on the calling thread in chunks of about a
// megabyte, which are deflated on two worker threads and written in order.
// Nothing replaces the target before commit(); a writer destroyed without it
// leaves the old file as it was.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/core/cell_value.h"

namespace dodedir::io {

// UTF-16 units of a UTF-8 text, as a spreadsheet counts a text's characters.
std::size_t utf16_length(std::string_view text);

struct TableXlsxLimits {
    std::size_t max_rows = 1048576;  // the label row included
    std::size_t max_cols = 16384;
    std::size_t max_text = 32767;    // UTF-16 units in one cell
};

class TableXlsxWriter {
public:
    // Creates the temporary file beside the target. Throws dodedir::Error
    // naming the target when it cannot.
    explicit TableXlsxWriter(std::string path);
    // Sets the size at which zip fields switch to 64 bits (tests only).
    TableXlsxWriter(std::string path, std::uint64_t zip64_threshold);
    ~TableXlsxWriter();
    TableXlsxWriter(const TableXlsxWriter&) = delete;
    TableXlsxWriter& operator=(const TableXlsxWriter&) = delete;

    // Row 1, once, before any row: the labels, and how many data rows will
    // follow (the sheet's extent comes before its rows). Throws when the
    // table does not fit a worksheet.
    void write_header(const std::vector<std::string>& labels, std::size_t rows);
    // The next data row: one cell per label. Throws dodedir::Error naming the
    // cell for a text longer than a cell holds, or for a row too many.
    void write_row(const CellValue* cells, std::size_t count);
    // Finishes the package and renames it over the target. Throws
    // dodedir::Error naming the file when it cannot be written.
    void commit();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dodedir::io
