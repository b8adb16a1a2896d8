// CSV reader: the input is the whole file, read with the encoding probing.
#include "dodedir/core/error.h"
#include "dodedir/io/csv_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzzing::scratch_file({reinterpret_cast<const char*>(data), size}, ".csv");
    try {
        dodedir::io::read_csv(path);
    } catch (const dodedir::ReadError&) {
    }
    return 0;
}
