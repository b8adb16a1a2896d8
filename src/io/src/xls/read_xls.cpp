// Legacy .xls workbooks: a compound document holding a BIFF8 workbook stream.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "../binary/byte_reader.h"
#include "../binary/cell_grid.h"
#include "../binary/dense_grid.h"
#include "../binary/large_buffer.h"
#include "compound_file.h"
#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"
#include "xls_globals.h"
#include "xls_sheet.h"

namespace dodedir::io {

namespace {

// The file's bytes, read in one call into a buffer that was never touched before.
struct FileBytes {
    // Owns the bytes that the CompoundFile and the stream views in read_xls point into.
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
    std::string_view view() const { return {data.get(), size}; }
};

// Reads a regular file whole into memory; fstat rejects directories and other non-regular files.
FileBytes read_whole_file(const std::string& path) {
    // Closes the descriptor on every exit, including each throw below.
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) ::close(fd);
        }
    } file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    const int fd = file.fd;
    if (fd < 0) throw ReadError(path, "the file cannot be opened");
    struct stat st {};
    // st_size fixes the buffer size, and the loop below reads exactly that many bytes.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        throw ReadError(path, "the file cannot be read");
    FileBytes out;
    out.data = binary::byte_buffer(std::size_t(st.st_size));
    // read may return fewer bytes than asked, so the loop continues until the buffer is full.
    while (out.size < std::size_t(st.st_size)) {
        const ssize_t n = ::read(fd, out.data.get() + out.size, std::size_t(st.st_size) - out.size);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 means the file ended before st_size bytes; it is reported like a read
        // error.
        if (n <= 0) throw ReadError(path, "the file cannot be read");
        out.size += std::size_t(n);
    }
    return out;
}

// The Workbook stream: a view into the file's bytes, or into storage when its
// sectors are scattered.
std::string_view workbook_stream(const xls::CompoundFile& cf, std::unique_ptr<char[]>& storage) {
    std::string_view stream;
    // The Workbook stream is tried first; the other names only choose the error message.
    if (cf.find_view("Workbook", &stream, &storage)) return stream;
    // A Book stream without a Workbook stream marks a BIFF5 file.
    if (cf.find("Book", nullptr))
        throw xls::RecordError("this is a BIFF5 workbook (Excel 5.0/95), an older format that cannot be read");
    if (cf.find("EncryptionInfo", nullptr) || cf.find("EncryptedPackage", nullptr))
        throw xls::RecordError("the workbook is encrypted (password protected) and cannot be read");
    throw xls::RecordError("the compound document holds no workbook stream");
}

}  // namespace

std::vector<SheetValues> read_xls(const std::string& path, const ReadOptions& options) {
    // file is declared first so it outlives cf, stream and every view into its bytes.
    const FileBytes file = read_whole_file(path);
    const std::string_view bytes = file.view();
    try {
        const xls::CompoundFile cf(bytes);
        // Holds the workbook stream when its sectors are scattered; it must live as long as
        // stream.
        std::unique_ptr<char[]> storage;
        const std::string_view stream = workbook_stream(cf, storage);
        // One pool serves the globals and every sheet, and it is passed to each grid's build.
        auto pool = std::make_shared<StringPool>();
        const xls::Globals globals = xls::read_globals(stream, *pool);
        // The cell limit comes from the file size and bounds every sheet read below.
        const std::size_t max_cells = binary::max_grid_cells(bytes.size());
        std::vector<SheetValues> out;
        out.reserve(globals.sheets.size());
        for (const auto& entry : globals.sheets) {
            try {
                binary::DenseGrid grid = xls::read_sheet(stream, entry, globals, *pool, options, max_cells);
                out.push_back({entry.name, std::move(grid).build(pool)});
            } catch (const std::exception& e) {
                // Errors inside a sheet gain the sheet name; this ReadError then passes through
                // the handler below unchanged.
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
