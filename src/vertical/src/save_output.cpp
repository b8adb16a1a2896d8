/*
 * Saves a table as a workbook or as CSV, with or without a byte order mark, and names the output
 * file. save_options lists the formats that fit the table's size, and output_file_name adds the
 * chosen format's extension. save_output checks the size, writes through the CSV or workbook
 * writer, and turns other failures into a SaveError naming the path. Workbook saves check each
 * text against the cell limit while writing, before the writer commits.
 */
#include "dodedir/vertical/save_output.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "dodedir/io/csv_writer.h"
#include "dodedir/io/table_xlsx_writer.h"

namespace dodedir::vertical {

namespace {

// Compares the name's tail to a lowercase suffix ignoring case, so "Out.CSV" matches ".csv".
bool ends_with_lower(const std::string& name, const std::string& suffix) {
    if (name.size() < suffix.size()) return false;
    std::string tail = name.substr(name.size() - suffix.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == suffix;
}

bool is_csv(const std::string& option) { return option == SAVE_CSV || option == SAVE_CSV_BOM; }

// E.g. sheet row 3, column 0 labelled Name gives: row 3, column A ("Name").
std::string cell_place(std::size_t sheet_row, std::size_t col, const Label& label) {
    return "row " + std::to_string(sheet_row) + ", column " + column_letters(col) + " (\"" + label_text(label) + "\")";
}

void check_sheet_size(const RowSource& output, const SheetLimits& limits) {
    const std::size_t cols = output.columns().size();
    // Rows must be fewer than max_rows, since write_xlsx puts a header row above the data; the
    // same test as save_options.
    if (output.rows() >= limits.max_rows || cols > limits.max_cols)
        throw SaveError("The table has " + std::to_string(output.rows()) + " rows and " + std::to_string(cols) +
                        " columns, more than a worksheet holds (fewer than " + std::to_string(limits.max_rows) +
                        " rows, at most " + std::to_string(limits.max_cols) + " columns). Save it as CSV instead.");
}

// Throws when a text does not fit a worksheet cell.
void check_cell_text(const RowSource& output, const SheetLimits& limits, std::string_view text, std::size_t sheet_row,
                     std::size_t col) {
    // A text of at most max_text bytes cannot have more units than that.
    if (text.size() <= limits.max_text) return;
    // Counts UTF-16 units, the measure the limit is compared in; only texts longer in bytes than
    // the limit get here.
    const std::size_t units = io::utf16_length(text);
    if (units > limits.max_text)
        throw SaveError("The text in " + cell_place(sheet_row, col, output.columns()[col]) + " has " +
                        std::to_string(units) + " characters, more than the " + std::to_string(limits.max_text) +
                        " a worksheet cell holds. Save it as CSV to keep it whole.");
}

// Writes a header row of column labels, then each data row. Texts are passed as views, missing
// cells as empty fields, and other values through to_text. On Windows lines end in CRLF.
void write_csv(const RowSource& output, const std::string& path, bool bom) {
    io::CsvWriteOptions options;
    options.byte_order_mark = bom;
#ifdef _WIN32
    options.line_end = "\r\n";
#endif
    io::CsvWriter writer(path, options);
    const std::size_t cols = output.columns().size();
    std::vector<std::string> fields(cols);
    std::vector<std::string_view> views(cols);
    for (std::size_t c = 0; c < cols; ++c) fields[c] = label_text(output.columns()[c]);
    writer.write_row(fields);
    output.for_each_row([&](const CellValue* row) {
        for (std::size_t c = 0; c < cols; ++c) {
            if (row[c].is_text()) {
                views[c] = row[c].as_text();
            } else if (row[c].is_missing()) {
                views[c] = {};
            } else {
                // fields[c] owns the converted text so its view stays valid until write_row.
                fields[c] = to_text(row[c]);
                views[c] = fields[c];
            }
        }
        writer.write_row(views);
    });
    writer.commit();
}

// One pass over the rows: each text is checked as its row is written, and a
// text too long for a cell stops the save before anything replaces the target.
void write_xlsx(const RowSource& output, const std::string& path, const SheetLimits& limits) {
    const std::size_t cols = output.columns().size();
    std::vector<std::string> labels(cols);
    for (std::size_t c = 0; c < cols; ++c) {
        labels[c] = label_text(output.columns()[c]);
        // Column labels are checked as sheet row 1 before the workbook is opened.
        check_cell_text(output, limits, labels[c], 1, c);
    }
    io::TableXlsxWriter book(path);
    book.write_header(labels, output.rows());
    std::size_t sheet_row = 1;
    output.for_each_row([&](const CellValue* row) {
        // Data rows start at sheet row 2, under the header.
        ++sheet_row;
        for (std::size_t c = 0; c < cols; ++c)
            if (row[c].is_text()) check_cell_text(output, limits, row[c].as_text(), sheet_row, c);
        book.write_row(row, cols);
    });
    book.commit();
}

}  // namespace

// Bijective base 26: 0 gives A, 25 gives Z, 26 gives AA, 701 gives ZZ.
std::string column_letters(std::size_t col) {
    std::string out;
    for (std::size_t n = col + 1; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    return out;
}

std::vector<std::string> save_options(const Frame& output, const SheetLimits& limits) {
    return save_options(output.rows(), output.cols(), limits);
}

// The workbook format is offered only when the table fits; both CSV formats are always offered,
// the BOM one first.
std::vector<std::string> save_options(std::size_t rows, std::size_t cols, const SheetLimits& limits) {
    std::vector<std::string> out;
    if (rows < limits.max_rows && cols <= limits.max_cols) out.push_back(SAVE_XLSX);
    out.push_back(SAVE_CSV_BOM);
    out.push_back(SAVE_CSV);
    return out;
}

// A name already ending in the extension, in any case, is kept; otherwise the extension is added,
// so "out" with CSV gives "out.csv".
std::string output_file_name(const std::string& chosen, const std::string& option) {
    const std::string suffix = is_csv(option) ? ".csv" : ".xlsx";
    return ends_with_lower(chosen, suffix) ? chosen : chosen + suffix;
}

// The stamp is a two-digit year, then month, day, hour, minute and second, joined by '-'. The file
// goes beside the root folder, not inside it: root "a/b" or "a/b/" gives "a/Fact Table_<stamp>".
std::string default_output_name(const std::string& root, const CivilDateTime& end) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d-%02d-%02d-%02d", end.year % 100, end.month, end.day, end.hour,
                  end.minute, end.second);
    std::filesystem::path folder = std::filesystem::path(root).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "a/b/" names b
    return (folder.parent_path() / ("Fact Table_" + std::string(stamp))).string();
}

std::string save_output(const Frame& output, const std::string& chosen, const std::string& option,
                        const SheetLimits& limits) {
    return save_output(FrameRows(output), chosen, option, limits);
}

std::string save_output(const RowSource& output, const std::string& chosen, const std::string& option,
                        const SheetLimits& limits) {
    const std::string path = output_file_name(chosen, option);
    // Size is checked before anything is written, so an oversized table throws before the target
    // is touched.
    if (!is_csv(option)) check_sheet_size(output, limits);
    try {
        if (is_csv(option))
            write_csv(output, path, option == SAVE_CSV_BOM);
        else
            write_xlsx(output, path, limits);
    } catch (const SaveError&) {
        // A SaveError already carries the user's message and passes through; other exceptions are
        // rewrapped with the path.
        throw;
    } catch (const std::exception& e) {
        throw SaveError("Cannot save " + path + ": " + e.what());
    }
    return path;
}

}  // namespace dodedir::vertical
