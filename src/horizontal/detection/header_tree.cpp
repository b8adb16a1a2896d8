/*
 * Holds a header hierarchy as a flat vector of nodes addressed by index, with parent links and
 * ordered child lists. add_node appends a node, and link records each parent-child pair once, so
 * repeated links add no duplicate children. Leaves are read depth first from the roots. Each
 * leaf's column maps to its root-to-leaf label path.
 */
#include "dodedir/horizontal/detection/header_tree.h"

#include <algorithm>

namespace dodedir::detection {

NodeId HeaderTree::add_node(HeaderNode n) {
    nodes.push_back(std::move(n));
    // A node's id is its position in the vector, so ids stay valid while nodes are only appended.
    return static_cast<NodeId>(nodes.size() - 1);
}

void HeaderTree::link(NodeId child, NodeId parent) {
    node(child).parent = parent;
    // Puts the parent in the high 32 bits and the child in the low 32 bits, giving one key per
    // pair. A repeated link still resets the child's parent but adds no second child entry.
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(parent)) << 32) |
                              static_cast<std::uint32_t>(child);
    if (links_.insert(key).second) node(parent).children.push_back(child);
}

std::vector<std::string> HeaderTree::full_path(NodeId id) const {
    std::vector<std::string> path;
    // Follows parent links up to a root; nodes with an empty value add no segment to the path.
    for (NodeId n = id; n != NO_NODE; n = node(n).parent)
        if (!node(n).value.empty()) path.push_back(node(n).value);
    std::reverse(path.begin(), path.end());
    return path;
}

// Joins the path with the separator; for example, {"2020", "Q1"} with " / " becomes "2020 / Q1".
std::string HeaderTree::flattened_label(NodeId id, std::string_view separator) const {
    std::string out;
    const std::vector<std::string> path = full_path(id);
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) out += separator;
        out += path[i];
    }
    return out;
}

std::vector<NodeId> HeaderTree::get_leaf_nodes() const {
    std::vector<NodeId> leaves;
    // Depth first, children in order: a stack of nodes still to visit, pushed in reverse.
    std::vector<NodeId> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const NodeId n = stack.back();
        stack.pop_back();
        const HeaderNode& hn = node(n);
        if (hn.children.empty())
            leaves.push_back(n);
        else
            stack.insert(stack.end(), hn.children.rbegin(), hn.children.rend());
    }
    return leaves;
}

std::map<int, std::string> HeaderTree::get_column_labels() const {
    std::map<int, std::string> out;
    // If two leaves share a column, the later leaf in depth-first order overwrites the earlier
    // one.
    for (NodeId leaf : get_leaf_nodes()) out[node(leaf).col] = flattened_label(leaf);
    return out;
}

}  // namespace dodedir::detection
