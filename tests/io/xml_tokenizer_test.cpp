// The fast worksheet tokenizer against expat: the same events for the same
// documents, however the bytes are cut into chunks, and the same refusals.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "xlsx/fast_xml.h"
#include "xlsx/xml_stream.h"

namespace dodedir::io::xlsx {
namespace {

// Recorder turns handler callbacks into one comparable string. Text is buffered in pending_ and
// written as one {…} group only at the next start tag, end tag or explicit flush. Text that
// chunking splits across several callbacks therefore records the same as text delivered in one
// call.
class Recorder : public XmlHandler {
public:
    std::string events;
    void start(std::string_view name, const char** attrs) override {
        flush();
        events += "<" + std::string(name);
        // attrs holds name/value pairs ended by a null name, so the loop steps by two. For
        // example, {"r", "A1", nullptr} appends " r=[A1]".
        for (; *attrs; attrs += 2) events += " " + std::string(attrs[0]) + "=[" + attrs[1] + "]";
        events += ">";
    }
    void end(std::string_view name) override {
        flush();
        events += "</" + std::string(name) + ">";
    }
    void text(const char* s, std::size_t n) override { pending_.append(s, n); }
    // run calls this again after finish, so trailing text such as whitespace after the root's end
    // tag is recorded too.
    void flush() {
        if (!pending_.empty()) events += "{" + pending_ + "}";
        pending_.clear();
    }

private:
    std::string pending_;
};

// The document is fed in slices of chunk bytes, and the last slice may be shorter: 10 bytes with
// chunk 3 gives 3, 3, 3, 1. finish must come after the last feed.
template <class Stream>
std::string run(const std::string& doc, std::size_t chunk) {
    Recorder r;
    Stream s(r, "part.xml");
    for (std::size_t i = 0; i < doc.size(); i += chunk) s.feed(doc.data() + i, std::min(chunk, doc.size() - i));
    s.finish();
    r.flush();
    return r.events;
}

TEST(FastXml, SameEventsAsExpatAtEveryChunkSize) {
    // These cover the declaration, prefixed names, single-quoted attributes, a BOM, comments
    // holding tags, spaces around '=', entity and character references, CDATA, CR and CRLF line
    // ends, multibyte UTF-8, a processing instruction and whitespace-only text.
    const std::string docs[] = {
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "\n<x:worksheet xmlns:x=\"urn:x\"><x:sheetData><x:row r=\"1\" spans='1:2'><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c>"
        "<x:c r=\"B1\"/></x:row></x:sheetData></x:worksheet>",
        "\xEF\xBB\xBF<a><!-- a comment with <tags> --><b k = \"v&amp;w&#65;&#x42;&lt;\">x&gt;y&quot;&apos;</b></a>",
        "<a><![CDATA[raw <b> & text]]><b/>\r\nline\rend\r</a>",
        "<a>\xe4\xb8\xad\xe6\x96\x87 &#x1F600; &#20013;</a>",
        "<a><?pi data?><b>  </b>\n</a>\n\n",
    };
    for (const auto& doc : docs) {
        // The expat stream fed the whole document at once is the reference output.
        std::string expected = run<XmlStream>(doc, doc.size());
        // Without this, two empty recordings would compare equal and pass trivially.
        ASSERT_FALSE(expected.empty());
        // Small chunks cut through tags, references, multibyte sequences and CRLF pairs.
        // doc.size() feeds the document in one piece.
        for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(7), doc.size()})
            EXPECT_EQ(run<FastXmlStream>(doc, chunk), expected) << "chunk " << chunk << " of " << doc;
    }
}

TEST(FastXml, RefusesWhatExpatRefuses) {
    // The cases are: an entity declared in a DTD, an external DTD, an undefined entity, misnested
    // tags, unclosed tags, an empty document, two roots, an unquoted attribute value, a reference
    // to character zero, and text before the root.
    const char* docs[] = {
        "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
        "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
        "<a>&undefined;</a>",
        "<a><b></a></b>",
        "<a><b>",
        "",
        "<a/><b/>",
        "<a x=1/>",
        "<a>&#0;</a>",
        "text<a/>",
    };
    for (const char* doc : docs) {
        // Both streams must throw std::runtime_error for each case, here with 3-byte chunks.
        EXPECT_THROW(run<XmlStream>(doc, 3), std::runtime_error) << doc;
        EXPECT_THROW(run<FastXmlStream>(doc, 3), std::runtime_error) << doc;
    }
}

TEST(FastXml, OnlyUtf8DocumentsSuit) {
    // UTF-8 is accepted whether declared in either spelling, left undeclared, or marked by a BOM.
    // Another declared encoding or a UTF-16 BOM is refused. The explicit length 10 keeps the
    // embedded NUL bytes.
    const std::pair<std::string, bool> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", true},
        {"<?xml version='1.0' encoding='utf8'?><a/>", true},
        {"<?xml version=\"1.0\"?><a/>", true},
        {"\xEF\xBB\xBF<a/>", true},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", false},
        {std::string("\xFF\xFE<\0a\0/\0>\0", 10), false},
    };
    for (const auto& [head, suits] : cases) EXPECT_EQ(fast_xml_suits(head.data(), head.size()), suits) << head;
}

}  // namespace
}  // namespace dodedir::io::xlsx
