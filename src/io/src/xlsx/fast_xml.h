#pragma once
// A small XML tokenizer for the hot path of reading worksheets: UTF-8 only, no
// DTD (a document type declaration is refused, so no entity but the five
// predefined ones and character references exists), element nesting checked.
// It drives the same XmlHandler as XmlStream, several times faster than expat.
#include <cstddef>
#include <string>
#include <vector>

#include "xlsx/xml_stream.h"

namespace dodedir::io::xlsx {

// Whether a document starting with these bytes suits the fast tokenizer: UTF-8
// (with or without byte-order mark) and no other declared encoding.
bool fast_xml_suits(const char* head, std::size_t len);

class FastXmlStream {
public:
    FastXmlStream(XmlHandler& handler, std::string part);

    // Same contract as XmlStream: std::runtime_error naming the part on bad XML.
    void feed(const char* data, std::size_t len);
    void finish();
    void stop() { stopped_ = true; }
    bool stopped() const { return stopped_; }

private:
    // Handles complete tokens of buf_ from pos_; returns when the rest is incomplete.
    void scan(bool final);
    [[noreturn]] void fail(const std::string& what) const;
    // Decodes entity and character references of [b, e) in place; returns the new end.
    char* decode(char* b, char* e) const;
    bool start_tag(char* b, char* e, bool final);
    void end_tag(char* b, char* e);

    XmlHandler& handler_;
    std::string part_;
    std::string buf_;
    std::size_t pos_ = 0;
    std::vector<std::string> open_;  // names of the open elements
    std::vector<const char*> attrs_;
    bool root_seen_ = false;
    bool bom_checked_ = false;
    bool stopped_ = false;
};

}  // namespace dodedir::io::xlsx
