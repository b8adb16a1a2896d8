#pragma once
// What the raw-sheet view shows of a table: the first rows of its loaded
// sheet and the header band of that table among them.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/vertical/dataset_all.h"

namespace dodedir::app {

// How many rows of a sheet the raw view shows.
inline constexpr std::size_t RAW_SHEET_ROWS = 200;

// First and last row (0-based, inclusive) of a header band.
struct RowBand {
    std::size_t first = 0, last = 0;
    friend bool operator==(const RowBand&, const RowBand&) = default;
};

// The header rows of table `number` (from 1) of the sheet as the render cut
// it: the table starts where its first keyword row, less `upper` rows (not
// above row 0), lies; two keyword rows that give the same start are one
// table. The band is the table's first upper + lower + 1 rows, fewer when the
// table or the sheet ends sooner. None when the table does not start within
// the sheet's rows given.
std::optional<RowBand> table_header_band(const Frame& sheet, const std::vector<std::string>& entries,
                                         std::size_t number, std::size_t upper, std::size_t lower);

// A table address split against the loaded data: the file and sheet it names
// (both may hold '|') and the table number.
struct TableAddress {
    std::string file, sheet;
    std::size_t number = 0;
};
std::optional<TableAddress> find_table_address(const vertical::DatasetAll& dataset, const std::string& address);

// The first rows of a sheet with the texts trimmed, as the raw view shows them.
Frame raw_sheet_rows(const Frame& sheet, std::size_t rows = RAW_SHEET_ROWS);

}  // namespace dodedir::app
