// Row label rules: signature lines and unique suffixes.
#include <gtest/gtest.h>

#include <set>

#include "dodedir/horizontal/merge/labels.h"

using namespace dodedir;
using namespace dodedir::hmerge;

namespace {

TEST(FooterLabel, SignatureLinesInEitherLanguage) {
    // A label matches when it contains a "by" phrase ("prepared by", "approved by", "reviewed by")
    // in any case, or one of the Chinese signature terms. A bare "Prepared" or "Reviewed" does not
    // match, nor does an empty label.
    const std::pair<const char*, bool> cases[] = {
        {"Prepared by: J. Smith", true}, {"APPROVED BY", true}, {"reviewed by the board", true},
        {"制表人：王", true}, {"审核人", true}, {"单位负责人", true},
        {"Prepared", false}, {"Cash", false}, {"", false}, {"Reviewed", false},
    };
    for (const auto& [label, want] : cases) EXPECT_EQ(is_footer_label(label), want) << label;
}

TEST(UniqueSuffixList, SuffixesRepeatsAndNeverRepeatsAName) {
    using L = std::vector<std::string>;
    // Later copies get _2, _3 and so on, skipping any suffix already used in the list. In {"A",
    // "A", "A_2"}, the second A becomes "A_3" because "A_2" is taken. Empty names stay as they are
    // and may repeat.
    const std::pair<L, L> cases[] = {
        {{"Cash", "Cash", "Total"}, {"Cash", "Cash_2", "Total"}},
        {{"A", "A", "A"}, {"A", "A_2", "A_3"}},
        {{"A", "A_2", "A"}, {"A", "A_2", "A_3"}},
        {{"A", "A", "A_2"}, {"A", "A_3", "A_2"}},
        {{"", "", "B"}, {"", "", "B"}},
        {{"A_2", "A_2"}, {"A_2", "A_2_2"}},
        {{}, {}},
    };
    for (const auto& [in, want] : cases) {
        const L got = unique_suffix_list(in);
        EXPECT_EQ(got, want);
        std::set<std::string> distinct;
        for (const std::string& s : got) {
            // Empty names are exempt from the uniqueness check, matching the case where "" appears
            // twice.
            if (!s.empty()) {
                EXPECT_TRUE(distinct.insert(s).second) << s;
            }
        }
    }
}

TEST(RowLabelText, TrimsTheTextFormAndSkipsMissingCells) {
    // Trimming removes the no-break space as well as ordinary spaces. Integers print without
    // decimals, while a real keeps its ".0".
    EXPECT_EQ(row_label_text(CellValue::text("  Cash\u00a0")), "Cash");
    EXPECT_EQ(row_label_text(CellValue::integer(1001)), "1001");
    EXPECT_EQ(row_label_text(CellValue::real(2.0)), "2.0");
    EXPECT_EQ(row_label_text(CellValue::missing()), std::nullopt);
}

}  // namespace
