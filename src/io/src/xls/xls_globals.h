#pragma once
// The workbook-wide part of a BIFF8 stream: sheet list, shared strings, the
// date system, and which cell formats (XF) show dates or times.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/core/string_pool.h"
#include "dodedir/io/number_format.h"
#include "biff_records.h"

namespace dodedir::io::xls {

struct SheetEntry {
    std::string name;
    std::uint32_t offset = 0;  // of the sheet's BOF record in the workbook stream
};

struct Globals {
    std::vector<SheetEntry> sheets;          // worksheets only, in workbook order
    std::vector<std::string_view> strings;   // the shared string table, texts in the pool
    std::vector<FormatClass> xf_class;       // per XF index
    bool date1904 = false;
    ByteDecoder decode;
};

// Reads the globals substream at the start of the stream. Throws RecordError
// for damaged records and for files this reader cannot handle (older BIFF
// versions, encryption), with a message that says which.
Globals read_globals(std::string_view stream, StringPool& pool);

// Checks a BOF record body: BIFF8, else RecordError naming the older version.
void check_bof(const Record& bof);

}  // namespace dodedir::io::xls
