/*
 * Builds the Frames and DetectedTables that the merge tests use from literal Rows. make_frame lays
 * the rows under the given column labels with a 0-based integer index. make_table wraps that frame
 * with source file, sheet, company and table index. cell_texts turns a frame back into strings so
 * tests can compare it cell by cell.
 */
#pragma once
// Small DetectedTables from literal rows:
//   make_table("a.xlsx", "BS", {"Account", "2023"}, {{"Cash", 100}, {"Debt", 50}})
#include <optional>
#include <string>
#include <vector>

#include "../sheet_builder.h"
#include "dodedir/horizontal/merge/detected_table.h"

namespace dodedir::hmerge::testing {

using detection::testing::Lit;
using detection::testing::Rows;

inline Frame make_frame(const std::vector<std::string>& columns, const Rows& rows) {
    std::vector<Label> labels(columns.begin(), columns.end());
    std::vector<Label> index;
    // The index labels are the row positions as int64, so the first row is labelled 0.
    for (std::size_t i = 0; i < rows.size(); ++i) index.emplace_back(static_cast<std::int64_t>(i));
    Frame f(std::move(labels), std::move(index));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size() && c < columns.size(); ++c) f.at(r, c) = rows[r][c].in(f.pool());
    return f;
}

inline DetectedTable make_table(const std::string& file, const std::optional<std::string>& sheet,
                                const std::vector<std::string>& columns, const Rows& rows,
                                const std::optional<std::string>& company = std::nullopt, int table_index = 0) {
    DetectedTable t;
    t.dataframe = make_frame(columns, rows);
    t.source_file = file;
    t.source_sheet = sheet;
    t.company_hint = company;
    t.table_index = table_index;
    return t;
}

// The text forms of a frame's cells, row by row ("" for missing cells).
inline std::vector<std::vector<std::string>> cell_texts(const Frame& f) {
    // There is one inner vector per frame row, each as wide as the frame.
    std::vector<std::vector<std::string>> out(f.rows());
    for (std::size_t r = 0; r < f.rows(); ++r)
        for (std::size_t c = 0; c < f.cols(); ++c)
            out[r].push_back(f.at(r, c).is_missing() ? std::string() : to_text(f.at(r, c)));
    return out;
}

}  // namespace dodedir::hmerge::testing
