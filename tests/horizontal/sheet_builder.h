#pragma once
// Builds small SheetData fixtures from literal rows:
//   make_sheet({{"Account", 2021, 2022}, {"Cash", 100, 120}, {nullptr, 1.5, true}})
// nullptr is a missing cell; texts are copied into a pool the sheet keeps.
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "dodedir/core/string_pool.h"
#include "dodedir/horizontal/detection/cell_types.h"
#include "dodedir/horizontal/detection/sheet_data.h"

namespace dodedir::detection::testing {

class Lit {
public:
    Lit(std::nullptr_t) {}
    Lit(const char* s) : text_(s), is_text_(true) {}
    Lit(const std::string& s) : text_(s), is_text_(true) {}
    Lit(int x) : value_(CellValue::integer(x)) {}
    Lit(long long x) : value_(CellValue::integer(x)) {}
    Lit(double x) : value_(CellValue::real(x)) {}
    Lit(bool b) : value_(CellValue::boolean(b)) {}
    Lit(CellValue v) : value_(v) {}

    CellValue in(StringPool& pool) const { return is_text_ ? CellValue::text(pool.add(text_)) : value_; }

private:
    CellValue value_;
    std::string text_;
    bool is_text_ = false;
};

using Rows = std::vector<std::vector<Lit>>;

// A value grid as wide as the longest row; short rows are padded with missing cells.
inline ValueGrid make_values(const Rows& rows) {
    auto pool = std::make_shared<StringPool>();
    int cols = 0;
    for (const auto& r : rows) cols = std::max(cols, static_cast<int>(r.size()));
    ValueGrid g(static_cast<int>(rows.size()), cols);
    g.owners.push_back(pool);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            g.at(static_cast<int>(r), static_cast<int>(c)) = rows[r][c].in(*pool);
    return g;
}

inline SheetData make_sheet(const Rows& rows, const std::string& name = "Sheet1") {
    SheetData s;
    s.value_grid = make_values(rows);
    s.rows = s.value_grid.rows;
    s.cols = s.value_grid.cols;
    s.format_grid = FormatGrid(s.rows, s.cols);
    s.merge_map = MergeMap(s.rows, s.cols);
    s.sheet_name = name;
    return s;
}

// A merged range given by its grid corners (inclusive), entered as the loader does.
inline void add_merge(SheetData& s, int r0, int c0, int r1, int c1) {
    s.merge_map.add(MergeInfo{r0, r1, c0, c1, r0, c0});
}

// A type grid from rows of codes: make_types({"TNN", "XXD"}).
inline TypeGrid make_types(const std::vector<std::string>& rows) {
    TypeGrid g(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()));
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) g.at(r, c) = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    return g;
}

// The balance sheet of the boundary rules' worked example: a title, an empty
// row, a header with two years, three data rows; four columns, no formatting.
inline SheetData worked_example_sheet() {
    return make_sheet({{"Balance Sheet"},
                       {nullptr, nullptr, nullptr, nullptr},
                       {"Account", "2021", "2022", "Change"},
                       {"Cash", 100, 120, 20},
                       {"Receivables", 50, 40, -10},
                       {"Inventory", 30, 35, 5}});
}

}  // namespace dodedir::detection::testing
