// Entropies, density map and the numeric core of a type grid.
#include <algorithm>
#include <cmath>

#include "dodedir/horizontal/detection/candidate_regions.h"

namespace dodedir::detection {

// Entropy in bits of the non-empty type codes, tracking up to three distinct codes. Two numbers
// and two texts give 1.0, a single kind gives 0, and an all-empty list gives 0.
double compute_entropy(const std::vector<char>& codes) {
    // Counts in order of first appearance, as the sum runs over them in that order.
    char order[3];
    int counts[3] = {0, 0, 0};
    int kinds = 0, total = 0;
    for (char code : codes) {
        if (code == TYPE_EMPTY) continue;
        ++total;
        int k = 0;
        while (k < kinds && order[k] != code) ++k;
        if (k == kinds) {
            if (kinds == 3) continue;
            order[kinds++] = code;
        }
        ++counts[k];
    }
    if (total == 0) return 0.0;
    double h = 0.0;
    for (int k = 0; k < kinds; ++k) {
        const double p = static_cast<double>(counts[k]) / total;
        h -= p * std::log2(p);
    }
    return h;
}

std::vector<double> compute_row_entropy(const TypeGrid& g) {
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(g.rows));
    for (int r = 0; r < g.rows; ++r) out.push_back(compute_entropy(std::vector<char>(g.row(r), g.row(r) + g.cols)));
    return out;
}

std::vector<double> compute_col_entropy(const TypeGrid& g) {
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(g.cols));
    // One buffer is reused for every column.
    std::vector<char> col(static_cast<std::size_t>(g.rows));
    for (int c = 0; c < g.cols; ++c) {
        for (int r = 0; r < g.rows; ++r) col[static_cast<std::size_t>(r)] = g.at(r, c);
        out.push_back(compute_entropy(col));
    }
    return out;
}

// Splits the grid into blocks of block_size and stores each block's numeric ratio. The last block
// row and column take the remainder: 10 rows with block 4 give 2 block rows, covering rows 0 to 3
// and 4 to 9. A grid smaller than one block still gets a single block.
Grid<double> compute_density_map(const TypeGrid& g, int block_size) {
    const int brows = std::max(1, g.rows / block_size);
    const int bcols = std::max(1, g.cols / block_size);
    Grid<double> map(brows, bcols, 0.0);
    for (int i = 0; i < brows; ++i) {
        const int r0 = i * block_size;
        const int r1 = i == brows - 1 ? g.rows : std::min(g.rows, r0 + block_size);
        for (int j = 0; j < bcols; ++j) {
            const int c0 = j * block_size;
            const int c1 = j == bcols - 1 ? g.cols : std::min(g.cols, c0 + block_size);
            TypeCounts t;
            for (int r = r0; r < r1; ++r)
                for (int c = c0; c < c1; ++c) t.add(g.at(r, c));
            map.at(i, j) = t.numeric_ratio();
        }
    }
    return map;
}

// Starts at the first row whose numeric ratio reaches threshold and extends down through rows at
// half that ratio. Columns start at the first column numeric enough within those rows. Returns
// nullopt if no row qualifies.
std::optional<Rectangle> find_numeric_core(const TypeGrid& g, double threshold) {
    std::vector<double> ratio(static_cast<std::size_t>(g.rows));
    for (int r = 0; r < g.rows; ++r) ratio[static_cast<std::size_t>(r)] = count_row(g, r, 0, g.cols).numeric_ratio();
    int start = -1;
    for (int r = 0; r < g.rows; ++r)
        if (ratio[static_cast<std::size_t>(r)] >= threshold) {
            start = r;
            break;
        }
    if (start < 0) return std::nullopt;
    // Up to two weak rows in a row are bridged; the third ends the core.
    int last = start;
    for (int r = start + 1; r < g.rows; ++r) {
        // With threshold 0.6, rows at 0.3 or more extend the core. With last at 10, weak rows 11
        // and 12 are passed over, and a weak row 13 ends the core.
        if (ratio[static_cast<std::size_t>(r)] >= threshold / 2)
            last = r;
        else if (r - last > 2)
            break;
    }
    // If no column qualifies, the core starts at column 0; it always runs to the last column.
    int first_col = 0;
    for (int c = 0; c < g.cols; ++c)
        if (count_col(g, c, start, last + 1).numeric_ratio() >= threshold) {
            first_col = c;
            break;
        }
    return Rectangle{start, last + 1, first_col, g.cols};
}

namespace {

// Rows from the first to the last holding a number or date (else any value),
// columns from the first to the last holding a value within those rows.
std::optional<Rectangle> any_data_region(const TypeGrid& g) {
    int first = -1, last = -1;
    for (int r = 0; r < g.rows; ++r) {
        const TypeCounts t = count_row(g, r, 0, g.cols);
        if (t.number + t.date > 0) {
            if (first < 0) first = r;
            last = r;
        }
    }
    if (first < 0) {
        for (int r = 0; r < g.rows; ++r)
            if (count_row(g, r, 0, g.cols).non_empty() > 0) {
                if (first < 0) first = r;
                last = r;
            }
    }
    if (first < 0) return std::nullopt;
    int c0 = -1, c1 = -1;
    for (int c = 0; c < g.cols; ++c)
        if (count_col(g, c, first, last + 1).non_empty() > 0) {
            if (c0 < 0) c0 = c;
            c1 = c;
        }
    if (c0 < 0) return std::nullopt;
    return Rectangle{first, last + 1, c0, c1 + 1};
}

}  // namespace

// Tries the configured threshold, then 0.25, then any data, and finally the whole grid, so it
// never returns nullopt.
std::optional<Rectangle> choose_data_core(const TypeGrid& g, const Config& config) {
    if (auto core = find_numeric_core(g, config.detection.numeric_ratio_threshold)) return core;
    if (auto core = find_numeric_core(g, 0.25)) return core;
    if (auto region = any_data_region(g)) return region;
    return Rectangle{0, g.rows, 0, g.cols};
}

}  // namespace dodedir::detection
