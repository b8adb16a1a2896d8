#pragma once
// Header trees: the column headers as a forest whose levels are the header
// rows, the row labels as a forest whose levels are the label columns. A node
// may be linked under more than one parent, so the tree owns every node in one
// arena and nodes refer to each other by their number in it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace dodedir::detection {

using NodeId = int;
inline constexpr NodeId NO_NODE = -1;

struct HeaderNode {
    std::string value;  // the cell's text form, trimmed
    int row = 0;
    int col = 0;
    int row_span = 1;
    int col_span = 1;
    NodeId parent = NO_NODE;
    std::vector<NodeId> children;  // in the order they were linked
    int level = 0;
};

struct HeaderTree {
    std::vector<HeaderNode> nodes;  // every node of the tree
    std::vector<NodeId> roots;
    std::string axis;  // "column" or "row"
    int levels = 0;

    const HeaderNode& node(NodeId id) const { return nodes[static_cast<std::size_t>(id)]; }
    HeaderNode& node(NodeId id) { return nodes[static_cast<std::size_t>(id)]; }
    NodeId add_node(HeaderNode n);
    // Makes parent the node's parent and appends the node to its children unless it is there.
    void link(NodeId child, NodeId parent);

    // The values from the root down to the node, empty values left out.
    std::vector<std::string> full_path(NodeId id) const;
    std::string flattened_label(NodeId id, std::string_view separator = "_") const;
    // Nodes without children, depth first from each root in order.
    std::vector<NodeId> get_leaf_nodes() const;
    // Each leaf's column to its flattened label (a later leaf of the same column wins).
    std::map<int, std::string> get_column_labels() const;

private:
    std::unordered_set<std::uint64_t> links_;  // (parent, child) pairs already in a children list
};

}  // namespace dodedir::detection
