/*
 * Checks suggest_mapping, which takes a JSON array of header lists and answers a JSON object from
 * each non-empty header spelling to a suggested name. Spellings that differ only in case, spaces,
 * underscores or trimmed edges are joined under one name. Headers split on '|' are compared level
 * by level. The answer is the same whatever the order of the lists, and anything but an array of
 * arrays of strings is refused.
 */
#include "dodedir/service/mapping_suggestion.h"

#include <gtest/gtest.h>

namespace dodedir::service {
namespace {

using nlohmann::json;

TEST(MappingSuggestion, JoinsSpellingsOfOneColumnUnderTheCommonestOne) {
    // "Qty" occurs twice and "QTY" once, so "Qty" names the group; the empty header gets no entry.
    const json prompt = json::parse(R"([["Qty", "Unit Price", ""], ["QTY", "unit_price"], ["Qty", "Name"]])");
    const auto answer = suggest_mapping(prompt);
    const json expected = json::parse(R"({"Qty": "Qty", "Unit Price": "Unit Price", "QTY": "Qty",
                                          "unit_price": "Unit Price", "Name": "Name"})");
    EXPECT_EQ(json(answer), expected);
    // first-seen order of the keys
    std::vector<std::string> keys;
    for (const auto& [key, value] : answer.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Qty", "Unit Price", "QTY", "unit_price", "Name"}));
}

TEST(MappingSuggestion, KeepsLevelCountsAndTrimsEachLevel) {
    // " Sales | Q1" and "sales|q1 " each occur once, so they tie. After trimming each level,
    // "Sales|Q1" sorts before "sales|q1" because 'S' comes before 's'.
    const json prompt = json::parse(R"([[" Sales | Q1", "Sales", "Sales|", "-", "/"], ["sales|q1 "]])");
    const auto answer = suggest_mapping(prompt);
    // Two spellings once each: the smaller text wins the tie.
    EXPECT_EQ(answer.at(" Sales | Q1"), "Sales|Q1");
    EXPECT_EQ(answer.at("sales|q1 "), "Sales|Q1");
    EXPECT_EQ(answer.at("Sales"), "Sales");           // a single level is another column
    EXPECT_FALSE(answer.contains("Sales|"));          // an empty level gets no suggestion
    EXPECT_EQ(answer.at("-"), "-");                   // punctuation-only headers stay apart
    EXPECT_EQ(answer.at("/"), "/");
}

TEST(MappingSuggestion, ResultDoesNotDependOnTheOrderOfLists) {
    const json a = json::parse(R"([["total", "Name"], ["Total"], ["Total", "name"]])");
    const json b = json::parse(R"([["Total", "name"], ["Total"], ["total", "Name"]])");
    // b lists a's entries in reverse order; in both, "Total" occurs twice and "total" once.
    EXPECT_EQ(json(suggest_mapping(a)), json(suggest_mapping(b)));
    EXPECT_EQ(suggest_mapping(a).at("total"), "Total");
}

TEST(MappingSuggestion, RefusesPromptsThatAreNotListsOfTexts) {
    // A bare string, a list of numbers, a list holding a non-text entry and an object all throw
    // invalid_argument.
    for (const char* text : {R"("hello")", R"([1])", R"([["a", 2]])", R"({"a": []})"}) {
        EXPECT_THROW(suggest_mapping(json::parse(text)), std::invalid_argument) << text;
    }
    // An empty prompt is accepted and gives an empty mapping.
    EXPECT_TRUE(suggest_mapping(json::array()).empty());
}

}  // namespace
}  // namespace dodedir::service
