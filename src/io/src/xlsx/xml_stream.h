#pragma once
// A streaming XML parser over expat that refuses document type declarations and
// entity declarations, so no part can expand entities or reach outside files.
// Element names are handed over without their namespace prefix.
#include <cstddef>
#include <string>
#include <string_view>

namespace dodedir::io::xlsx {

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // attrs: name, value, name, value, ..., nullptr (names keep their prefixes).
    virtual void start(std::string_view name, const char** attrs) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(const char* data, std::size_t len) = 0;

    // Set by the handler when it has seen all it needs: the parse stops quietly.
    bool done = false;
};

// The part of a qualified name after its prefix.
inline std::string_view local_name(std::string_view n) {
    auto colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}
inline std::string_view local_name(const char* qname) { return local_name(std::string_view(qname)); }

// The value of an attribute by its local name, or nullptr.
const char* find_attr(const char** attrs, std::string_view local);
// Same, but only an attribute written with a namespace prefix ("r:id").
const char* find_prefixed_attr(const char** attrs, std::string_view local);

class XmlStream {
public:
    // part names the document in error messages.
    XmlStream(XmlHandler& handler, std::string part);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // Feeds the next chunk; throws std::runtime_error with the part, line and
    // problem when the XML is malformed or declares a DTD or entities. An
    // exception thrown by the handler passes through unchanged.
    void feed(const char* data, std::size_t len);
    void finish();

    struct Impl;  // the expat parser and what its callbacks report

private:
    void check(int status);

    Impl* impl_;
    std::string part_;
};

}  // namespace dodedir::io::xlsx
