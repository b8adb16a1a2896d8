/*
 * Reads the workbook's style part with a streaming handler that records number formats, fonts,
 * fills, borders and cell formats in document order. It then joins each cell format to its
 * number-format class and to the font, fill and border its indices name. The handler tracks
 * element depth: depth 2 names the current section, depth 3 opens one entry in it, and deeper
 * elements fill in the entry last opened. A cell format whose index falls outside the collected
 * lists keeps the default style fields. A part with no cell formats still yields one default
 * format, so a lookup by format index 0 finds an entry.
 */
#include "xlsx/styles.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <string_view>

#include "xlsx/package.h"

namespace dodedir::io::xlsx {
namespace {

// Fill details as read: kind and rgb come from the pattern's foreground color and stay at their
// defaults for a gradient fill.
struct FillInfo {
    std::string pattern;
    bool gradient = false;
    ColorKind kind = ColorKind::None;
    std::string rgb;
};

struct BorderInfo {
    bool top = false, bottom = false, left = false, right = false;
};

// size stays empty unless a sz element carries a value with a numeric prefix.
struct FontInfo {
    bool bold = false;
    std::optional<double> size;
};

// font, fill and border are positions in the lists collected in document order; num_fmt is looked
// up in num_fmts and is also passed to the classifier on its own.
struct XfInfo {
    int num_fmt = 0;
    std::size_t font = 0, fill = 0, border = 0;
};

// Missing or non-numeric text gives 0, because from_chars leaves v untouched when it fails;
// "12abc" gives 12, since parsing stops at the first non-digit.
int to_int(const char* s) {
    int v = 0;
    if (!s) return 0;
    std::string_view t(s);
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

// An absent val means on, and only "0" and "false" switch the flag off, so "1", "true" or any
// other text counts as on.
bool flag_on(const char* val) {
    if (!val) return true;  // <b/> means bold
    std::string_view v(val);
    return !(v == "0" || v == "false");
}

class StylesHandler : public XmlHandler {
public:
    // Custom number formats keyed by id; a repeated id keeps the last code.
    std::map<int, std::string> num_fmts;
    std::vector<FontInfo> fonts;
    std::vector<FillInfo> fills;
    std::vector<BorderInfo> borders;
    std::vector<XfInfo> xfs;

    void start(std::string_view name, const char** attrs) override {
        ++depth_;
        // Children of the root, such as fonts or cellXfs, set the section; depth 1 is the root
        // itself and sets nothing.
        if (depth_ == 2) {
            section_ = name;
            return;
        }
        // Each depth-3 element appends one entry, so list positions match the ids used by xf
        // elements: the third font element becomes font id 2.
        if (depth_ == 3) {
            if (section_ == "numFmts" && name == "numFmt") {
                const char* code = find_attr(attrs, "formatCode");
                num_fmts[to_int(find_attr(attrs, "numFmtId"))] = code ? code : "";
            } else if (section_ == "fonts" && name == "font") {
                fonts.emplace_back();
            } else if (section_ == "fills" && name == "fill") {
                fills.emplace_back();
            } else if (section_ == "borders" && name == "border") {
                borders.emplace_back();
            } else if (section_ == "cellXfs" && name == "xf") {
                // Missing attributes give index 0.
                XfInfo xf;
                xf.num_fmt = to_int(find_attr(attrs, "numFmtId"));
                xf.font = static_cast<std::size_t>(to_int(find_attr(attrs, "fontId")));
                xf.fill = static_cast<std::size_t>(to_int(find_attr(attrs, "fillId")));
                xf.border = static_cast<std::size_t>(to_int(find_attr(attrs, "borderId")));
                xfs.push_back(xf);
            }
            return;
        }
        // The empty check covers children of a depth-3 element that was not a font, which would
        // otherwise touch back() on an empty list.
        if (section_ == "fonts" && depth_ == 4 && !fonts.empty()) {
            if (name == "b") fonts.back().bold = flag_on(find_attr(attrs, "val"));
            if (name == "sz") {
                if (const char* v = find_attr(attrs, "val")) {
                    char* end = nullptr;
                    double d = std::strtod(v, &end);
                    // Only a value with a parsed numeric prefix is kept; "abc" leaves end equal to
                    // v and size empty.
                    if (end != v) fonts.back().size = d;
                }
            }
        } else if (section_ == "fills" && !fills.empty()) {
            FillInfo& f = fills.back();
            if (depth_ == 4 && name == "patternFill") {
                const char* p = find_attr(attrs, "patternType");
                f.pattern = p ? p : "";
            } else if (depth_ == 4 && name == "gradientFill") {
                // Once this is set, the fgColor branch below is skipped, so a gradient fill keeps
                // kind None and an empty rgb.
                f.gradient = true;
            } else if (depth_ == 5 && name == "fgColor" && !f.gradient) {
                // The same precedence as the common readers: indexed, theme, auto, rgb.
                if (find_attr(attrs, "indexed")) {
                    f.kind = ColorKind::Indexed;
                } else if (find_attr(attrs, "theme")) {
                    f.kind = ColorKind::Theme;
                } else if (const char* a = find_attr(attrs, "auto"); a && flag_on(a)) {
                    f.kind = ColorKind::Auto;
                } else if (const char* rgb = find_attr(attrs, "rgb")) {
                    f.kind = ColorKind::Rgb;
                    f.rgb = rgb;
                }
            }
        } else if (section_ == "borders" && depth_ == 4 && !borders.empty()) {
            // A side counts as drawn only when it has a style other than "none"; start and end are
            // folded into left and right.
            const char* style = find_attr(attrs, "style");
            bool has = style && std::string_view(style) != "none";
            BorderInfo& b = borders.back();
            if (name == "top") b.top = has;
            else if (name == "bottom") b.bottom = has;
            else if (name == "left" || name == "start") b.left = has;
            else if (name == "right" || name == "end") b.right = has;
        }
    }
    // The section is cleared while still at depth 2, before the decrement, so later elements are
    // not read as part of the section just closed.
    void end(std::string_view) override {
        if (depth_ == 2) section_.clear();
        --depth_;
    }
    // All style data is carried in attributes, so text is ignored.
    void text(const char*, std::size_t) override {}

private:
    // Number of elements currently open, counting the root as 1.
    int depth_ = 0;
    std::string section_;
};

}  // namespace

WorkbookStyles read_styles(ZipArchive& zip, const std::string& part) {
    StylesHandler h;
    // A missing part gives the same result as an empty one: the single default format added below.
    if (!part.empty() && zip.contains(part)) parse_part(zip, part, h);
    WorkbookStyles out;
    if (h.xfs.empty()) h.xfs.emplace_back();
    for (const XfInfo& xf : h.xfs) {
        // A custom code is used only when one exists for the id and is non-empty; an id with no
        // numFmt entry, or with an empty formatCode, is classified by id alone.
        auto custom = h.num_fmts.find(xf.num_fmt);
        out.number_class.push_back(custom != h.num_fmts.end() && !custom->second.empty()
                                       ? classify_number_format(xf.num_fmt, custom->second)
                                       : classify_number_format(xf.num_fmt, {}));
        CellStyle cs;
        // Each index is bounds-checked separately, so one out-of-range index leaves only its own
        // fields at their defaults.
        if (xf.font < h.fonts.size()) {
            cs.bold = h.fonts[xf.font].bold;
            cs.font_size = h.fonts[xf.font].size;
        }
        if (xf.fill < h.fills.size()) {
            const FillInfo& f = h.fills[xf.fill];
            cs.fill_pattern = f.pattern;
            cs.fill_gradient = f.gradient;
            cs.fill_color_kind = f.kind;
            cs.fill_rgb = f.rgb;
        }
        if (xf.border < h.borders.size()) {
            const BorderInfo& b = h.borders[xf.border];
            cs.border_top = b.top;
            cs.border_bottom = b.bottom;
            cs.border_left = b.left;
            cs.border_right = b.right;
        }
        out.cell_styles.push_back(std::move(cs));
    }
    return out;
}

}  // namespace dodedir::io::xlsx
