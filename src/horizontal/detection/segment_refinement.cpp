// Joining table segments that are sections of one table stacked one above the
// other, or a title block above its table.
#include <algorithm>
#include <map>
#include <string>

#include "dodedir/horizontal/detection/candidate_regions.h"
#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::detection {

namespace {

// The most empty rows allowed between one segment's end and the next one's start: a segment ending
// at 10 (exclusive) and one starting at 12 are still candidates.
constexpr int MAX_BRIDGED_GAP = 2;

// Per-column type counts of a segment. A grown segment adds the counts of the
// rows it gains, so a join never rescans the rows already counted.
struct ColumnCounts {
    // One entry per segment column, indexed from the segment's first column.
    std::vector<TypeCounts> cols;

    // Counts rows [r0, r1). cols must already have the segment's width, since its size decides how
    // many cells are read from column c0 onward.
    void add_rows(const TypeGrid& g, int r0, int r1, int c0) {
        for (int r = r0; r < r1; ++r) {
            const char* row = g.row(r) + c0;
            for (std::size_t k = 0; k < cols.size(); ++k) cols[k].add(row[k]);
        }
    }
    // Adds element-wise, so o must have the same width as this.
    void add(const ColumnCounts& o) {
        for (std::size_t k = 0; k < cols.size(); ++k) {
            cols[k].text += o.cols[k].text;
            cols[k].number += o.cols[k].number;
            cols[k].date += o.cols[k].date;
            cols[k].empty += o.cols[k].empty;
        }
    }
};

struct Signature {
    int cols = 0;
    std::string pattern;
    bool has_numeric = false;
};

// Each column becomes one character: EMPTY when it has no non-empty cells, numeric when numbers
// plus dates make at least 30% of them, and TEXT otherwise. For example, 7 text and 3 number cells
// give exactly 0.3 and so NUMBER. has_numeric is set by any numeric cell, even one in a TEXT
// column.
Signature signature_of(const ColumnCounts& counts) {
    Signature s;
    s.cols = static_cast<int>(counts.cols.size());
    for (const TypeCounts& t : counts.cols) {
        const int total = t.non_empty();
        const int numeric = t.number + t.date;
        if (numeric > 0) s.has_numeric = true;
        if (total == 0)
            s.pattern += TYPE_EMPTY;
        else if (static_cast<double>(numeric) / total >= 0.3)
            s.pattern += t.number >= t.date ? TYPE_NUMBER : TYPE_DATE;
        else
            s.pattern += TYPE_TEXT;
    }
    return s;
}

// Different widths score 0. Differing patterns score the share of matching positions, so NTN
// against NTT gives 2/3. Equal patterns score 1, or 0.5 when only one side has numeric cells.
double structure_similarity(const Signature& a, const Signature& b) {
    if (a.cols != b.cols) return 0.0;
    if (a.pattern != b.pattern) {
        int same = 0;
        for (std::size_t k = 0; k < a.pattern.size() && k < b.pattern.size(); ++k)
            if (a.pattern[k] == b.pattern[k]) ++same;
        return static_cast<double>(same) / static_cast<double>(std::max<std::size_t>(a.pattern.size(), 1));
    }
    if (a.has_numeric != b.has_numeric) return 0.5;
    return 1.0;
}

// Trimmed texts of the cells of one row of the segment that print something.
std::vector<std::string> row_texts(const ValueGrid& v, int r, const Rectangle& seg) {
    std::vector<std::string> out;
    for (int c = seg.col_start; c < seg.col_end; ++c) {
        const CellValue& x = v.at(r, c);
        if (!has_visible_text(x)) continue;
        out.emplace_back(py_strip(value_text(x)));
    }
    return out;
}

// Uses the first row with visible text among the segment's first three rows. Each cell is cut to
// 30 code points, the cells are joined with '|', and the whole is cut to 80 and lowercased. If
// none of those rows prints anything, the result is the empty string, so two such segments compare
// equal.
std::string header_signature(const ValueGrid& v, const Rectangle& seg) {
    constexpr std::size_t CELL_CUT = 30, SIGNATURE_CUT = 80;
    for (int r = seg.row_start; r < std::min(seg.row_end, seg.row_start + 3); ++r) {
        const std::vector<std::string> texts = row_texts(v, r, seg);
        if (texts.empty()) continue;
        std::string joined;
        for (std::size_t k = 0; k < texts.size(); ++k) {
            if (k > 0) joined += '|';
            joined += code_point_prefix(texts[k], CELL_CUT);
        }
        return py_lower(code_point_prefix(joined, SIGNATURE_CUT));
    }
    return {};
}

// A title has at most two rows and from one to four visible cells.
bool looks_like_title(const ValueGrid& v, const Rectangle& seg) {
    if (seg.rows() > 2) return false;
    int n = 0;
    for (int r = seg.row_start; r < seg.row_end; ++r)
        for (int c = seg.col_start; c < seg.col_end; ++c)
            if (has_visible_text(v.at(r, c))) ++n;
    return n >= 1 && n <= 4;
}

// Looks only at the first row. It must have one or two visible cells, under 60 code points in all,
// and the first cell's lowercased text must contain one of the words. Because "net " ends in a
// space, "net" must be followed by a space to match.
bool looks_like_section(const ValueGrid& v, const Rectangle& seg) {
    static const char* const words[] = {"activities", "section", "summary", "total", "net "};
    const std::vector<std::string> texts = row_texts(v, seg.row_start, seg);
    if (texts.empty() || texts.size() > 2) return false;
    std::size_t length = 0;
    for (const std::string& t : texts) length += code_point_count(t);
    if (length >= 60) return false;
    const std::string first = py_lower(texts.front());
    for (const char* w : words)
        if (first.find(w) != std::string::npos) return true;
    return false;
}

// Sweeps one group of segments with the same columns, sorted by first row.
void sweep_group(std::vector<Rectangle> group, const TypeGrid& g, const ValueGrid& v, std::vector<Rectangle>& out) {
    // The stable sort keeps the input order for segments that start on the same row.
    std::stable_sort(group.begin(), group.end(),
                     [](const Rectangle& a, const Rectangle& b) { return a.row_start < b.row_start; });
    // Every segment in a group has the same column range, so the first one's columns serve for
    // all.
    const int c0 = group.front().col_start;
    const std::size_t width = static_cast<std::size_t>(group.front().cols());
    auto counts_of = [&](int r0, int r1) {
        ColumnCounts cc{std::vector<TypeCounts>(width)};
        cc.add_rows(g, r0, r1, c0);
        return cc;
    };

    Rectangle current = group.front();
    ColumnCounts current_counts = counts_of(current.row_start, current.row_end);
    for (std::size_t i = 1; i < group.size(); ++i) {
        const Rectangle& next = group[i];
        ColumnCounts next_counts = counts_of(next.row_start, next.row_end);
        bool join = false;
        // The gap test also passes for segments that overlap, whose gap is negative.
        if (next.row_start - current.row_end <= MAX_BRIDGED_GAP) {
            const double similarity = structure_similarity(signature_of(current_counts), signature_of(next_counts));
            const bool signatures_differ = header_signature(v, current) != header_signature(v, next);
            const bool section = looks_like_section(v, next);
            const bool title = looks_like_title(v, current);
            // Joins when a title sits above a segment of at least three rows, when the structure
            // similarity is at least 0.7 and next is a section heading or has different header
            // text, or when the similarity is at least 0.5 and current is a title.
            join = (title && next.rows() >= 3) || (similarity >= 0.7 && (section || signatures_differ)) ||
                   (similarity >= 0.5 && title);
        }
        if (join) {
            // The counts of the gap rows are added too, so current_counts keeps matching every row
            // of the grown rectangle.
            current_counts.add(counts_of(current.row_end, next.row_start));
            current_counts.add(next_counts);
            current.row_end = next.row_end;
        } else {
            // When there is no join, current is finished and next takes its place, together with
            // its counts.
            out.push_back(current);
            current = next;
            current_counts = std::move(next_counts);
        }
    }
    out.push_back(current);
}

}  // namespace

std::vector<Rectangle> refine_segments_by_pattern(const std::vector<Rectangle>& segments, const TypeGrid& g,
                                                  const ValueGrid& values) {
    // Zero or one segment is returned unchanged.
    if (segments.size() <= 1) return segments;
    // Groups by exact column range, in order of first appearance.
    std::vector<std::vector<Rectangle>> groups;
    // Maps a column range to its index in groups, so the output follows each range's first
    // appearance rather than the map's key order.
    std::map<std::pair<int, int>, std::size_t> group_of;
    for (const Rectangle& s : segments) {
        const auto key = std::make_pair(s.col_start, s.col_end);
        const auto it = group_of.find(key);
        if (it == group_of.end()) {
            group_of.emplace(key, groups.size());
            groups.push_back({s});
        } else {
            groups[it->second].push_back(s);
        }
    }
    std::vector<Rectangle> out;
    for (auto& group : groups) {
        // Segments with different column ranges are never joined, and a group of one passes
        // through unchanged.
        if (group.size() == 1)
            out.push_back(group.front());
        else
            sweep_group(std::move(group), g, values, out);
    }
    return out;
}

}  // namespace dodedir::detection
