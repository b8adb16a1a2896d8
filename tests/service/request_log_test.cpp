/*
 * Checks RequestLog. loggable_path masks the state after /api/social_code/<provider>/ and turns
 * control characters into '?'. write puts one line per request on the given stream: method, path,
 * status and elapsed time.
 */
#include "dodedir/service/request_log.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dodedir::service {
namespace {

TEST(RequestLog, MasksSocialStatesAndControlCharacters) {
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/api/client_login", "/api/client_login"},
        {"/api/social_code/google/0123abcd", "/api/social_code/google/***"},
        {"/api/social_code/google", "/api/social_code/google"},
        {"/a\nb\x7f", "/a?b?"},
    };
    // Both the newline and the 0x7f byte become '?'.
    for (const auto& c : cases) EXPECT_EQ(RequestLog::loggable_path(c.path), c.shown) << c.path;
}

TEST(RequestLog, WritesOneLinePerRequest) {
    std::ostringstream out;
    RequestLog log(out);
    log.begin();
    log.write("POST", "/api/stats", 200);
    log.write("GET", "/x", 404);  // without begin(): no time measured
    // The 20 characters are "POST", the path and the status, each followed by a space; the
    // measured time comes after them.
    EXPECT_EQ(out.str().substr(0, 20), "POST /api/stats 200 ");
    // Without begin() the elapsed time is reported as "0ms".
    EXPECT_NE(out.str().find("\nGET /x 404 0ms\n"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace dodedir::service
