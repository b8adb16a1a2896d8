// Empty separators, the segments they cut, column splits inside segments and
// the validity of a segment as a table.
#include <algorithm>

#include "dodedir/horizontal/detection/candidate_regions.h"

namespace dodedir::detection {

namespace {

// Every index of each run of flagged positions at least min_run long.
std::vector<int> long_runs(const std::vector<char>& flagged, int min_run) {
    // Example: flags 1 1 0 1 with min_run 2 give {0, 1}.
    std::vector<int> out;
    const int n = static_cast<int>(flagged.size());
    int i = 0;
    while (i < n) {
        if (!flagged[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && flagged[static_cast<std::size_t>(j)]) ++j;
        if (j - i >= min_run)
            for (int k = i; k < j; ++k) out.push_back(k);
        i = j;
    }
    return out;
}

// 0, the first index of each separator run, then the size.
std::vector<int> boundaries(int size, const std::vector<int>& separators) {
    // A run starts where an index doesn't follow the previous one. A run start no greater than the
    // last boundary is skipped, so a run at 0 adds no second 0. For size 10 and separators {3, 4,
    // 7}, the result is {0, 3, 7, 10}.
    std::vector<int> b{0};
    int previous = -2;
    for (int s : separators) {
        if (s != previous + 1 && s > b.back()) b.push_back(s);
        previous = s;
    }
    b.push_back(size);
    return b;
}

// Each span starts at the beginning of a separator run, so this moves the span's start past that
// run.
int skip_listed(int start, int end, const std::vector<char>& listed) {
    while (start < end && listed[static_cast<std::size_t>(start)]) ++start;
    return start;
}

std::vector<char> membership(int size, const std::vector<int>& indices) {
    // A negative size gives an empty table, and indices outside [0, size) are ignored.
    std::vector<char> m(static_cast<std::size_t>(std::max(size, 0)), 0);
    for (int i : indices)
        if (i >= 0 && i < size) m[static_cast<std::size_t>(i)] = 1;
    return m;
}

}  // namespace

// A row or column is empty only if every one of its cells is TYPE_EMPTY. The result is the empty
// rows and the empty columns, each kept only from runs long enough.
std::pair<std::vector<int>, std::vector<int>> detect_empty_separators(const TypeGrid& g, int min_row_run,
                                                                      int min_col_run) {
    std::vector<char> row_empty(static_cast<std::size_t>(g.rows), 1);
    std::vector<char> col_empty(static_cast<std::size_t>(g.cols), 1);
    for (int r = 0; r < g.rows; ++r) {
        const char* row = g.row(r);
        for (int c = 0; c < g.cols; ++c)
            if (row[c] != TYPE_EMPTY) {
                row_empty[static_cast<std::size_t>(r)] = 0;
                col_empty[static_cast<std::size_t>(c)] = 0;
            }
    }
    return {long_runs(row_empty, min_row_run), long_runs(col_empty, min_col_run)};
}

// Cuts the grid into every pair of a row span and a column span. With separator rows 3 and 4 in 10
// rows, the row spans are [0, 3) and [5, 10). A piece that is all separator comes out with no rows
// or columns and is dropped.
std::vector<Rectangle> segment_by_separators(int rows, int cols, const std::vector<int>& empty_rows,
                                             const std::vector<int>& empty_cols) {
    const std::vector<int> rb = boundaries(rows, empty_rows);
    const std::vector<int> cb = boundaries(cols, empty_cols);
    const std::vector<char> row_listed = membership(rows, empty_rows);
    const std::vector<char> col_listed = membership(cols, empty_cols);
    std::vector<Rectangle> out;
    for (std::size_t i = 0; i + 1 < rb.size(); ++i)
        for (std::size_t j = 0; j + 1 < cb.size(); ++j) {
            Rectangle r{skip_listed(rb[i], rb[i + 1], row_listed), rb[i + 1], skip_listed(cb[j], cb[j + 1], col_listed),
                        cb[j + 1]};
            if (r.rows() >= 1 && r.cols() >= 1) out.push_back(r);
        }
    return out;
}

// Each segment's empty columns are found in coordinates relative to its first column and shifted
// back by col_start. The pieces keep the segment's full row range, and a segment that yields no
// piece is kept whole.
std::vector<Rectangle> split_segments_by_columns(const std::vector<Rectangle>& segments, const TypeGrid& g,
                                                 int min_col_run) {
    std::vector<Rectangle> out;
    for (const Rectangle& seg : segments) {
        std::vector<char> col_empty(static_cast<std::size_t>(seg.cols()), 1);
        for (int r = seg.row_start; r < seg.row_end; ++r) {
            const char* row = g.row(r);
            for (int c = seg.col_start; c < seg.col_end; ++c)
                if (row[c] != TYPE_EMPTY) col_empty[static_cast<std::size_t>(c - seg.col_start)] = 0;
        }
        const std::vector<int> empty_cols = long_runs(col_empty, min_col_run);
        if (empty_cols.empty()) {
            out.push_back(seg);
            continue;
        }
        const std::vector<int> cb = boundaries(seg.cols(), empty_cols);
        const std::vector<char> listed = membership(seg.cols(), empty_cols);
        std::vector<Rectangle> pieces;
        for (std::size_t j = 0; j + 1 < cb.size(); ++j) {
            const int c0 = skip_listed(cb[j], cb[j + 1], listed);
            if (c0 < cb[j + 1])
                pieces.push_back({seg.row_start, seg.row_end, seg.col_start + c0, seg.col_start + cb[j + 1]});
        }
        if (pieces.empty())
            out.push_back(seg);
        else
            out.insert(out.end(), pieces.begin(), pieces.end());
    }
    return out;
}

bool is_valid_table_segment(const Rectangle& seg, const TypeGrid& g) {
    constexpr int MIN_ROWS = 3, MIN_COLS = 2;
    if (seg.rows() < MIN_ROWS || seg.cols() < MIN_COLS) return false;
    // At least 3 rows and 2 columns, plus at least 3 non-empty cells (integer 3 * 2 / 2).
    return count_rect(g, seg).non_empty() >= MIN_ROWS * MIN_COLS / 2;
}

// Returns each maximal run of rows that have content and at least half text, spanning the full
// grid width.
std::vector<Rectangle> find_header_candidates(const TypeGrid& g) {
    std::vector<Rectangle> out;
    int run_start = -1;
    // The extra pass at r == g.rows is never texty, so a run that reaches the last row is still
    // closed and emitted.
    for (int r = 0; r <= g.rows; ++r) {
        bool texty = false;
        if (r < g.rows) {
            const TypeCounts t = count_row(g, r, 0, g.cols);
            texty = t.non_empty() > 0 && t.text_ratio() >= 0.5;
        }
        if (texty && run_start < 0) run_start = r;
        if (!texty && run_start >= 0) {
            out.push_back({run_start, r, 0, g.cols});
            run_start = -1;
        }
    }
    return out;
}

}  // namespace dodedir::detection
