/*
 * Builds small text datasets and runs them through the vertical render and combine so tests can
 * check the results as plain strings. three_files gives three one-sheet files whose quantity and
 * note headers disagree, and render_all asks for every file and sheet of such data under a
 * keyword. combine_all turns a mask and table switch into the active mask, takes the header lists
 * at the render's total level, marks every listed name and combines. column_texts and label_texts
 * read a result back as text.
 */
#include "mapping_fixtures.h"

#include <algorithm>

#include "dodedir/vertical/combine.h"
#include "dodedir/vertical/header_catalogue.h"

namespace dodedir::testing {

Frame text_sheet(const TextRows& rows) { return text_grid(rows); }

vertical::DatasetAll three_files() {
    vertical::DatasetAll data;
    // a and c both say "Qty" where b says "Quantity", and c says "Remark" where a and b say
    // "Note", so without a mapping only "Date" lines up across all three.
    data.push_back({"a.csv", {{"a", text_sheet({{"Date", "Qty", "Note"}, {"d1", "1", "x"}, {"d2", "2", "y"}})}}});
    data.push_back({"b.csv", {{"b", text_sheet({{"Date", "Quantity", "Note"}, {"d3", "3", "z"}})}}});
    data.push_back({"c.csv", {{"c", text_sheet({{"Date", "Qty", "Remark"}, {"d4", "4", "w"}})}}});
    return data;
}

vertical::RenderResult render_all(const vertical::DatasetAll& data, const std::string& key, std::size_t upper,
                                  std::size_t lower) {
    vertical::RenderRequest request;
    // Every file of the data is requested, and each of its sheet names is added to the request.
    for (const auto& f : data) {
        request.files.push_back(f.file);
        for (const auto& s : f.sheets) request.sheets.insert(s.name);
    }
    request.key = key;
    request.upper = upper;
    request.lower = lower;
    request.hand_back_trimmed = false;
    return vertical::render_tables(request, data);
}

Frame combine_all(const vertical::RenderResult& render, const Frame& mask, const Frame& table_switch) {
    const Frame active = vertical::active_mask(mask, table_switch);
    const std::size_t level = render.total_level;
    auto [shared, other] = vertical::generate_header_list(active, level);
    // Both lists are fully checked so that no listed column is left out of the combine.
    for (auto& [name, flag] : shared) flag = true;
    for (auto& [name, flag] : other) flag = true;
    return vertical::combine_tables(render.dataset_new, active, shared, other, level);
}

std::vector<std::string> column_texts(const Frame& f, const std::string& label) {
    std::vector<std::string> out;
    const auto pos = f.column_positions(Label(label));
    // A label the frame lacks gives an empty vector; if the label appears more than once, only its
    // first position is read.
    if (pos.empty()) return out;
    for (std::size_t r = 0; r < f.rows(); ++r) out.push_back(to_text(f.at(r, pos.front())));
    return out;
}

std::vector<std::string> label_texts(const std::vector<Label>& labels) {
    std::vector<std::string> out;
    for (const Label& l : labels) out.push_back(label_text(l));
    return out;
}

}  // namespace dodedir::testing
