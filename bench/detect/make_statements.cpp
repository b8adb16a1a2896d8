// Writes the workbooks of the detection benchmark:
//   make_statements OUT_DIR
// statement_1000.xlsx, statement_10000.xlsx, statement_100000.xlsx: a title
// block, a two-row header with merged group cells, 30 columns (a label column
// and 29 amounts), section rows inside the table and a footer;
// stacked_50.xlsx: 50 sections of 20 rows, two empty rows apart.
// The amounts are pseudo-random but seeded, so two runs give the same files.
#include <xlsxwriter.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Writes the four benchmark workbooks with libxlsxwriter: three cash-flow statements of 1,000,
// 10,000 and 100,000 data rows, and one sheet of 50 stacked sections. Both layouts share the
// two-row header from header(). COLS counts the label column plus 29 amount columns. Each writer
// creates its own Rng, so every file's amounts start from the same sequence. Rows are written top
// to bottom, which the statement writer's constant-memory mode needs, and any libxlsxwriter error
// passed to check() ends the process with status 1.
constexpr int COLS = 30;

struct Rng {
    std::uint64_t s = 0x9E3779B97F4A7C15ull;
    // After three xorshift steps, s % 20000000 - 10000000 gives -10,000,000 to 9,999,999, and
    // dividing by 100 gives amounts from -100,000.00 to 99,999.99 with two decimals.
    double amount() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<double>(static_cast<std::int64_t>(s % 20000000) - 10000000) / 100.0;
    }
};

void check(lxw_error e, const char* what) {
    if (e != LXW_NO_ERROR) {
        std::fprintf(stderr, "make_statements: %s: %s\n", what, lxw_strerror(e));
        std::exit(1);
    }
}

// The top row holds "Account", then seven merged groups of four columns (g = 0 covers columns 1 to
// 4, g = 6 covers 25 to 28), then "Total" in column 29. The row below labels columns 1 to 28 as Q1
// to Q4 via (c - 1) % 4 + 1, so c = 5 gives Q1 again, and column 29 as FY2023.
void header(lxw_worksheet* ws, lxw_format* bold, int row) {
    const auto top = static_cast<lxw_row_t>(row), sub = static_cast<lxw_row_t>(row + 1);
    worksheet_write_string(ws, top, 0, "Account", bold);
    for (int g = 0; g < 7; ++g) {
        const std::string name = "Region " + std::to_string(g + 1);
        const auto c0 = static_cast<lxw_col_t>(1 + g * 4);
        check(worksheet_merge_range(ws, top, c0, top, c0 + 3, name.c_str(), bold), "merge");
    }
    worksheet_write_string(ws, top, 29, "Total", bold);
    for (lxw_col_t c = 1; c < 29; ++c)
        worksheet_write_string(ws, sub, c, ("Q" + std::to_string((c - 1) % 4 + 1) + " 2023").c_str(), bold);
    worksheet_write_string(ws, sub, 29, "FY2023", bold);
}

void statement(const std::string& path, int rows) {
    lxw_workbook_options options = {};
    // In constant-memory mode a row is written out once a later row is started, so cells must go
    // in row order; the title, header, data and footer below keep that order.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Cash flow");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    Rng rng;
    worksheet_write_string(ws, 0, 0, "Brindle Holdings Ltd", bold);
    worksheet_write_string(ws, 1, 0, "Consolidated statement of cash flows", nullptr);
    worksheet_write_string(ws, 2, 0, "For the year ended 31 December 2023 (USD thousands)", nullptr);
    header(ws, bold, 4);
    int r = 6;
    for (int i = 0; i < rows; ++i, ++r) {
        const auto row = static_cast<lxw_row_t>(r);
        // Every fiftieth row (i = 49, 99, ...) is a bold section total that still draws amounts,
        // so the sequence runs on; 1,000 rows give 20 such rows.
        if (i % 50 == 49) {
            worksheet_write_string(ws, row, 0, ("Net cash from section " + std::to_string(i / 50 + 1)).c_str(), bold);
            for (lxw_col_t c = 1; c < COLS; ++c) worksheet_write_number(ws, row, c, rng.amount(), bold);
            continue;
        }
        worksheet_write_string(ws, row, 0, ("Line item " + std::to_string(i + 1)).c_str(), nullptr);
        for (lxw_col_t c = 1; c < COLS; ++c) worksheet_write_number(ws, row, c, rng.amount(), nullptr);
    }
    // Data fills rows 6 to rows + 5, so row r = rows + 6 stays empty and the footer goes one row
    // below it.
    worksheet_write_string(ws, static_cast<lxw_row_t>(r + 1), 0, "Prepared by: Finance department", nullptr);
    check(workbook_close(wb), path.c_str());
}

void stacked(const std::string& path, int sections, int rows_per_section) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sections");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    Rng rng;
    header(ws, bold, 0);
    int r = 2;
    for (int s = 0; s < sections; ++s) {
        // Each section opens with a bold row holding only a label and one amount in column 1,
        // followed by rows_per_section - 1 full item rows.
        worksheet_write_string(ws, static_cast<lxw_row_t>(r), 0, ("Net cash from activities " + std::to_string(s + 1)).c_str(), bold);
        worksheet_write_number(ws, static_cast<lxw_row_t>(r), 1, rng.amount(), bold);
        ++r;
        for (int i = 1; i < rows_per_section; ++i, ++r) {
            worksheet_write_string(ws, static_cast<lxw_row_t>(r), 0, ("Item " + std::to_string(s) + "." + std::to_string(i)).c_str(), nullptr);
            for (lxw_col_t c = 1; c < COLS; ++c) worksheet_write_number(ws, static_cast<lxw_row_t>(r), c, rng.amount(), nullptr);
        }
        // Skipping two rows leaves two empty rows, so section s starts at row 2 + s *
        // (rows_per_section + 2), e.g. row 24 for s = 1 with 20 rows per section.
        r += 2;
    }
    check(workbook_close(wb), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_statements OUT_DIR\n");
        return 1;
    }
    const std::filesystem::path out(argv[1]);
    // The folder is created, with any missing parents, before the first workbook is opened.
    std::filesystem::create_directories(out);
    for (int rows : {1000, 10000, 100000}) statement((out / ("statement_" + std::to_string(rows) + ".xlsx")).string(), rows);
    stacked((out / "stacked_50.xlsx").string(), 50, 20);
    return 0;
}
