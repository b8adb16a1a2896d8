// .xlsb reader. An input starting with "PK" is the whole file; any other is
// "workbook.bin@@@@sharedStrings.bin@@@@sheet1.bin@@@@sheet2.bin", packed with
// fixed relationships into a stored zip, so mutations reach the records
// instead of failing the zip checksums.
#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"
#include "fuzz_input.h"

namespace {
// These are fixed relationships for the workbook part. sheet1 and the shared strings use targets
// relative to xl/, and sheet2 uses an absolute target, so both target forms are exercised.
const char* RELS =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.bin\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"/xl/worksheets/sheet2.bin\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.bin\"/>"
    "</Relationships>";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string path;
    // A zip signature at the start means the input is a complete .xlsb file, written out
    // unchanged.
    if (input.substr(0, 2) == "PK") {
        path = fuzzing::scratch_file(input, ".xlsb");
    } else {
        // The input gives up to four pieces, named in order. With fewer markers the later parts
        // are left out, e.g. no marker yields a package holding only the rels and xl/workbook.bin.
        const auto parts = fuzzing::split_parts(input, 4);
        const char* names[] = {"xl/workbook.bin", "xl/sharedStrings.bin", "xl/worksheets/sheet1.bin", "xl/worksheets/sheet2.bin"};
        std::vector<std::pair<std::string, std::string>> entries{{"xl/_rels/workbook.bin.rels", RELS}};
        for (std::size_t i = 0; i < parts.size(); ++i) entries.emplace_back(names[i], std::string(parts[i]));
        path = fuzzing::scratch_package(entries, ".xlsb");
    }
    try {
        dodedir::io::ReadOptions options;
        // The parity of the input length picks errors_as_text, so both settings are reached
        // without spending input bytes on them.
        options.errors_as_text = size % 2 == 0;
        dodedir::io::read_xlsb(path, options);
    } catch (const dodedir::ReadError&) {
    }
    return 0;
}
