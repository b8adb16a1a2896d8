#pragma once
// Saving the combined table as a workbook or as CSV, with or without a
// byte-order mark.
#include <cstddef>
#include <string>
#include <vector>

#include "dodedir/core/cell_value.h"
#include "dodedir/core/error.h"
#include "dodedir/core/frame.h"
#include "dodedir/vertical/row_source.h"

namespace dodedir::vertical {

inline const std::string SAVE_XLSX = "Excel(*.xlsx)";
inline const std::string SAVE_CSV_BOM = "CSV utf-8-sig(*.csv)";
inline const std::string SAVE_CSV = "CSV utf-8(*.csv)";

// What a worksheet takes. An output of max_rows rows or more, or of more than
// max_cols columns, can only be saved as CSV; a text longer than max_text
// characters (UTF-16 units, as the spreadsheet counts them) does not fit a cell.
struct SheetLimits {
    std::size_t max_rows = 1048575;
    std::size_t max_cols = 16384;
    std::size_t max_text = 32767;
};

class SaveError : public Error {
public:
    using Error::Error;
};

// The save options offered for an output, in order; the workbook is left out
// when the output does not fit a worksheet.
std::vector<std::string> save_options(const Frame& output, const SheetLimits& limits = {});
// The same for an output of the given size.
std::vector<std::string> save_options(std::size_t rows, std::size_t cols, const SheetLimits& limits = {});

// The file name the option writes: ".csv" or ".xlsx" appended unless the
// lower-cased name already ends with it.
std::string output_file_name(const std::string& chosen, const std::string& option);

// "Fact Table_yy-mm-dd-HH-MM-SS" in the parent folder of the root folder.
std::string default_output_name(const std::string& root, const CivilDateTime& end);

// Writes the output in the chosen option and returns the final file name.
// Nothing replaces the target unless the whole file was written. Throws
// SaveError when the output does not fit a worksheet (naming the row and
// column of a text too long for a cell) or when the file cannot be written.
std::string save_output(const Frame& output, const std::string& chosen, const std::string& option,
                        const SheetLimits& limits = {});
// The same for rows that are gathered as they are written.
std::string save_output(const RowSource& output, const std::string& chosen, const std::string& option,
                        const SheetLimits& limits = {});

// The column letters of a 0-based column: 0 -> A, 26 -> AA.
std::string column_letters(std::size_t col);

}  // namespace dodedir::vertical
