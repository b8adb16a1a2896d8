/*
 * Allocates large buffers and asks the kernel, through madvise, to back the whole 2 MiB-aligned
 * pages inside them with huge pages before the first write touches them.
 */
#include "large_buffer.h"

#include <sys/mman.h>

#include <cstdint>

namespace dodedir::io::binary {

namespace {
constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;
}

void advise_huge_pages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    if (bytes < HUGE_PAGE) return;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Only whole huge pages inside the buffer are advised: the start is rounded up and the end
    // down, so 3 MiB starting 1 MiB past a boundary advises 2 MiB; madvise's result is ignored.
    const std::uintptr_t first = (begin + HUGE_PAGE - 1) & ~std::uintptr_t(HUGE_PAGE - 1);
    const std::uintptr_t last = (begin + bytes) & ~std::uintptr_t(HUGE_PAGE - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

std::unique_ptr<char[]> byte_buffer(std::size_t n) {
    std::unique_ptr<char[]> out(new char[n]);
    advise_huge_pages(out.get(), n);
    return out;
}

std::vector<CellValue> cell_buffer(std::size_t n, CellValue fill) {
    std::vector<CellValue> out;
    // Reserving, advising and only then assigning makes the hint come before the first write to
    // the memory.
    out.reserve(n);  // allocated, not yet touched
    advise_huge_pages(out.data(), n * sizeof(CellValue));
    out.assign(n, fill);
    return out;
}

}  // namespace dodedir::io::binary
