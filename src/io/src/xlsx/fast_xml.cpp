/*
 * Reads UTF-8 XML as a stream and reports each element start, end and text run to an XmlHandler.
 * feed appends bytes to a buffer, first dropping the bytes already scanned. It skips a UTF-8
 * byte-order mark once, then scans as far as complete markup allows. finish scans the remainder
 * with final set, so unfinished markup becomes an error, and checks that an element was found and
 * closed. Text and attribute values are decoded in place, and names and values are NUL-terminated
 * inside the buffer. The pointers handed to the handler therefore point into the buffer, which a
 * later feed can move. Comments and processing instructions are skipped, a DOCTYPE is rejected,
 * and scanning halts once the handler sets done.
 */
#include "xlsx/fast_xml.h"

#include <cstring>
#include <stdexcept>

#include "xlsx/xml_text.h"

namespace dodedir::io::xlsx {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool starts_with(const char* p, const char* end, const char* lit) {
    std::size_t n = std::strlen(lit);
    return static_cast<std::size_t>(end - p) >= n && std::memcmp(p, lit, n) == 0;
}

// memchr finds each candidate first byte and memcmp checks the rest; it returns null when the
// literal cannot fit before end.
const char* find(const char* p, const char* end, const char* lit) {
    std::size_t n = std::strlen(lit);
    while (p < end) {
        const char* hit = static_cast<const char*>(std::memchr(p, lit[0], static_cast<std::size_t>(end - p)));
        if (!hit || static_cast<std::size_t>(end - hit) < n) return nullptr;
        if (std::memcmp(hit, lit, n) == 0) return hit;
        p = hit + 1;
    }
    return nullptr;
}

}  // namespace

