#pragma once
// Large buffers that are filled once, straight after they are allocated: the
// kernel is asked to back them with huge pages, so a buffer of tens of
// megabytes costs a handful of page faults instead of thousands.
#include <cstddef>
#include <memory>
#include <vector>

#include "dodedir/core/cell_value.h"

namespace dodedir::io::binary {

// Hint only: does nothing where huge pages are unavailable.
void advise_huge_pages(void* data, std::size_t bytes);

// n bytes, uninitialised.
std::unique_ptr<char[]> byte_buffer(std::size_t n);

// n copies of fill.
std::vector<CellValue> cell_buffer(std::size_t n, CellValue fill);

}  // namespace dodedir::io::binary
