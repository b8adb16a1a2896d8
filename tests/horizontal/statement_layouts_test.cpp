// How the detection reads some common statement layouts. These pin what the
// rules give today, including readings a reader of the statement would not
// make (the comments say which), so that a change of the rules shows here.
#include <gtest/gtest.h>

#include <array>

#include "dodedir/horizontal/detection/pipeline.h"
#include "sheet_builder.h"

using namespace dodedir;
using namespace dodedir::detection;
using namespace dodedir::detection::testing;

namespace {

struct Layout {
    const char* name;
    Rows rows;
    std::vector<std::array<int, 4>> merges;  // r0, c0, r1, c1
    int header_row_end;
    int header_col_end;
    TopologyType topology;
};

TEST(StatementLayouts, HeaderAndLabelColumns) {
    const Layout layouts[] = {
        // A header over labels and one amount column: with fewer than six cells the transition
        // threshold drops to 0.3, every label row counts as header-like, and the header runs
        // down to the last row but one.
        {"two columns",
         {{"Item", "Amount"}, {"Cash", 10}, {"Debt", 20}, {"Tax", 5}, {"Total", 35}},
         {}, 4, 1, TopologyType::LINEAR},
        // Amounts between 25,569 and 50,000 read as dates, so their rows look like header rows.
        {"amounts in the date range",
         {{"Item", "2022", "2023"}, {"Revenue", 35000, 42000}, {"Cost", 30000, 31000}, {"Profit", 5000, 11000}},
         {}, 3, 1, TopologyType::LINEAR},
        // A note column of small whole numbers is the first numeric column, so it is data.
        {"note column",
         {{"Item", "Note", "2022", "2023"}, {"Cash", 1, 100, 120}, {"Debt", 2, 50, 60}, {"Tax", 3, 7, 8}},
         {}, 1, 1, TopologyType::LINEAR},
        // A dense header above a section label: the dense row before the transition wins.
        {"section under a dense header",
         {{"Item", "2022", "2023"}, {"Operating activities"}, {"Receipts", 10, 20}, {"Payments", 5, 6},
          {"Taxes", 1, 2}},
         {}, 1, 1, TopologyType::LINEAR},
        // The same under a sparse merged header: the section row ends the header.
        {"section under a merged header",
         {{nullptr, "FY2023", nullptr}, {"Operating activities"}, {"Receipts", 10, 20}, {"Payments", 5, 6},
          {"Taxes", 1, 2}},
         {{0, 1, 0, 2}}, 2, 1, TopologyType::MATRIX},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        SheetData s = make_sheet(l.rows);
        for (const auto& m : l.merges) add_merge(s, m[0], m[1], m[2], m[3]);
        const ProcessingResult r = process_sheet(s);
        EXPECT_EQ(r.detection_status, DetectionStatus::DETECTED);
        EXPECT_EQ(r.header_row_end, l.header_row_end);
        EXPECT_EQ(r.header_col_end, l.header_col_end);
        EXPECT_EQ(r.topology_type, l.topology);
    }
}

TEST(StatementLayouts, TableOrderFollowsColumnGroups) {
    // A title over the left table only: the title band's empty piece over the right table's
    // columns puts that column group first, so the right table becomes table 0.
    const SheetData s = make_sheet({{"Statement of position"},
                                    {},
                                    {},
                                    {"Assets", "2021", "2022", nullptr, "Liabilities", "2021", "2022"},
                                    {"Cash", 1, 2, nullptr, "Debt", 5, 6},
                                    {"Stock", 3, 4, nullptr, "Bonds", 7, 8},
                                    {"Land", 5, 6, nullptr, "Equity", 9, 10}});
    const std::vector<ProcessingResult> results = process_sheet_with_segments(s);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].segment_bbox, (Rectangle{3, 7, 4, 7}));
    EXPECT_EQ(results[1].segment_bbox, (Rectangle{3, 7, 0, 3}));
}

}  // namespace
