#pragma once
// Writing CSV files row by row, through an AtomicFile: the target is replaced
// only when commit() succeeds.
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/io/atomic_file.h"

namespace dodedir::io {

struct CsvWriteOptions {
    bool byte_order_mark = false;  // UTF-8 preceded by EF BB BF
    char separator = ',';
    std::string line_end = "\n";    // the platform's line end ("\r\n" on Windows)
};

class CsvWriter {
public:
    explicit CsvWriter(std::string path, CsvWriteOptions options = {});

    // Writes one row. A field holding the separator, a double quote, CR or LF
    // is enclosed in double quotes with inner quotes doubled; others as they are.
    // A row of one empty field is written as "", not as a blank line.
    void write_row(const std::vector<std::string_view>& fields);
    void write_row(const std::vector<std::string>& fields);
    // Replaces the target with what was written.
    void commit() { file_.commit(); }

private:
    void append_field(std::string_view field);

    CsvWriteOptions options_;
    AtomicFile file_;
    std::string line_;
};

// The field as it appears in a CSV line under the quoting rule above.
std::string csv_quote(std::string_view field, char separator = ',');

}  // namespace dodedir::io
