// .xls reader: the input is the whole file (the container has no checksums,
// so mutations reach the records as well as the FAT and directory).
#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::scratch_file({reinterpret_cast<const char*>(data), size}, ".xls");
    try {
        dodedir::io::ReadOptions options;
        options.errors_as_text = size % 2 == 0;
        dodedir::io::read_xls(path, options);
    } catch (const dodedir::ReadError&) {
    }
    return 0;
}
