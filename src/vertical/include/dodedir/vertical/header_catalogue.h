#pragma once
// The header catalogue (df_origin), the column mask (df_mask), the table
// switch (df_mask_toggle) and the shared and other header lists. Every
// function here returns new values and leaves its inputs alone.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/vertical/tables.h"

namespace dodedir::vertical {

// The label of the table switch's one column.
inline const std::string INCLUDE_COLUMN = "include";

// One table's header strings under its address, in the order the render made them.
struct TableHeaders {
    std::string address;
    std::vector<std::string> headers;
};

// df_origin: one row per table labelled by its address, columns 0..W-1 holding
// the header strings left-aligned and empty text after a table's last column.
Frame make_catalogue(const std::vector<TableHeaders>& tables);

// The number of '|'-separated parts of a header string.
std::size_t level_count(const std::string& header);

// The last k levels of a header string (the whole string when it has k or fewer).
std::string last_levels(const std::string& header, std::size_t k);

// The non-empty cells of one mask row, in order.
std::vector<std::string> row_headers(const Frame& mask, std::size_t row);

// Repeated values of a row get "_k" on every level from their second occurrence on.
Frame add_suffix(const Frame& catalogue);

// (shared_head, other_head) of the mask at the given level, all flags false.
std::pair<HeaderMap, HeaderMap> generate_header_list(const Frame& mask, std::size_t level);

// The header strings of one table whose name at the given level is listed unchecked.
std::vector<std::string> generate_drop_list(const std::vector<std::string>& headers, const HeaderMap& shared_head,
                                            const HeaderMap& other_head, std::size_t level);

// The mask with the rows the settings also have copied from them, when both are as wide.
Frame update_df_mask(const Frame& mask, const Frame& settings);

// The switch with the "include" flags of the rows the settings also have.
Frame update_df_mask_toggle(const Frame& toggle, const Frame& settings);

// A switch with every table of the mask included.
Frame make_mask_toggle(const Frame& mask);

// df_mask_temp: the mask rows whose "include" flag is true.
Frame active_mask(const Frame& mask, const Frame& toggle);

// [files, sheets, tables] named by the mask's row labels.
std::array<std::size_t, 3> generate_summary(const Frame& mask);

// Header string as found -> its mask value, for every cell the mask changed.
std::map<std::string, std::string> generate_mapping_stat(const Frame& catalogue, const Frame& mask);

}  // namespace dodedir::vertical