// Says whether this reader can take the document: true when there is no XML declaration or it
// names UTF-8. It returns false for input that does not start with '<' after an optional
// byte-order mark, a declaration without "?>", or a missing quote. Example: encoding="UTF-8"
// lowers to "utf-8" and passes; "windows-1252" does not.
bool fast_xml_suits(const char* head, std::size_t len) {
    const char* p = head;
    const char* end = head + len;
    if (starts_with(p, end, "\xEF\xBB\xBF")) p += 3;
    while (p < end && is_space(*p)) ++p;
    if (p == end || *p != '<') return false;  // UTF-16 and the like
    // With no XML declaration the document is read as UTF-8, the XML default.
    if (!starts_with(p, end, "<?xml")) return true;
    const char* decl_end = find(p, end, "?>");
    if (!decl_end) return false;
    // The search stops at "?>", so "encoding" elsewhere in the document is not seen.
    const char* enc = find(p, decl_end, "encoding");
    if (!enc) return true;
    enc += 8;
    while (enc < decl_end && (is_space(*enc) || *enc == '=')) ++enc;
    if (enc >= decl_end || (*enc != '"' && *enc != '\'')) return false;
    char quote = *enc++;
    const char* close = static_cast<const char*>(std::memchr(enc, quote, static_cast<std::size_t>(decl_end - enc)));
    if (!close) return false;
    std::string name(enc, close);
    for (auto& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return name == "utf-8" || name == "utf8";
}

FastXmlStream::FastXmlStream(XmlHandler& handler, std::string part) : handler_(handler), part_(std::move(part)) {
    attrs_.reserve(16);
}

void FastXmlStream::fail(const std::string& what) const {
    throw std::runtime_error(part_ + ": malformed XML (" + what + ")");
}

// Decodes references and line ends in place and returns the new end of the text. The output never
// grows: "&amp;" takes 5 bytes and gives 1, and a numeric reference is at least as long as its
// UTF-8 form, e.g. "&#65536;" is 8 bytes for 4.
char* FastXmlStream::decode(char* b, char* e) const {
    char* amp = static_cast<char*>(std::memchr(b, '&', static_cast<std::size_t>(e - b)));
    char* cr = static_cast<char*>(std::memchr(b, '\r', static_cast<std::size_t>(e - b)));
    if (!amp && !cr) return e;
    // Bytes before the first '&' or '\r' need no change, so rewriting starts there.
    char* out = amp && cr ? std::min(amp, cr) : (amp ? amp : cr);
    char* in = out;
    std::string utf8;
    while (in < e) {
        char c = *in;
        // "\r\n" and a lone "\r" both become one "\n".
        if (c == '\r') {  // line ends read as a single line feed
            *out++ = '\n';
            ++in;
            if (in < e && *in == '\n') ++in;
            continue;
        }
        if (c != '&') {
            *out++ = *in++;
            continue;
        }
        char* semi = static_cast<char*>(std::memchr(in, ';', static_cast<std::size_t>(e - in)));
        // A ';' more than 12 bytes away, or none at all, is reported as a bad reference.
        if (!semi || semi - in > 12) fail("bad reference");
        std::string_view ref(in + 1, static_cast<std::size_t>(semi - in - 1));
        char ch = 0;
        if (ref == "amp") ch = '&';
        else if (ref == "lt") ch = '<';
        else if (ref == "gt") ch = '>';
        else if (ref == "quot") ch = '"';
        else if (ref == "apos") ch = '\'';
        if (ch) {
            *out++ = ch;
        } else if (!ref.empty() && ref[0] == '#') {
            std::uint32_t cp = 0;
            // Only a lowercase 'x' marks a hex reference.
            bool hex = ref.size() > 1 && ref[1] == 'x';
            std::size_t i = hex ? 2 : 1;
            if (i >= ref.size()) fail("bad character reference");
            for (; i < ref.size(); ++i) {
                char d = ref[i];
                int v = d >= '0' && d <= '9' ? d - '0'
                        : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                        : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                      : -1;
                if (v < 0) fail("bad character reference");
                cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
                // The check after each digit keeps cp within range, so it cannot overflow however
                // many digits follow.
                if (cp > 0x10FFFF) fail("bad character reference");
            }
            // Code point 0 and UTF-16 surrogate values are rejected.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) fail("bad character reference");
            utf8.clear();
            append_utf8(utf8, cp);
            std::memcpy(out, utf8.data(), utf8.size());
            out += utf8.size();
        } else {
            fail("undefined entity &" + std::string(ref) + ";");
        }
        in = semi + 1;
    }
    return out;
}

// b and e bound the text between '<' and '>'. The last parameter is not used.
bool FastXmlStream::start_tag(char* b, char* e, bool) {
    bool empty = false;
    // A trailing '/' marks an empty element, which gets start and end calls at once.
    if (e > b && e[-1] == '/') {
        empty = true;
        --e;
    }
    char* p = b;
    while (p < e && !is_space(*p)) ++p;
    if (p == b) fail("element without a name");
    char* name_end = p;
    attrs_.clear();
    while (true) {
        while (p < e && is_space(*p)) ++p;
        if (p >= e) break;
        char* an = p;
        while (p < e && *p != '=' && !is_space(*p)) ++p;
        char* an_end = p;
        while (p < e && is_space(*p)) ++p;
        if (p >= e || *p != '=' || an_end == an) fail("bad attribute");
        ++p;
        while (p < e && is_space(*p)) ++p;
        if (p >= e || (*p != '"' && *p != '\'')) fail("bad attribute value");
        char quote = *p++;
        char* close = static_cast<char*>(std::memchr(p, quote, static_cast<std::size_t>(e - p)));
        if (!close) fail("bad attribute value");
        // The value is decoded in place before the name and value are NUL-terminated, so both end
        // inside the buffer.
        char* value_end = decode(p, close);
        *an_end = '\0';
        *value_end = '\0';
        attrs_.push_back(an);
        attrs_.push_back(p);
        p = close + 1;
    }
    *name_end = '\0';
    // The handler gets alternating name and value pointers ended by a null pointer.
    attrs_.push_back(nullptr);
    // An element that opens with nothing open is a root; a second one is rejected.
    if (open_.empty()) {
        if (root_seen_) fail("content after the root element");
        root_seen_ = true;
    }
    // The handler gets local_name of the tag, while open_ keeps the full name for end_tag to
    // compare.
    std::string_view local = local_name(std::string_view(b, static_cast<std::size_t>(name_end - b)));
    handler_.start(local, attrs_.data());
    if (empty) {
        handler_.end(local);
    } else {
        open_.emplace_back(b, static_cast<std::size_t>(name_end - b));
    }
    return true;
}

// Whitespace before '>' is allowed. Otherwise the name must match the innermost open element
// exactly.
void FastXmlStream::end_tag(char* b, char* e) {
    while (e > b && is_space(e[-1])) --e;
    if (open_.empty() || open_.back().size() != static_cast<std::size_t>(e - b) ||
        std::memcmp(open_.back().data(), b, static_cast<std::size_t>(e - b)) != 0)
        fail("mismatched end tag");
    *e = '\0';
    open_.pop_back();
    handler_.end(local_name(std::string_view(b, static_cast<std::size_t>(e - b))));
}

// Works through the buffer from pos_, moving pos_ past each item it handles. When not final, an
// item cut off by the end of the buffer stops the scan, and it is read again once more bytes
// arrive.
void FastXmlStream::scan(bool final) {
    char* base = buf_.data();
    char* end = base + buf_.size();
    while (pos_ < buf_.size() && !stopped_ && !handler_.done) {
        char* p = base + pos_;
        if (*p != '<') {
            char* lt = static_cast<char*>(std::memchr(p, '<', static_cast<std::size_t>(end - p)));
            char* e = lt ? lt : end;
            if (!lt && !final) {
                // Keep back what may be an unfinished reference or line end.
                char* amp = static_cast<char*>(std::memchr(p, '&', static_cast<std::size_t>(e - p)));
                if (amp) e = amp;
                if (e > p && e[-1] == '\r') --e;
                if (e == p) break;
            }
            // Outside the root only whitespace may appear; it is not passed to the handler.
            if (open_.empty()) {
                for (char* q = p; q < e; ++q)
                    if (!is_space(*q)) fail("text outside the root element");
            } else {
                char* de = decode(p, e);
                if (de > p) handler_.text(p, static_cast<std::size_t>(de - p));
            }
            pos_ = static_cast<std::size_t>(e - base);
            continue;
        }
        // Two bytes are needed to tell an end tag, processing instruction or declaration from a
        // start tag.
        if (end - p < 2) {
            if (final) fail("unfinished tag");
            break;
        }
        char c = p[1];
        if (c == '/') {
            char* gt = static_cast<char*>(std::memchr(p, '>', static_cast<std::size_t>(end - p)));
            if (!gt) {
                if (final) fail("unfinished end tag");
                break;
            }
            end_tag(p + 2, gt);
            pos_ = static_cast<std::size_t>(gt + 1 - base);
        } else if (c == '?') {
            const char* q = find(p + 2, end, "?>");
            if (!q) {
                if (final) fail("unfinished processing instruction");
                break;
            }
            pos_ = static_cast<std::size_t>(q + 2 - base);
        } else if (c == '!') {
            // "<![CDATA[" is 9 bytes, so shorter input waits before it is classified.
            if (end - p < 9 && !final) break;
            if (starts_with(p, end, "<!--")) {
                const char* q = find(p + 4, end, "-->");
                if (!q) {
                    if (final) fail("unfinished comment");
                    break;
                }
                pos_ = static_cast<std::size_t>(q + 3 - base);
            } else if (starts_with(p, end, "<![CDATA[")) {
                const char* q = find(p + 9, end, "]]>");
                if (!q) {
                    if (final) fail("unfinished CDATA section");
                    break;
                }
                if (open_.empty()) fail("CDATA outside the root element");
                // CDATA text reaches the handler as it stands, without reference or line-end
                // decoding.
                if (q > p + 9) handler_.text(p + 9, static_cast<std::size_t>(q - (p + 9)));
                pos_ = static_cast<std::size_t>(q + 3 - base);
            } else if (starts_with(p, end, "<!DOCTYPE")) {
                throw std::runtime_error(part_ + ": a document type declaration (DTD) is not allowed");
            } else {
                fail("unknown markup declaration");
            }
        } else {
            // A start tag ends at the first '>' outside quotes.
            char* q = p + 1;
            char quote = 0;
            while (q < end) {
                char ch = *q;
                if (quote) {
                    if (ch == quote) quote = 0;
                } else if (ch == '"' || ch == '\'') {
                    quote = ch;
                } else if (ch == '>') {
                    break;
                } else if (ch == '<') {
                    fail("'<' inside a tag");
                }
                ++q;
            }
            if (q >= end) {
                if (final) fail("unfinished start tag");
                break;
            }
            pos_ = static_cast<std::size_t>(q + 1 - base);
            start_tag(p + 1, q, final);
        }
    }
}

// The bytes already scanned are erased before appending, so the buffer holds only unscanned input.
void FastXmlStream::feed(const char* data, std::size_t len) {
    if (stopped_ || handler_.done) return;
    if (pos_ > 0) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    buf_.append(data, len);
    if (!bom_checked_) {
        // The byte-order mark check waits until 3 bytes have arrived.
        if (buf_.size() < 3) return;  // too short to tell whether a byte-order mark starts it
        bom_checked_ = true;
        if (buf_.compare(0, 3, "\xEF\xBB\xBF") == 0) pos_ = 3;
    }
    scan(false);
}

void FastXmlStream::finish() {
    if (stopped_ || handler_.done) return;
    // A document shorter than 3 bytes never had its byte-order mark checked, so the check is
    // marked done before the final scan.
    bom_checked_ = true;
    scan(true);
    if (stopped_ || handler_.done) return;
    // Once the scan ends cleanly, any element still open or a missing root is an error.
    if (!open_.empty()) fail("element <" + open_.back() + "> is not closed");
    if (!root_seen_) fail("no element found");
}

}  // namespace dodedir::io::xlsx
