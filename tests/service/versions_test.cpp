#include "dodedir/service/versions.h"

#include <gtest/gtest.h>

namespace dodedir::service {
namespace {

TEST(Versions, ParseRejectsAnythingButDottedNumbers) {
    EXPECT_EQ(parse_version("1.5.10"), (std::vector<long>{1, 5, 10}));
    EXPECT_EQ(parse_version("7"), (std::vector<long>{7}));
    for (const char* bad : {"", ".", "1.", ".1", "1..2", "1.a", "v1.2", "1.2 ", "-1.2", "1.+2"}) {
        EXPECT_FALSE(parse_version(bad)) << bad;
    }
}

TEST(Versions, BelowComparesNumbersPartByPart) {
    struct Case {
        const char* client;
        const char* minimum;
        bool below;
    };
    const Case cases[] = {
        {"1.5.2", "1.5.10", true},   // numbers, not text
        {"1.5.10", "1.5.2", false},
        {"1.5", "1.5.0", true},      // a proper prefix is the smaller
        {"1.5.0", "1.5", false},
        {"1.5.2", "1.5.2", false},
        {"2.0", "10.0", true},
        {"anything", "", false},     // no minimum: every client is accepted
        {"", "1.0", true},           // an unreadable client version is too low
        {"1.x", "1.0", true},
    };
    for (const auto& c : cases) EXPECT_EQ(version_below(c.client, c.minimum), c.below) << c.client << " vs " << c.minimum;
}

}  // namespace
}  // namespace dodedir::service
