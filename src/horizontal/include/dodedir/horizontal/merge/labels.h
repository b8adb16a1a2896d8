#pragma once
// Small rules on row labels shared by table building and the stages that
// show labels: signature lines, unique suffixes, the trimmed label text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/core/cell_value.h"

namespace dodedir::hmerge {

// A statement's signature line ("Prepared by", "审核人", ...): never a row label.
bool is_footer_label(std::string_view label);

// Repeated labels get "_2", "_3", ... in order of appearance; empty labels
// pass unchanged. A suffixed label never takes a name that another label of
// the list has or that an earlier suffix produced, so the result is unique:
// ['A', 'A_2', 'A'] gives ['A', 'A_2', 'A_3'].
std::vector<std::string> unique_suffix_list(const std::vector<std::string>& labels);

// The trimmed text form of a label cell; none for a missing cell.
std::optional<std::string> row_label_text(const CellValue& v);

}  // namespace dodedir::hmerge
