#pragma once
// Small loaded sheets and their render, for the mapping tool's tests.
#include <string>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/vertical/dataset_all.h"
#include "dodedir/vertical/render.h"

namespace dodedir::testing {

using TextRows = std::vector<std::vector<std::string>>;

// A sheet of texts; rows shorter than the widest are padded with empty text.
Frame text_sheet(const TextRows& rows);

// Files "a.csv", "b.csv", "c.csv", one sheet each (named after the file),
// each a header row under the keyword "Date" and body rows:
//   a: Date, Qty,      Note   / d1, 1, x / d2, 2, y
//   b: Date, Quantity, Note   / d3, 3, z
//   c: Date, Qty,      Remark / d4, 4, w
vertical::DatasetAll three_files();

// The render of every sheet of the data under the keyword text.
vertical::RenderResult render_all(const vertical::DatasetAll& data, const std::string& key, std::size_t upper = 0,
                                  std::size_t lower = 0);

// The combine of the rendered tables under a mask and table switch, every
// column name checked.
Frame combine_all(const vertical::RenderResult& render, const Frame& mask, const Frame& table_switch);

// The texts of a column of a frame (missing cells as "nan").
std::vector<std::string> column_texts(const Frame& f, const std::string& label);
std::vector<std::string> label_texts(const std::vector<Label>& labels);

}  // namespace dodedir::testing
