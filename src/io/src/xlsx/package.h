#pragma once
// The workbook-level parts of an .xlsx package: where the worksheets are, the
// date system, the shared strings and the cell formats.
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/core/string_pool.h"
#include "xlsx/styles.h"
#include "xlsx/xml_stream.h"
#include "xlsx/zip_archive.h"

namespace dodedir::io::xlsx {

struct SheetEntry {
    std::string name;
    std::string part;  // the worksheet's part name inside the zip
};

struct PackageInfo {
    bool date1904 = false;
    std::vector<SheetEntry> sheets;   // worksheets in workbook order
    std::string shared_strings_part;  // empty when the workbook has none
    std::string styles_part;          // empty when the workbook has none
};

// Parses a whole part with the handler (until it sets done): UTF-8 parts with
// the fast tokenizer, others with expat. Malformed XML becomes a ReadError whose
// detail starts with context.
void parse_part(ZipArchive& zip, const std::string& part, XmlHandler& handler, const std::string& context = {});

// Reads the workbook part and its relationships.
PackageInfo read_package_info(ZipArchive& zip);

// The shared strings, stored once in pool (rich-text runs joined, phonetic runs
// dropped, escapes decoded).
std::vector<std::string_view> read_shared_strings(ZipArchive& zip, const std::string& part, StringPool& pool);

}  // namespace dodedir::io::xlsx
