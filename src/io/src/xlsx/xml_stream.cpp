/*
 * Wraps an expat parser so that fed chunks reach an XmlHandler as start, end and text callbacks,
 * with element names stripped of their prefix. Each callback catches whatever the handler throws,
 * stores it in the shared Impl and stops the parser, so no exception crosses expat's C frames;
 * check rethrows it once XML_Parse returns. A document type or entity declaration is recorded as a
 * refusal and stops the parse the same way, and a handler that sets done stops it quietly. Call
 * feed for each chunk, then finish once.
 */
#include "xlsx/xml_stream.h"

#include <expat.h>

#include <exception>
#include <limits>
#include <stdexcept>

namespace dodedir::io::xlsx {

// Callbacks write error and refused, and check reads them after each parse call, giving error
// precedence.
struct XmlStream::Impl {
    XML_Parser parser = nullptr;
    XmlHandler* handler = nullptr;
    std::exception_ptr error;
    std::string refused;  // why the document was refused, if it was
};

namespace {

// The stop is not resumable, so XML_Parse returns an error status; check looks at error, refused
// and done before it treats that status as malformed XML.
void halt(XmlStream::Impl* impl) { XML_StopParser(impl->parser, XML_FALSE); }

void on_start(void* ud, const XML_Char* name, const XML_Char** attrs) {
    auto* impl = static_cast<XmlStream::Impl*>(ud);
    try {
        impl->handler->start(local_name(name), attrs);
        // Tested after every callback so the parse ends as soon as the handler has what it needs.
        if (impl->handler->done) halt(impl);
    } catch (...) {
        impl->error = std::current_exception();
        halt(impl);
    }
}

void on_end(void* ud, const XML_Char* name) {
    auto* impl = static_cast<XmlStream::Impl*>(ud);
    try {
        impl->handler->end(local_name(name));
        if (impl->handler->done) halt(impl);
    } catch (...) {
        impl->error = std::current_exception();
        halt(impl);
    }
}

void on_text(void* ud, const XML_Char* s, int len) {
    auto* impl = static_cast<XmlStream::Impl*>(ud);
    try {
        impl->handler->text(s, static_cast<std::size_t>(len));
        if (impl->handler->done) halt(impl);
    } catch (...) {
        impl->error = std::current_exception();
        halt(impl);
    }
}

void on_doctype(void* ud, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* impl = static_cast<XmlStream::Impl*>(ud);
    // This text becomes the message that check throws, prefixed with the part name.
    impl->refused = "a document type declaration (DTD) is not allowed";
    halt(impl);
}

void on_entity(void* ud, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
               const XML_Char*, const XML_Char*) {
    auto* impl = static_cast<XmlStream::Impl*>(ud);
    impl->refused = "entity declarations are not allowed";
    halt(impl);
}

}  // namespace

// attrs is expat's null-terminated name/value array. Matching ignores any prefix, so "r:id" and
// "id" both match "id", and the first match wins.
const char* find_attr(const char** attrs, std::string_view local) {
    for (; *attrs; attrs += 2)
        if (local_name(attrs[0]) == local) return attrs[1];
    return nullptr;
}

// An unprefixed "id" does not match here; the last colon separates the prefix from the name.
const char* find_prefixed_attr(const char** attrs, std::string_view local) {
    for (; *attrs; attrs += 2) {
        std::string_view n(attrs[0]);
        auto colon = n.rfind(':');
        if (colon != std::string_view::npos && n.substr(colon + 1) == local) return attrs[1];
    }
    return nullptr;
}

XmlStream::XmlStream(XmlHandler& handler, std::string part) : impl_(new Impl), part_(std::move(part)) {
    impl_->handler = &handler;
    impl_->parser = XML_ParserCreate("UTF-8");
    if (!impl_->parser) {
        // The destructor does not run when a constructor throws, so the Impl is freed here.
        delete impl_;
        throw std::bad_alloc();
    }
    // Every callback receives impl_ as its user data and recovers the same Impl from it.
    XML_SetUserData(impl_->parser, impl_);
    XML_SetElementHandler(impl_->parser, on_start, on_end);
    XML_SetCharacterDataHandler(impl_->parser, on_text);
    XML_SetStartDoctypeDeclHandler(impl_->parser, on_doctype);
    XML_SetEntityDeclHandler(impl_->parser, on_entity);
    // With parameter entity parsing disabled, no external subset is loaded.
    XML_SetParamEntityParsing(impl_->parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream() {
    XML_ParserFree(impl_->parser);
    delete impl_;
}

void XmlStream::check(int status) {
    if (impl_->error) std::rethrow_exception(impl_->error);
    if (!impl_->refused.empty()) throw std::runtime_error(part_ + ": " + impl_->refused);
    // Halting for done also makes XML_Parse report an error, so done must be tested before the
    // status.
    if (impl_->handler->done) return;
    if (status == XML_STATUS_ERROR) {
        throw std::runtime_error(part_ + ": malformed XML at line " +
                                 std::to_string(XML_GetCurrentLineNumber(impl_->parser)) + " (" +
                                 XML_ErrorString(XML_GetErrorCode(impl_->parser)) + ")");
    }
}

void XmlStream::feed(const char* data, std::size_t len) {
    // XML_Parse takes an int length, so large buffers are split into steps of half the int
    // maximum.
    constexpr std::size_t STEP = static_cast<std::size_t>(std::numeric_limits<int>::max() / 2);
    // Once done is set, the rest of the data is dropped without being parsed.
    while (len > 0 && !impl_->handler->done) {
        std::size_t n = len < STEP ? len : STEP;
        check(XML_Parse(impl_->parser, data, static_cast<int>(n), XML_FALSE));
        data += n;
        len -= n;
    }
}

void XmlStream::finish() {
    if (impl_->handler->done) return;
    // The final call, with isFinal set, is what reports a document left unclosed.
    check(XML_Parse(impl_->parser, nullptr, 0, XML_TRUE));
}

}  // namespace dodedir::io::xlsx
