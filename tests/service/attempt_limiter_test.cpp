/*
 * These tests cover AttemptLimiter's per-address failure window. record_failure adds a timestamped
 * failure, and clear forgets an address. blocked_for gives the remaining block time, or a falsy
 * value when free. Once the count within the window reaches the limit, the block lasts until the
 * oldest counted failure is one window old.
 */
#include "dodedir/service/attempt_limiter.h"

#include <gtest/gtest.h>

namespace dodedir::service {
namespace {

using std::chrono::minutes;
using std::chrono::seconds;

// T0 is a fixed time point, so every offset in the tests is exact.
const TimePoint T0{std::chrono::hours(1000)};

TEST(AttemptLimiter, BlocksAfterTheFifthFailureUntilTheOldestLeavesTheWindow) {
    AttemptLimiter limiter(5, minutes(15));
    for (int i = 0; i < 4; ++i) {
        limiter.record_failure("a@x", T0 + minutes(i));
        EXPECT_FALSE(limiter.blocked_for("a@x", T0 + minutes(i))) << i;
    }
    limiter.record_failure("a@x", T0 + minutes(4));
    // With the fifth failure at T0+4min, the oldest one (at T0) leaves at T0+15min, which leaves
    // 11 minutes.
    EXPECT_EQ(limiter.blocked_for("a@x", T0 + minutes(4)), seconds(11 * 60));
    EXPECT_EQ(limiter.blocked_for("a@x", T0 + minutes(14) + seconds(59)), seconds(1));
    EXPECT_FALSE(limiter.blocked_for("a@x", T0 + minutes(15)));
    // One more failure inside the window fills it again.
    limiter.record_failure("a@x", T0 + minutes(15));
    // The window now holds failures at minutes 1, 2, 3, 4 and 15. The minute-1 failure leaves at
    // minute 16, which gives 60 seconds.
    EXPECT_EQ(limiter.blocked_for("a@x", T0 + minutes(15)), seconds(60));
}

TEST(AttemptLimiter, KeepsAddressesApartAndForgetsOnClear) {
    AttemptLimiter limiter(2, minutes(15));
    limiter.record_failure("a@x", T0);
    limiter.record_failure("a@x", T0);
    EXPECT_TRUE(limiter.blocked_for("a@x", T0));
    EXPECT_FALSE(limiter.blocked_for("b@x", T0));
    limiter.clear("a@x");
    EXPECT_FALSE(limiter.blocked_for("a@x", T0));
}

TEST(AttemptLimiter, FailuresSpreadWiderThanTheWindowNeverBlock) {
    AttemptLimiter limiter(3, minutes(15));
    for (int i = 0; i < 10; ++i) {
        // Failures come 8 minutes apart, so any 15-minute window holds at most two, below the
        // limit of three.
        limiter.record_failure("a@x", T0 + minutes(8 * i));
        EXPECT_FALSE(limiter.blocked_for("a@x", T0 + minutes(8 * i))) << i;
    }
}

}  // namespace
}  // namespace dodedir::service
