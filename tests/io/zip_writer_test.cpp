// The zip writer: what Python's zipfile reads back (names, contents, CRCs and
// sizes), with the 64-bit records forced by a small threshold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "dodedir/core/error.h"
#include "dodedir/io/atomic_file.h"
#include "python_check.h"
#include "write/zip_writer.h"

using namespace dodedir;
using namespace dodedir::io;
using dodedir::testing::python_output;
using dodedir::testing::slurp;
using dodedir::testing::TempFolder;

namespace {

// Checks every CRC and size, then writes entry k to out/k and prints
// "name size" per entry and whether a ZIP64 end record is present.
const char* const UNPACK = R"py(import sys, zipfile, os
path, out = sys.argv[1], sys.argv[2]
z = zipfile.ZipFile(path)
assert z.testzip() is None
os.makedirs(out, exist_ok=True)
for k, info in enumerate(z.infolist()):
    with open(os.path.join(out, str(k)), 'wb') as f:
        f.write(z.read(info))
    print(info.filename, info.file_size)
data = open(path, 'rb').read()
print('zip64 end' if b'PK\x06\x06' in data else 'plain end')
)py";

// The output is deterministic for a seed and keeps the low byte of each mt19937 draw, so the data
// can be rebuilt for comparison.
std::string noise(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xFF);
    return s;
}

// streamed selects begin/write/end with the size announced first; otherwise the whole entry is
// passed to add.
struct Part {
    std::string name;
    std::string data;
    bool streamed;
};

}  // namespace

// The same six entries are written at three ZIP64 thresholds. Python must then read back every
// name, size, CRC and byte, and the file size must match bytes_written.
TEST(ZipWriter, EntriesReadBackWholeWithAnyThreshold) {
    std::string xml;
    for (int k = 0; k < 20000; ++k) xml += "<row r=\"" + std::to_string(k) + "\"><c><v>1</v></c></row>";
    // Empty entries go through both paths. The sheet is 20000 repetitive rows, and the noise is
    // 300000 random bytes.
    const std::vector<Part> parts = {
        {"[Content_Types].xml", "<Types/>", false},
        {"empty.txt", "", false},
        {"xl/worksheets/sheet1.xml", xml, true},
        {"noise.bin", noise(300000, 7), true},  // deflate cannot shrink it
        {"streamed-empty", "", true},
        {"last.xml", "<sst/>", false},
    };
    // threshold is the value past which sizes and offsets need 64-bit records. ZIP32_LIMIT should
    // leave a plain end record, and 1 forces 64-bit records everywhere.
    struct Case {
        const char* name;
        std::uint64_t threshold;
        const char* end;
    } cases[] = {
        {"usual 32-bit archive", ZIP32_LIMIT, "plain end"},
        {"every size and offset past the threshold", 1, "zip64 end"},
        {"large entries and late offsets only", 5000, "zip64 end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.file("a.zip");
        std::uint64_t written = 0;
        {
            AtomicFile file(path);
            ZipWriter zip(file, c.threshold);
            for (const Part& p : parts) {
                if (!p.streamed) {
                    zip.add(p.name, p.data);
                    continue;
                }
                // The size is announced before any data is written.
                zip.begin(p.name, p.data.size());
                // The 65521-byte pieces do not divide the data sizes, so the last piece is
                // shorter. Empty data skips the loop and goes straight from begin to end.
                for (std::size_t at = 0; at < p.data.size(); at += 65521)  // uneven pieces
                    zip.write(std::string_view(p.data).substr(at, 65521));
                zip.end();
            }
            zip.finish();
            // This is read after finish, so it includes the central directory and end records.
            written = zip.bytes_written();
            file.commit();
        }
        EXPECT_EQ(std::filesystem::file_size(path), written);
        std::string listing;
        // The expected order is the order of adding, as infolist reports it.
        for (const Part& p : parts) listing += p.name + " " + std::to_string(p.data.size()) + "\n";
        // UNPACK receives the archive path and output folder as its two arguments. Its output must
        // be the listing followed by the end-record line.
        EXPECT_EQ(python_output(dir, UNPACK, path + " " + dir.file("out")), listing + c.end + "\n");
        for (std::size_t k = 0; k < parts.size(); ++k)
            EXPECT_EQ(slurp(dir.file("out/" + std::to_string(k))), parts[k].data) << parts[k].name;
    }
}

// write accepts 8000 bytes after announcing 10, and the refusal comes only from end.
TEST(ZipWriter, AStreamedEntryPastItsAnnouncedSizeIsRefused) {
    TempFolder dir;
    AtomicFile file(dir.file("b.zip"));
    ZipWriter zip(file, 4000);
    zip.begin("small.bin", 10);  // announced far below the threshold
    zip.write(noise(8000, 3));
    EXPECT_THROW(zip.end(), Error);
}
