// Stand-ins for the binary workbook readers (.xls, .xlsb) until they exist.
#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"

namespace dodedir::io {

std::vector<SheetValues> read_xls(const std::string& path, const ReadOptions&) {
    throw ReadError(path, "legacy .xls workbooks are not supported yet");
}

std::vector<SheetValues> read_xlsb(const std::string& path, const ReadOptions&) {
    throw ReadError(path, "binary .xlsb workbooks are not supported yet");
}

}  // namespace dodedir::io
