// Recognising a workbook by its content and handing it to the right reader.
#include "dodedir/io/workbook.h"

#include <cstring>
#include <fstream>

#include "compound_probe.h"
#include "dodedir/core/error.h"
#include "xlsx/zip_archive.h"

namespace dodedir::io {

// Reads at most the first 8 bytes and decides by them, opening the file as a zip only when those
// bytes start like one. A zip holding neither workbook part, or a file of 1 to 3 bytes, comes out
// as Unknown.
WorkbookKind detect_workbook_kind(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReadError(path, "cannot open the file");
    char head[8] = {};
    in.read(head, sizeof head);
    const auto got = in.gcount();
    in.close();
    if (got == 0) throw ReadError(path, "the file is empty (0 bytes)");

    static const char COMPOUND[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
    // The compound signature needs all 8 bytes, so a shorter file never matches here.
    if (got == 8 && std::memcmp(head, COMPOUND, 8) == 0) {
        // Password-protected .xlsx/.xlsm/.xlsb files are compound documents too.
        if (compound_has_encrypted_package(path)) throw ReadError(path, "encrypted workbook, cannot be read");
        return WorkbookKind::Xls;
    }
    if (got >= 4 && head[0] == 'P' && head[1] == 'K' &&
        ((head[2] == '\x03' && head[3] == '\x04') || (head[2] == '\x05' && head[3] == '\x06'))) {
        xlsx::ZipArchive zip(path);
        // workbook.xml is checked first, so an archive holding both parts counts as Xlsx.
        if (zip.contains("xl/workbook.xml")) return WorkbookKind::Xlsx;
        if (zip.contains("xl/workbook.bin")) return WorkbookKind::Xlsb;
    }
    return WorkbookKind::Unknown;
}

// Errors thrown while detecting, such as for a missing, empty or encrypted file, pass through
// before any reader runs.
std::vector<SheetValues> read_workbook(const std::string& path, const ReadOptions& options) {
    switch (detect_workbook_kind(path)) {
        case WorkbookKind::Xlsx: return read_xlsx(path, options);
        case WorkbookKind::Xls: return read_xls(path, options);
        case WorkbookKind::Xlsb: return read_xlsb(path, options);
        case WorkbookKind::Unknown: break;
    }
    throw ReadError(path, "not a spreadsheet file");
}

}  // namespace dodedir::io
