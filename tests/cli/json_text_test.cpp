// JSON cells as `dodedir load --json` writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dodedir/cli/json_text.h"

using namespace dodedir;
using namespace dodedir::cli;

// 9007199254740993 has no exact double, yet the integer prints unchanged. Whole reals keep ".0",
// and 1e16 and 1e-05 switch to exponent form. NaN, the infinities, dates, times and datetimes
// become one-key objects, because JSON has no literal for them. Microseconds are printed as six
// digits only when nonzero.
TEST(JsonText, CellsFollowTheDocumentedEncoding) {
    struct Case {
        CellValue value;
        std::string json;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {CellValue::missing(), "null"},
        {CellValue::text("plain"), "\"plain\""},
        {CellValue::text(""), "\"\""},
        {CellValue::integer(-42), "-42"},
        {CellValue::integer(9007199254740993), "9007199254740993"},
        {CellValue::real(100.0), "100.0"},
        {CellValue::real(0.1), "0.1"},
        {CellValue::real(1e16), "1e+16"},
        {CellValue::real(0.00001), "1e-05"},
        {CellValue::real(std::nan("")), "{\"real\": \"nan\"}"},
        {CellValue::real(inf), "{\"real\": \"inf\"}"},
        {CellValue::real(-inf), "{\"real\": \"-inf\"}"},
        {CellValue::boolean(true), "true"},
        {CellValue::boolean(false), "false"},
        {CellValue::datetime({2024, 5, 31, 14, 30, 0, 0}), "{\"datetime\": \"2024-05-31 14:30:00\"}"},
        {CellValue::datetime({2024, 5, 31, 14, 30, 0, 250000}), "{\"datetime\": \"2024-05-31 14:30:00.250000\"}"},
        {CellValue::date(2023, 1, 2), "{\"date\": \"2023-01-02\"}"},
        {CellValue::time(9, 5, 7), "{\"time\": \"09:05:07\"}"},
    };
    for (const auto& c : cases) {
        std::string out;
        append_json_cell(out, c.value);
        EXPECT_EQ(out, c.json);
    }
}

TEST(JsonText, StringsAreEscapedAndKeptValid) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"a\nb\r\tc", "\"a\\nb\\r\\tc\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
        {"\x1f", "\"\\u001f\""},
        {"名称", "\"名称\""},
        {"caf\xE9!", "\"caf\xEF\xBF\xBD!\""},
        {"\xE5\x90", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& [in, want] : cases) {
        std::string out;
        append_json_string(out, in);
        // PrintToString shows the raw input bytes when a case fails.
        EXPECT_EQ(out, want) << ::testing::PrintToString(in);
    }
}
