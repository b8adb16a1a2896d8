#pragma once
// Reading CSV files: comma (or another one-character) separator, fields
// optionally in double quotes with "" standing for one quote, quoted fields
// spanning lines, LF, CR LF and CR line ends, no trimming. Every cell is text.
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/core/frame.h"

namespace dodedir::io {

inline constexpr std::size_t ALL_ROWS = std::numeric_limits<std::size_t>::max();

// The records of a CSV text, before padding. Field texts live in `pool`.
struct CsvRecords {
    std::shared_ptr<StringPool> pool;
    std::vector<CellValue> fields;   // every field, record after record
    std::vector<std::size_t> ends;   // record i is fields[ends[i-1] .. ends[i])
    std::size_t width = 0;           // the largest number of fields of a record

    std::size_t size() const { return ends.size(); }
    std::size_t record_begin(std::size_t i) const { return i == 0 ? 0 : ends[i - 1]; }
    std::size_t record_size(std::size_t i) const { return ends[i] - record_begin(i); }
};

// Parses UTF-8 text the way Python's default csv.reader reads a file opened in
// text mode: a blank line is a record without fields; a quoted field still open
// at the end of the text ends there; characters after a closing quote join the
// field. Stops after max_records records.
CsvRecords parse_csv(std::string_view utf8_text, char separator = ',', std::size_t max_records = ALL_ROWS);

// Columns 0..width-1 and rows 0..m-1; shorter records padded with empty text.
Frame records_to_frame(const CsvRecords& records);

struct CsvTable {
    Frame frame;
    std::string encoding;  // the registry name that read the file
};

// Called once per encoding tried: its name and whether it read the file.
using EncodingAttempt = std::function<void(const std::string& encoding, bool ok)>;

// Reads a CSV file with the comma separator, trying csv_encodings() in order.
// `display_name` names the file in errors (the path when empty). A 0-byte file
// gives a frame without rows and columns. Throws ReadError "Cannot find encoding
// for {display_name}" when no encoding reads it, or a ReadError naming the OS
// error when the file cannot be read at all.
CsvTable read_csv(const std::string& path, const std::string& display_name = {},
                  const EncodingAttempt& on_attempt = {});

// One given encoding and separator, at most max_rows records (the CSV preview).
// Throws ReadError when the file cannot be read or decoded.
CsvRecords read_csv_records(const std::string& path, const std::string& encoding, char separator = ',',
                            std::size_t max_rows = ALL_ROWS, const std::string& display_name = {});
Frame read_csv_with_encoding(const std::string& path, const std::string& encoding, char separator = ',',
                             std::size_t max_rows = ALL_ROWS, const std::string& display_name = {});

// A CSV file read as a typed table (the CSV preview and its reload): one given
// encoding and separator; records without fields (blank lines) are skipped;
// the first record sets the width, a shorter one is padded with empty text and
// a longer one is an error naming the line; a column whose fields all read as
// integers holds integers, one whose fields all read as numbers holds reals,
// any other keeps its texts (an empty field is empty text, so such a column
// stays text). Rows are labelled by their 0-based record position in the file,
// blank lines counted, so a label still names the file's line as loading
// numbers it. At most max_rows rows. Throws ReadError when the file cannot be
// read or decoded, or when a record is longer than the first.
Frame read_csv_table(const std::string& path, const std::string& encoding, char separator = ',',
                     std::size_t max_rows = ALL_ROWS, const std::string& display_name = {});

// The whole content of a file; throws ReadError naming the file and the OS error.
std::string read_file_bytes(const std::string& path, const std::string& display_name = {});

}  // namespace dodedir::io
