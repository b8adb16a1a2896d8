#pragma once
// Reading a whole workbook: every worksheet as a grid of values from A1.
#include <string>
#include <vector>

#include "dodedir/core/frame.h"

namespace dodedir::io {

enum class WorkbookKind { Unknown, Xls, Xlsx, Xlsb };

// Recognises the kind from the file's content, never from its name:
// compound document -> Xls; zip holding xl/workbook.xml -> Xlsx; zip holding
// xl/workbook.bin -> Xlsb; anything else -> Unknown. Throws ReadError when the
// file cannot be opened at all.
WorkbookKind detect_workbook_kind(const std::string& path);

struct ReadOptions {
    // Error cells (#N/A, #DIV/0! ...): missing values when false (the vertical
    // merge), their error text when true (the horizontal loader).
    bool errors_as_text = false;
};

struct SheetValues {
    std::string name;
    // Columns 0..n-1 (column A first), rows 0..m-1 (sheet row 1 first); the grid
    // reaches the last row and column holding a value; empty cells are empty text.
    Frame frame;
};

// Every worksheet in workbook order (hidden ones included, chart sheets not).
// Throws dodedir::ReadError naming the file and what is wrong.
std::vector<SheetValues> read_workbook(const std::string& path, const ReadOptions& options = {});

// One reader per kind; read_workbook dispatches on detect_workbook_kind.
std::vector<SheetValues> read_xlsx(const std::string& path, const ReadOptions& options);
std::vector<SheetValues> read_xls(const std::string& path, const ReadOptions& options);
std::vector<SheetValues> read_xlsb(const std::string& path, const ReadOptions& options);

}  // namespace dodedir::io
