/*
 * Reads the relationships XML of a binary workbook and answers lookups on it. RelsHandler receives
 * each start tag from the XML stream and keeps every Relationship element that has an Id and a
 * Target and is not External. Each target is resolved against "xl/" with resolve_part. find and
 * part_of_type then search the kept items in document order, returning the first match.
 */
#include "xlsb/workbook_rels.h"

#include "xlsx/xml_stream.h"

namespace dodedir::io::xlsb {

namespace {

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

class RelsHandler : public xlsx::XmlHandler {
public:
    Relationships rels;
    void start(std::string_view name, const char** attrs) override {
        if (name != "Relationship") return;
        const char* id = xlsx::find_attr(attrs, "Id");
        const char* type = xlsx::find_attr(attrs, "Type");
        const char* target = xlsx::find_attr(attrs, "Target");
        const char* mode = xlsx::find_attr(attrs, "TargetMode");
        // Entries missing an Id or Target, and external targets, are left out; a missing Type is
        // kept as an empty string.
        if (!id || !target || (mode && std::string_view(mode) == "External")) return;
        rels.items.push_back({id, type ? type : "", resolve_part("xl/", target)});
    }
    void end(std::string_view) override {}
    void text(const char*, std::size_t) override {}
};

}  // namespace

// A relationship is a worksheet when its type URI ends in "/worksheet".
bool Relationship::is_worksheet() const { return ends_with(type, "/worksheet"); }

const Relationship* Relationships::find(std::string_view id) const {
    for (const auto& r : items)
        if (r.id == id) return &r;
    return nullptr;
}

std::string Relationships::part_of_type(std::string_view kind, std::string fallback) const {
    for (const auto& r : items)
        if (r.type.size() > kind.size() && ends_with(r.type, kind) && r.type[r.type.size() - kind.size() - 1] == '/')
            return r.part;
    return fallback;
}

std::string resolve_part(std::string_view base_folder, std::string_view target) {
    // A target starting with '/' is taken from the package root; any other target is joined to
    // base_folder.
    std::string joined = !target.empty() && target[0] == '/' ? std::string(target.substr(1))
                                                             : std::string(base_folder) + std::string(target);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop runs while start <= size, so the piece after the last slash is kept. For example,
    // "xl/worksheets/../sheet1.bin" becomes "xl/sheet1.bin".
    while (start <= joined.size()) {
        std::size_t slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        const std::string piece = joined.substr(start, slash - start);
        if (piece == "..") {
            // A ".." at the top is dropped rather than going above the package root; empty and "."
            // pieces are skipped.
            if (!parts.empty()) parts.pop_back();
        } else if (!piece.empty() && piece != ".") {
            parts.push_back(piece);
        }
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// The whole document is given in one feed, then finish reports XML that is not complete.
Relationships parse_relationships(std::string_view xml) {
    RelsHandler handler;
    xlsx::XmlStream stream(handler, WORKBOOK_RELS);
    stream.feed(xml.data(), xml.size());
    stream.finish();
    return std::move(handler.rels);
}

}  // namespace dodedir::io::xlsb
