// Legacy .xls workbooks: a compound document holding a BIFF8 workbook stream.
#include <fstream>
#include <memory>

#include "../binary/byte_reader.h"
#include "../binary/cell_grid.h"
#include "compound_file.h"
#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"
#include "xls_globals.h"
#include "xls_sheet.h"

namespace dodedir::io {

namespace {

std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw ReadError(path, "the file cannot be opened");
    const std::streamoff size = in.tellg();
    if (size < 0) throw ReadError(path, "the file cannot be read");
    std::string bytes(std::size_t(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) throw ReadError(path, "the file cannot be read");
    return bytes;
}

std::string workbook_stream(const xls::CompoundFile& cf) {
    std::string stream;
    if (cf.find("Workbook", &stream)) return stream;
    if (cf.find("Book", nullptr))
        throw xls::RecordError("this is a BIFF5 workbook (Excel 5.0/95), an older format that cannot be read");
    if (cf.find("EncryptionInfo", nullptr) || cf.find("EncryptedPackage", nullptr))
        throw xls::RecordError("the workbook is encrypted (password protected) and cannot be read");
    throw xls::RecordError("the compound document holds no workbook stream");
}

}  // namespace

std::vector<SheetValues> read_xls(const std::string& path, const ReadOptions& options) {
    const std::string bytes = read_whole_file(path);
    try {
        const xls::CompoundFile cf(bytes);
        const std::string stream = workbook_stream(cf);
        auto pool = std::make_shared<StringPool>();
        const xls::Globals globals = xls::read_globals(stream, *pool);
        const std::size_t max_cells = binary::max_grid_cells(bytes.size());
        std::vector<SheetValues> out;
        out.reserve(globals.sheets.size());
        for (const auto& entry : globals.sheets) {
            try {
                const binary::CellGrid grid = xls::read_sheet(stream, entry, globals, *pool, options);
                out.push_back({entry.name, grid.build(pool, max_cells)});
            } catch (const std::exception& e) {
                throw ReadError(path, "sheet '" + entry.name + "': " + e.what());
            }
        }
        return out;
    } catch (const ReadError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw ReadError(path, "not enough memory to read the workbook");
    } catch (const std::exception& e) {
        throw ReadError(path, e.what());
    }
}

}  // namespace dodedir::io
