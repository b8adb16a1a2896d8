#pragma once
// Builds small .xlsx packages from XML strings, so that tests can make odd and
// broken files: inline strings, missing references, 1904 dates, DTDs, bad zips.
#include <string>
#include <utility>
#include <vector>

namespace dodedir::test {

struct ZipPart {
    std::string name;
    std::string data;
};

// Writes a zip archive (deflated entries) and returns its path.
std::string write_zip(const std::string& path, const std::vector<ZipPart>& parts);

// A fresh path in the test's temporary folder.
std::string temp_path(const std::string& name);

struct SheetPart {
    std::string name;
    std::string rows;            // the content of <sheetData>
    std::string after_data;      // XML after </sheetData> (mergeCells ...)
    std::string before_data;     // XML before <sheetData> (dimension ...)
    std::string state;           // "hidden" or empty
    std::string full_xml;        // when set, the whole part instead of the above
};

struct XlsxPackage {
    std::vector<SheetPart> sheets;
    std::vector<std::string> shared_strings;  // the XML inside each <si>
    std::string styles;                       // the whole styles part, or empty for none
    bool date1904 = false;
    std::vector<ZipPart> extra_parts;
    std::string extra_rels;                   // more <Relationship> elements for the workbook
    std::string extra_sheet_entries;          // more <sheet> elements for the workbook
};

std::vector<ZipPart> xlsx_parts(const XlsxPackage& pkg);
std::string write_xlsx(const std::string& path, const XlsxPackage& pkg);

// A styles part whose cell formats have these number format ids, with the
// custom codes given as (id, code) pairs.
std::string styles_with_formats(const std::vector<int>& xf_format_ids,
                                const std::vector<std::pair<int, std::string>>& custom = {});

}  // namespace dodedir::test
