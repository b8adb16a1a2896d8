#include "dodedir/vertical/table_split.h"

#include <algorithm>

#include "dodedir/vertical/white_space.h"

namespace dodedir::vertical {

namespace {

// A cell as the trimmed sheet holds it: a view of the text without its outer white space.
CellValue trimmed(const CellValue& v) { return v.is_text() ? CellValue::text(trim_white_space(v.as_text())) : v; }

}  // namespace

Frame trim_text_cells(const Frame& sheet) {
    Frame out = sheet;  // texts stay views into the sheet's pools
    for (std::size_t r = 0; r < out.rows(); ++r)
        for (std::size_t c = 0; c < out.cols(); ++c) out.at(r, c) = trimmed(out.at(r, c));
    return out;
}

std::vector<std::size_t> find_keyword_rows(const Frame& sheet, const std::vector<std::string>& entries) {
    std::vector<std::size_t> rows;
    if (entries.empty()) return rows;
    for (std::size_t r = 0; r < sheet.rows(); ++r) {
        const CellValue* row = sheet.row_data(r);
        const bool hit = std::any_of(row, row + sheet.cols(), [&](const CellValue& v) {
            if (!v.is_text()) return false;
            const std::string_view text = trim_white_space(v.as_text());
            return std::find(entries.begin(), entries.end(), text) != entries.end();
        });
        if (hit) rows.push_back(r);
    }
    return rows;
}

std::vector<std::size_t> table_starts(const std::vector<std::size_t>& keyword_rows, std::size_t upper) {
    std::vector<std::size_t> starts;
    for (std::size_t r : keyword_rows) {
        const std::size_t s = r >= upper ? r - upper : 0;
        if (std::find(starts.begin(), starts.end(), s) == starts.end()) starts.push_back(s);
    }
    return starts;
}

void fill_head_gaps(std::vector<std::vector<std::string>>& head) {
    if (head.empty()) return;
    const std::size_t rows = head.size();
    const std::size_t cols = head[0].size();
    for (std::size_t r = 1; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c)
            if (head[r][c].empty()) head[r][c] = head[r - 1][c];
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 1; c < cols; ++c)
            if (head[r][c].empty()) head[r][c] = head[r][c - 1];
    for (std::size_t r = rows - 1; r-- > 0;)
        for (std::size_t c = 0; c < cols; ++c)
            if (head[r][c].empty()) head[r][c] = head[r + 1][c];
}

namespace {

bool is_empty_text(const CellValue& v) { return v.is_text() && trim_white_space(v.as_text()).empty(); }

}  // namespace

CutTable cut_table(const Frame& sheet, std::size_t begin, std::size_t end, std::size_t head_height) {
    end = std::min(end, sheet.rows());
    begin = std::min(begin, end);
    const std::size_t head_end = std::min(begin + head_height, end);
    const std::size_t probe_end = std::min(head_end + TAIL_PROBE_ROWS, end);

    // Decide, column by column, whether it is kept and whether it is unnamed.
    std::vector<std::size_t> kept;
    std::vector<std::vector<std::string>> head(head_end - begin);
    std::vector<std::string> texts(head_end - begin);
    for (std::size_t c = 0; c < sheet.cols(); ++c) {
        bool head_empty = true;
        for (std::size_t r = begin; r < head_end; ++r) {
            texts[r - begin] = to_text(trimmed(sheet.at(r, c)));
            if (!texts[r - begin].empty()) head_empty = false;
        }
        if (head_empty) {
            bool tail_empty = true;
            for (std::size_t r = head_end; r < probe_end && tail_empty; ++r) tail_empty = is_empty_text(sheet.at(r, c));
            if (tail_empty) continue;
            std::fill(texts.begin(), texts.end(), std::string("Unnamed"));
        }
        kept.push_back(c);
        for (std::size_t r = 0; r < texts.size(); ++r) {
            std::replace(texts[r].begin(), texts[r].end(), '|', '~');
            head[r].push_back(std::move(texts[r]));
        }
    }
    fill_head_gaps(head);

    CutTable out;
    std::vector<Label> labels;
    for (std::size_t k = 0; k < kept.size(); ++k) {
        std::string h;
        for (std::size_t r = 0; r < head.size(); ++r) {
            if (r) h += '|';
            h += head[r][k];
        }
        out.headers.push_back(h);
        labels.emplace_back(std::move(h));
    }

    out.body = Frame(std::move(labels), {});
    out.body.keep_pools_of(sheet);
    out.body.reserve_rows(end - head_end);
    std::vector<CellValue> row(kept.size());
    for (std::size_t r = head_end; r < end; ++r) {
        bool any = false;
        for (std::size_t k = 0; k < kept.size(); ++k) {
            const CellValue v = trimmed(sheet.at(r, kept[k]));
            row[k] = is_empty_text(v) ? CellValue() : v;
            any = any || !row[k].is_missing();
        }
        if (any) out.body.append_row(sheet.index()[r], row.data());
    }
    return out;
}

}  // namespace dodedir::vertical
