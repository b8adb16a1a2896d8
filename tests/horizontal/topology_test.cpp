/*
 * Checks how the header regions of small sheets are classified and turned into header trees.
 * Sheets come from make_sheet, merges are added afterwards, and topology_of passes
 * classify_topology the candidate regions found in the value grid plus a boundary holding only the
 * row and column header ends. Other tests call build_type_grid first and hand its result, the
 * merge map and the header ends directly to detect_multi_row_headers or build_column_header_tree.
 * Trees are read through node ids: roots, node(), children, parent, and labels flattened from full
 * paths.
 */
#include <gtest/gtest.h>

#include <array>

#include "dodedir/horizontal/detection/topology.h"
#include "sheet_builder.h"

using namespace dodedir;
using namespace dodedir::detection;
using namespace dodedir::detection::testing;

namespace {

// Only the two header ends are set; every other boundary field keeps its default, and candidate
// regions are recomputed from the value grid on each call.
TopologyResult topology_of(const SheetData& s, int header_row_end, int header_col_end) {
    HeaderBoundary b;
    b.header_row_end = header_row_end;
    b.header_col_end = header_col_end;
    return classify_topology(s, detect_candidate_regions(s.value_grid), b);
}

// Root labels in the order of the tree's roots list.
std::vector<std::string> root_values(const HeaderTree& t) {
    std::vector<std::string> out;
    for (NodeId n : t.roots) out.push_back(t.node(n).value);
    return out;
}

// Two label columns under one header row; each case's header_col_end says how many leading columns
// count as row labels.
TEST(Topology, LabelColumnsDecideBetweenLinearAndMatrix) {
    const SheetData s = make_sheet({{"Group", "Item", "2021", "2022"},
                                    {"Assets", "Cash", 1, 2},
                                    {"Assets", "Stock", 3, 4},
                                    {"Debts", "Loan", 5, 6}});
    struct Case {
        int header_col_end;
        TopologyType type;
        bool row_tree;
    };
    // One label column gives LINEAR with a row tree, two give MATRIX, and none gives LINEAR with
    // no row tree, corner cell or row header box.
    const Case cases[] = {
        {1, TopologyType::LINEAR, true},
        {2, TopologyType::MATRIX, true},
        {0, TopologyType::LINEAR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header_col_end);
        const TopologyResult t = topology_of(s, 1, c.header_col_end);
        EXPECT_EQ(t.topology_type, c.type);
        EXPECT_EQ(t.row_header_tree.has_value(), c.row_tree);
        EXPECT_EQ(t.corner_cell.has_value(), c.row_tree);
        EXPECT_EQ(t.row_header_bbox.has_value(), c.row_tree);
        // The column header box always covers row 0 and the columns from header_col_end to 3, such
        // as columns 2 to 3 for two label columns.
        EXPECT_EQ(t.col_header_bbox, (Rectangle{0, 1, c.header_col_end, 4}));
        ASSERT_TRUE(t.col_header_tree.has_value());
        EXPECT_EQ(t.col_header_tree->axis, "column");
    }
    const TopologyResult m = topology_of(s, 1, 2);
    // With two label columns the corner is the header row's last label cell (0, 1), and the row
    // header box covers rows 1 to 3 and columns 0 to 1.
    EXPECT_EQ(m.corner_cell, std::make_pair(0, 1));
    EXPECT_EQ(m.row_header_bbox, (Rectangle{1, 4, 0, 2}));
}

TEST(Topology, MergedYearOverActualAndBudget) {
    struct Case {
        Lit label;  // the first column of the data rows
        TopologyType type;
    };
    // Text labels in the first column give MATRIX and a number there gives HIERARCHICAL; the
    // column tree is the same in both.
    const Case cases[] = {{"Cash", TopologyType::MATRIX}, {7, TopologyType::HIERARCHICAL}};
    for (const Case& c : cases) {
        SheetData s = make_sheet({{nullptr, "Year 2022", nullptr},
                                  {nullptr, "Actual", "Budget"},
                                  {c.label, 1, 2},
                                  {c.label, 3, 4}});
        // Row 0, columns 1 to 2: "Year 2022" spans both and takes Actual and Budget as its
        // children.
        add_merge(s, 0, 1, 0, 2);
        const TopologyResult t = topology_of(s, 2, 1);
        EXPECT_EQ(t.topology_type, c.type);
        const HeaderTree& tree = *t.col_header_tree;
        EXPECT_EQ(tree.levels, 2);
        EXPECT_EQ(root_values(tree), (std::vector<std::string>{"Year 2022"}));
        EXPECT_EQ(tree.node(tree.roots[0]).col_span, 2);
        EXPECT_EQ(tree.node(tree.roots[0]).children.size(), 2u);
        // Column labels join parent and child with "_" and are keyed by column index.
        EXPECT_EQ(tree.get_column_labels(),
                  (std::map<int, std::string>{{1, "Year 2022_Actual"}, {2, "Year 2022_Budget"}}));
    }
}

TEST(Topology, MultiRowHeaders) {
    struct Case {
        const char* name;
        Rows rows;
        std::vector<std::array<int, 4>> merges;  // r0, c0, r1, c1
        int header_row_end;
        bool multi;
    };
    // With header_row_end 2, an empty cell in the first header row or a merge running down through
    // the header rows reads as multi-row; full header rows, a merge within one row and a merge
    // below the header do not.
    const Case cases[] = {
        {"one row", {{"a", nullptr}, {"b", "c"}}, {}, 1, false},
        {"gap above content", {{"a", nullptr}, {"b", "c"}, {"x", 1}}, {}, 2, true},
        {"full first row, empty second", {{"a", "b"}, {nullptr, nullptr}, {"x", 1}}, {}, 2, false},
        {"full rows", {{"a", "b"}, {"c", "d"}, {"x", 1}}, {}, 2, false},
        {"column merge only", {{"a", "b", "c"}, {"d", "e", nullptr}, {"x", 1, 2}}, {{1, 1, 1, 2}}, 2, false},
        {"row merge", {{"a", "b", "c"}, {nullptr, "e", "f"}, {"x", 1, 2}}, {{0, 0, 1, 0}}, 2, true},
        {"row merge below the header", {{"a", "b"}, {"c", "d"}, {"x", 1}, {nullptr, 2}}, {{2, 0, 3, 0}}, 2, false},
        // a range reaching up from below the grid corner still counts for the rows it covers
        {"range starting above the grid", {{"a", "b"}, {"c", "d"}, {"x", 1}}, {{-2, 0, 0, 0}}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetData s = make_sheet(c.rows);
        for (const auto& m : c.merges) add_merge(s, m[0], m[1], m[2], m[3]);
        const TypeGrid g = build_type_grid(s.value_grid);
        // The type grid comes from the same value grid, and the column count from the sheet.
        EXPECT_EQ(detect_multi_row_headers(s.value_grid, g, s.merge_map, c.header_row_end, s.cols), c.multi);
    }
}

TEST(Topology, PlaceholderRootsForColumnsWithoutHeader) {
    // One header row: columns 2 and 4 have no header text and get placeholder roots named by
    // column index, listed after the real roots A and C.
    const SheetData one = make_sheet({{"Item", "A", nullptr, "C", nullptr}, {"x", 1, 2, 3, 4}, {"y", 5, 6, 7, 8}});
    const HeaderTree t1 = build_column_header_tree(one.value_grid, build_type_grid(one.value_grid), one.merge_map, 1, 1, 5);
    EXPECT_EQ(root_values(t1), (std::vector<std::string>{"A", "C", "Column_2", "Column_4"}));
    // With two header rows placeholders are only made while there is no root at all.
    const SheetData two = make_sheet({{"Item", "A", nullptr, nullptr}, {nullptr, "a", nullptr, nullptr}, {"x", 1, 2, 3}});
    // Two header rows: root A already exists, so columns 2 and 3 get no placeholders.
    const HeaderTree t2 = build_column_header_tree(two.value_grid, build_type_grid(two.value_grid), two.merge_map, 2, 1, 4);
    EXPECT_EQ(root_values(t2), (std::vector<std::string>{"A"}));
    const SheetData bare = make_sheet({{"Item", nullptr, nullptr}, {nullptr, nullptr, nullptr}, {"x", 1, 2}});
    // No header text at all: the only root is the placeholder Column_1.
    const HeaderTree t3 = build_column_header_tree(bare.value_grid, build_type_grid(bare.value_grid), bare.merge_map, 2, 1, 3);
    EXPECT_EQ(root_values(t3), (std::vector<std::string>{"Column_1"}));
}

TEST(Topology, ChildUnderTwoParentsAndNearestParentToTheLeft) {
    SheetData s = make_sheet({{"Item", "A", "B", nullptr}, {nullptr, "x", nullptr, "y"}, {"c", 1, 2, 3}});
    add_merge(s, 1, 1, 1, 2);  // "x" spans the columns of A and B
    // "x" spans A and B, so one node hangs under both roots; "y" in column 3 has nothing above it
    // and attaches to the nearest root to its left, B.
    const HeaderTree t =
        build_column_header_tree(s.value_grid, build_type_grid(s.value_grid), s.merge_map, 2, 1, 4);
    ASSERT_EQ(root_values(t), (std::vector<std::string>{"A", "B"}));
    const HeaderNode& a = t.node(t.roots[0]);
    const HeaderNode& b = t.node(t.roots[1]);
    ASSERT_EQ(a.children.size(), 1u);
    ASSERT_EQ(b.children.size(), 2u);
    EXPECT_EQ(a.children[0], b.children[0]);          // the same node under both
    EXPECT_EQ(t.node(a.children[0]).parent, t.roots[1]);  // its parent is the one found last
    EXPECT_EQ(t.node(b.children[1]).value, "y");      // column 3 has no node above: nearest to the left
    // The shared node is a leaf once per parent, and its flattened label follows its recorded
    // parent B, so B_x appears twice.
    std::vector<std::string> leaves;
    for (NodeId n : t.get_leaf_nodes()) leaves.push_back(t.flattened_label(n));
    EXPECT_EQ(leaves, (std::vector<std::string>{"B_x", "B_x", "B_y"}));
    // Labels are keyed by column: x gives column 1 only, so column 2 has no entry.
    EXPECT_EQ(t.get_column_labels(), (std::map<int, std::string>{{1, "B_x"}, {3, "B_y"}}));
}

TEST(Topology, RowTreeFollowsMergedLabelGroups) {
    SheetData s = make_sheet({{"Group", "Item", "Value"},
                              {"Assets", "Cash", 1},
                              {nullptr, "Stock", 2},
                              {"Debts", "Loan", 3},
                              {nullptr, "Bond", 4}});
    // The merges make each group label span two item rows, giving a two-level row tree with Assets
    // and Debts as roots of row_span 2.
    add_merge(s, 1, 0, 2, 0);
    add_merge(s, 3, 0, 4, 0);
    const TopologyResult t = topology_of(s, 1, 2);
    EXPECT_EQ(t.topology_type, TopologyType::MATRIX);
    ASSERT_TRUE(t.row_header_tree.has_value());
    const HeaderTree& rows = *t.row_header_tree;
    EXPECT_EQ(rows.axis, "row");
    EXPECT_EQ(rows.levels, 2);
    EXPECT_EQ(root_values(rows), (std::vector<std::string>{"Assets", "Debts"}));
    EXPECT_EQ(rows.node(rows.roots[0]).row_span, 2);
    std::vector<std::string> leaves;
    // flattened_label takes the separator as its second argument, here " / " instead of "_".
    for (NodeId n : rows.get_leaf_nodes()) leaves.push_back(rows.flattened_label(n, " / "));
    EXPECT_EQ(leaves, (std::vector<std::string>{"Assets / Cash", "Assets / Stock", "Debts / Loan", "Debts / Bond"}));
}

TEST(Topology, FullPathSkipsEmptyValues) {
    // A tree built by hand; link takes the child first, so the chain runs Top, the empty node,
    // Leaf.
    HeaderTree t;
    const NodeId root = t.add_node({"Top", 0, 1});
    const NodeId blank = t.add_node({"", 1, 1});
    const NodeId leaf = t.add_node({"Leaf", 2, 1});
    t.link(blank, root);
    t.link(leaf, blank);
    t.roots = {root};
    // full_path drops the empty value, so the flattened label is "Top_Leaf" with no doubled
    // separator.
    EXPECT_EQ(t.full_path(leaf), (std::vector<std::string>{"Top", "Leaf"}));
    EXPECT_EQ(t.flattened_label(leaf), "Top_Leaf");
}

}  // namespace
