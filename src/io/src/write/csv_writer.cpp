/*
 * Writes rows of text fields as CSV to file_, after an optional byte order mark. A field is quoted
 * only when it holds the separator, a double quote, CR or LF, and any quote inside it is doubled.
 * Each row is built in the reused line_ and passed to file_.write() whole.
 */
#include "dodedir/io/csv_writer.h"

namespace dodedir::io {
namespace {

bool needs_quotes(std::string_view field, char separator) {
    for (char c : field)
        if (c == separator || c == '"' || c == '\r' || c == '\n') return true;
    return false;
}

void append_quoted(std::string& out, std::string_view field, char separator) {
    if (!needs_quotes(field, separator)) {
        out.append(field);
        return;
    }
    // For example, a"b becomes "a""b".
    out.push_back('"');
    for (char c : field) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

}  // namespace

std::string csv_quote(std::string_view field, char separator) {
    std::string out;
    append_quoted(out, field, separator);
    return out;
}

CsvWriter::CsvWriter(std::string path, CsvWriteOptions options)
    : options_(std::move(options)), file_(std::move(path)) {
    if (options_.byte_order_mark) file_.write("\xEF\xBB\xBF");
}

void CsvWriter::write_row(const std::vector<std::string_view>& fields) {
    line_.clear();
    // A lone empty field is written as "" so that the line is not blank.
    if (fields.size() == 1 && fields[0].empty()) line_.append("\"\"");
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line_.push_back(options_.separator);
        append_quoted(line_, fields[i], options_.separator);
    }
    line_.append(options_.line_end);
    file_.write(line_);
}

void CsvWriter::write_row(const std::vector<std::string>& fields) {
    std::vector<std::string_view> views(fields.begin(), fields.end());
    write_row(views);
}

}  // namespace dodedir::io
