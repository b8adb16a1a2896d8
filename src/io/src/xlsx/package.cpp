/*
 * Locates the workbook's parts by following the package's relationship parts, and parses any
 * part's XML into a handler. read_package_info reads the root relationships to find the workbook
 * part, or falls back to xl/workbook.xml. It then parses that part for sheet names, relationship
 * ids and the date system. Finally it reads the workbook's own relationships to map ids to
 * resolved part names and to pick the shared strings and styles parts. parse_part wraps tokenizer
 * errors as ReadError with the archive path.
 */
#include "xlsx/package.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "dodedir/core/error.h"
#include "xlsx/fast_xml.h"
#include "xlsx/xml_text.h"

namespace dodedir::io::xlsx {
namespace {

struct Relationship {
    std::string type;
    std::string target;  // resolved part name
};

bool ends_with(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Keeps the trailing slash so a relative target can be appended as is; a part with no slash,
// including the empty root source, has an empty folder.
std::string directory_of(const std::string& part) {
    auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Resolves a relationship target against the folder of its source part.
std::string resolve(const std::string& base_dir, std::string target) {
    // A target starting with '/' is package-absolute and ignores the source folder; any other is
    // appended, e.g. base "xl/" and "../docProps/app.xml" join to "xl/../docProps/app.xml".
    std::string joined = !target.empty() && target[0] == '/' ? target.substr(1) : base_dir + target;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= also takes the segment after the last slash. Empty and "." segments vanish, and ".."
    // drops the previous one (ignored at the top), so the example resolves to "docProps/app.xml".
    while (start <= joined.size()) {
        std::size_t slash = joined.find('/', start);
        if (slash == std::string::npos) slash = joined.size();
        std::string seg = joined.substr(start, slash - start);
        if (seg == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!seg.empty() && seg != ".") {
            parts.push_back(seg);
        }
        start = slash + 1;
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// E.g. "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and the empty source, the package
// root, gives "_rels/.rels".
std::string rels_part_of(const std::string& part) {
    auto slash = part.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
    return dir + "_rels/" + file + ".rels";
}

// Collects the internal relationships of one relationship part, keyed by Id and in document order,
// each target resolved against base_, the source part's folder.
class RelsHandler : public XmlHandler {
public:
    explicit RelsHandler(std::string base) : base_(std::move(base)) {}
    std::map<std::string, Relationship> by_id;
    std::vector<Relationship> in_order;

    void start(std::string_view name, const char** attrs) override {
        if (name != "Relationship") return;
        const char* mode = find_attr(attrs, "TargetMode");
        if (mode && std::string_view(mode) == "External") return;
        const char* id = find_attr(attrs, "Id");
        const char* type = find_attr(attrs, "Type");
        const char* target = find_attr(attrs, "Target");
        // A relationship lacking Type or Target is ignored; one without Id still joins in_order,
        // and a repeated Id leaves the last one in by_id.
        if (!type || !target) return;
        Relationship rel{type, resolve(base_, target)};
        if (id) by_id[id] = rel;
        in_order.push_back(std::move(rel));
    }
    void end(std::string_view) override {}
    void text(const char*, std::size_t) override {}

private:
    std::string base_;
};

// A source without a relationship part is no error: both collections come back empty.
RelsHandler read_rels(ZipArchive& zip, const std::string& source_part) {
    RelsHandler h(directory_of(source_part));
    std::string rels = rels_part_of(source_part);
    if (zip.contains(rels)) parse_part(zip, rels, h);
    return h;
}

struct SheetRef {
    std::string name;
    std::string rel_id;
};

class WorkbookHandler : public XmlHandler {
public:
    bool date1904 = false;
    std::vector<SheetRef> sheets;

    void start(std::string_view name, const char** attrs) override {
        if (name == "sheet") {
            const char* n = find_attr(attrs, "name");
            // A missing name or id is stored as an empty string; an id no workbook relationship
            // carries later drops the sheet.
            const char* id = find_prefixed_attr(attrs, "id");
            sheets.push_back({n ? n : "", id ? id : ""});
        } else if (name == "workbookPr") {
            const char* v = find_attr(attrs, "date1904");
            date1904 = v && (std::string_view(v) == "1" || std::string_view(v) == "true");
        }
    }
    void end(std::string_view) override {}
    void text(const char*, std::size_t) override {}
};

// Joins the text of every t within one si and pools it at the si end, so rich-text runs become one
// string; phonetic_ counts open rPh elements so their t text is skipped.
class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(StringPool& pool) : pool_(pool) {}
    std::vector<std::string_view> items;

    void start(std::string_view name, const char** attrs) override {
        if (name == "si") {
            in_si_ = true;
            buf_.clear();
        } else if (name == "t" && in_si_ && phonetic_ == 0) {
            collecting_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "sst" && items.empty()) {
            if (const char* n = find_attr(attrs, "uniqueCount")) {
                unsigned long count = std::strtoul(n, nullptr, 10);
                if (count < 50'000'000) items.reserve(count);
            }
        }
    }
    void end(std::string_view name) override {
        if (name == "t") {
            collecting_ = false;
        } else if (name == "rPh") {
            if (phonetic_ > 0) --phonetic_;
        } else if (name == "si") {
            decode_escapes(buf_);
            // items keeps the pool's view, so the pool must outlive the returned vector.
            items.push_back(pool_.add(buf_));
            in_si_ = false;
        }
    }
    void text(const char* s, std::size_t n) override {
        if (collecting_) buf_.append(s, n);
    }

private:
    StringPool& pool_;
    std::string buf_;
    bool in_si_ = false;
    bool collecting_ = false;
    int phonetic_ = 0;
};

}  // namespace

void parse_part(ZipArchive& zip, const std::string& part, XmlHandler& handler, const std::string& context) {
    std::unique_ptr<FastXmlStream> fast;
    std::unique_ptr<XmlStream> general;
    try {
        zip.read(part, [&](const char* p, std::size_t n) {
            // The first chunk decides the tokenizer for the whole part; the callback returns false
            // once the handler sets done.
            if (!fast && !general) {
                if (fast_xml_suits(p, n)) fast = std::make_unique<FastXmlStream>(handler, part);
                else general = std::make_unique<XmlStream>(handler, part);
            }
            if (fast) fast->feed(p, n);
            else general->feed(p, n);
            return !handler.done;
        });
        if (fast) fast->finish();
        else if (general) general->finish();
        else throw std::runtime_error(part + ": the part is empty");
    } catch (const ReadError&) {
        throw;
    } catch (const std::runtime_error& e) {
        throw ReadError(zip.path(), context + e.what());
    }
}

PackageInfo read_package_info(ZipArchive& zip) {
    std::string workbook_part = "xl/workbook.xml";
    RelsHandler root = read_rels(zip, "");
    for (const auto& rel : root.in_order)
        if (ends_with(rel.type, "/officeDocument") && zip.contains(rel.target)) workbook_part = rel.target;
    if (!zip.contains(workbook_part)) throw ReadError(zip.path(), "the package has no workbook part");

    WorkbookHandler wb;
    parse_part(zip, workbook_part, wb);
    RelsHandler rels = read_rels(zip, workbook_part);

    PackageInfo info;
    info.date1904 = wb.date1904;
    for (const auto& rel : rels.in_order) {
        if (ends_with(rel.type, "/sharedStrings") && info.shared_strings_part.empty()) info.shared_strings_part = rel.target;
        if (ends_with(rel.type, "/styles") && info.styles_part.empty()) info.styles_part = rel.target;
    }
    for (const auto& s : wb.sheets) {
        auto it = rels.by_id.find(s.rel_id);
        if (it == rels.by_id.end()) continue;  // a sheet entry without a part
        const Relationship& rel = it->second;
        // Chart sheets and dialog sheets hold no cells.
        if (ends_with(rel.type, "/chartsheet") || ends_with(rel.type, "/dialogsheet")) continue;
        if (!zip.contains(rel.target)) continue;
        info.sheets.push_back({s.name, rel.target});
    }
    return info;
}

std::vector<std::string_view> read_shared_strings(ZipArchive& zip, const std::string& part, StringPool& pool) {
    SharedStringsHandler h(pool);
    // An empty or absent part yields no strings, so any shared-string cell of a sheet then fails
    // as out of range.
    if (!part.empty() && zip.contains(part)) parse_part(zip, part, h);
    return std::move(h.items);
}

}  // namespace dodedir::io::xlsx
