#pragma once
// The relationships of a binary workbook part (xl/_rels/workbook.bin.rels):
// which package part holds each sheet and the shared string table.
#include <string>
#include <string_view>
#include <vector>

namespace dodedir::io::xlsb {

inline constexpr const char* WORKBOOK_RELS = "xl/_rels/workbook.bin.rels";

struct Relationship {
    std::string id;
    std::string type;  // the relationship type URI
    std::string part;  // the target as a package part name, e.g. "xl/worksheets/sheet1.bin"
    bool is_worksheet() const;
};

struct Relationships {
    std::vector<Relationship> items;
    const Relationship* find(std::string_view id) const;
    // The part of the first relationship whose type ends with "/" + kind, else fallback.
    std::string part_of_type(std::string_view kind, std::string fallback) const;
};

// Parses the relationships XML; targets are resolved against the folder "xl/".
// Throws std::runtime_error when the XML is malformed.
Relationships parse_relationships(std::string_view xml);

// "worksheets/sheet1.bin" or "/xl/worksheets/sheet1.bin" -> "xl/worksheets/sheet1.bin".
std::string resolve_part(std::string_view base_folder, std::string_view target);

}  // namespace dodedir::io::xlsb
