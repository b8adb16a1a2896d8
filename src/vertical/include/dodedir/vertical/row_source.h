#pragma once
// A table read row by row: what a save needs, whether the rows sit in one
// Frame or are gathered from the rendered tables as they are written.
#include <cstddef>
#include <functional>
#include <vector>

#include "dodedir/core/frame.h"

namespace dodedir::vertical {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual const std::vector<Label>& columns() const = 0;
    virtual std::size_t rows() const = 0;
    // Calls visit with each row's cells (columns().size() of them), top to bottom.
    virtual void for_each_row(const std::function<void(const CellValue*)>& visit) const = 0;
};

// The rows of a Frame.
class FrameRows : public RowSource {
public:
    explicit FrameRows(const Frame& frame) : frame_(frame) {}
    const std::vector<Label>& columns() const override { return frame_.columns(); }
    std::size_t rows() const override { return frame_.rows(); }
    void for_each_row(const std::function<void(const CellValue*)>& visit) const override {
        for (std::size_t r = 0; r < frame_.rows(); ++r) visit(frame_.row_data(r));
    }

private:
    const Frame& frame_;
};

}  // namespace dodedir::vertical
