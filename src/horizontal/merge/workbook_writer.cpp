/*
 * Writes a merged workbook whose merged-sheet value cells are formulas that point at copies of the
 * source tables, and also writes a plain CSV export. Each workbook writer indexes the copied
 * tables' row labels through the RowMapping and collects the output labels. It then lays out one
 * output column per source value column and writes one row per label, each cell referring to or
 * summing the matching source rows. The copied sheets are added after the merged sheet and the
 * book is saved. The formulas assume the copied sheets' row positions, so the header_row given to
 * write_copied_sheets must agree with the first_sheet_row used in the references.
 */
#include "dodedir/horizontal/merge/workbook_writer.h"

#include <memory>

#include "dodedir/horizontal/merge/formulas.h"
#include "dodedir/horizontal/merge/horizontal_merge.h"
#include "dodedir/horizontal/merge/row_mapping.h"
#include "dodedir/io/csv_writer.h"
#include "dodedir/io/xlsx_writer.h"

namespace dodedir::hmerge {

namespace {

using io::XlsxSheet;
using io::XlsxStyle;

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr double LABEL_WIDTH = 25;
constexpr double OUTPUT_WIDTH = 15;
// Past this many copied cells the workbook is written row by row with
// constant memory.
constexpr std::size_t CONSTANT_MEMORY_CELLS = 2'000'000;

XlsxStyle header_style() {
    XlsxStyle s;
    s.bold = true;
    s.font_color = WHITE;
    s.fill_color = 0x4472C4;
    return s;
}

XlsxStyle metadata_style() {
    XlsxStyle s;
    s.fill_color = 0xD9E2F3;
    return s;
}

XlsxStyle period_style(io::HAlign align) {
    XlsxStyle s;
    s.bold = true;
    s.font_color = WHITE;
    s.fill_color = 0x366092;
    s.align = align;
    return s;
}

// Counts the cells of all copied frames. Above two million the writer switches to constant-memory
// mode: for example, 3 tables of 1000 rows by 700 columns give 2.1 million cells.
io::XlsxWriteOptions options_for(const SheetInfo& sheet_info) {
    std::size_t cells = 0;
    for (const CopiedSheet& e : sheet_info) cells += e.frame().rows() * e.frame().cols();
    io::XlsxWriteOptions o;
    o.constant_memory = cells > CONSTANT_MEMORY_CELLS;
    return o;
}

// Label indexes of every copied table, in sheet-list order.
struct TableIndexes {
    // owned keeps each LabelRows alive, and list exposes the same objects in sheet order, so
    // list[i] indexes sheet_info[i].
    std::vector<std::unique_ptr<LabelRows>> owned;
    std::vector<const LabelRows*> list;

    TableIndexes(const SheetInfo& sheet_info, const RowMapping& mapping) {
        for (const CopiedSheet& e : sheet_info) {
            owned.push_back(std::make_unique<LabelRows>(e.frame(), mapping));
            list.push_back(owned.back().get());
        }
    }
};

// One copied sheet per table: the frame's cells as they are (numbers stay
// numbers, texts stay texts), below the column labels when header_row is set.
void write_copied_sheets(io::XlsxWriter& book, const SheetInfo& sheet_info, bool header_row) {
    for (const CopiedSheet& e : sheet_info) {
        XlsxSheet& sheet = book.add_sheet(e.sheet_name);
        const Frame& f = e.frame();
        std::uint32_t first = 0;
        // With header_row set, the column labels fill sheet row 0 and frame row r lands on row r +
        // 1. This is the offset that first_sheet_row = 2 assumes in the 1-based references.
        if (header_row) {
            for (std::size_t c = 0; c < f.cols(); ++c)
                sheet.write_text(0, static_cast<std::uint16_t>(c), label_text(f.columns()[c]));
            first = 1;
        }
        for (std::size_t r = 0; r < f.rows(); ++r) {
            const CellValue* row = f.row_data(r);
            // Empty cells are left unwritten.
            for (std::size_t c = 0; c < f.cols(); ++c)
                if (!row[c].is_empty()) sheet.write(first + static_cast<std::uint32_t>(r), static_cast<std::uint16_t>(c), row[c]);
        }
    }
}

// The cell of an output label in one output column: a reference to the
// source row, or a SUM of the source rows, with the result it shows.
void write_source_cell(XlsxSheet& sheet, std::uint32_t row, std::uint16_t col, const CopiedSheet& source,
                       std::size_t frame_col, const std::vector<std::size_t>& frame_rows, int first_sheet_row) {
    // A label with no matching source row leaves the cell blank.
    if (frame_rows.empty()) return;
    std::vector<int> sheet_rows;
    std::vector<CellValue> values;
    for (std::size_t r : frame_rows) {
        // Sheet rows are 1-based: frame row r sits at r + first_sheet_row, so frame row 0 is sheet
        // row 2 when the copy has a header row.
        sheet_rows.push_back(static_cast<int>(r) + first_sheet_row);
        values.push_back(source.frame().at(r, frame_col));
    }
    const std::optional<std::string> formula =
        source_rows_formula(source.sheet_name, column_letter(static_cast<int>(frame_col)), sheet_rows);
    // Without a formula, the summed value of the source cells is written as a plain number.
    if (!formula) {
        sheet.write_number(row, col, sum_result(values));
        return;
    }
    // With several source rows, the formula is cached with their summed value.
    if (values.size() > 1) {
        sheet.write_formula(row, col, *formula, sum_result(values));
        return;
    }
    // A single source row caches whichever alternative reference_result yields for its value, so
    // the shown result keeps that value's kind.
    std::visit([&](const auto& cached) { sheet.write_formula(row, col, *formula, cached); },
               reference_result(values.front()));
}

// The link to a copied column's header cell, showing the header.
void write_header_link(XlsxSheet& sheet, std::uint32_t row, std::uint16_t col, const CopiedSheet& source,
                       std::size_t frame_col, const XlsxStyle& style) {
    // Refers to row 1 of the copied sheet, where write_copied_sheets puts the column labels when
    // header_row is set. The label text is cached as the shown result.
    const std::string formula = "=" + cell_reference(source.sheet_name, column_letter(static_cast<int>(frame_col)), 1);
    sheet.write_formula(row, col, formula, label_text(source.frame().columns()[frame_col]), &style);
}

void set_widths_and_panes(XlsxSheet& sheet, std::size_t output_columns, std::uint32_t first_data_row) {
    sheet.set_column_width(0, 0, LABEL_WIDTH);
    // Columns 1 through output_columns get the output width. The frozen pane keeps the label
    // column and every row above first_data_row in view.
    if (output_columns > 0) sheet.set_column_width(1, static_cast<std::uint16_t>(output_columns), OUTPUT_WIDTH);
    sheet.freeze_panes(first_data_row, 1);
}

// One output column of the merged sheet: a value column of a copied table.
struct OutputColumn {
    std::size_t entry;      // position in the sheet list
    std::size_t frame_col;  // frame column (1 = first value column)
};

}  // namespace

// Writes the merged sheet as up to four metadata rows, an optional header row, and then one row
// per output label, with one output column for each value column of every non-empty table.
void write_excel_with_formulas_clean(const std::string& path, const SheetInfo& sheet_info,
                                     const RowMapping& row_mapping, const SourceLayoutOptions& options) {
    io::XlsxWriter book(path, options_for(sheet_info));
    XlsxSheet& merged = book.add_sheet(options.merged_sheet_name);
    const TableIndexes indexes(sheet_info, row_mapping);
    const std::vector<std::string> labels = collect_output_labels(indexes.list, options.include_unmapped);

    std::vector<const DetectedTable*> tables;
    for (const CopiedSheet& e : sheet_info) tables.push_back(e.table);
    const std::vector<int> numbers = merge_numbers(tables);
    std::vector<OutputColumn> outputs;
    for (std::size_t i = 0; i < sheet_info.size(); ++i) {
        const Frame& f = sheet_info[i].frame();
        // Tables without rows, or with only the label column, add no output columns, but their
        // copied sheets are still written.
        if (f.rows() == 0 || f.cols() < 2) continue;
        for (std::size_t c = 1; c < f.cols(); ++c) outputs.push_back({i, c});
    }

    const XlsxStyle meta = metadata_style(), header = header_style();
    std::uint32_t row = 0;
    if (!options.skip_metadata_rows) {
        const char* const NAMES[] = {"Source File", "Source Sheet", "Table Index", "Company"};
        for (std::uint32_t m = 0; m < 4; ++m, ++row) {
            merged.write_text(row, 0, NAMES[m], &meta);
            for (std::size_t k = 0; k < outputs.size(); ++k) {
                const DetectedTable& t = *sheet_info[outputs[k].entry].table;
                // The table index is shown 1-based. The company text comes from
                // company_or_fallback with the table's merge number.
                const std::string text[] = {last_path_component(t.source_file), sheet_or_csv(t),
                                            std::to_string(t.table_index + 1),
                                            company_or_fallback(t, numbers[outputs[k].entry])};
                merged.write_text(row, static_cast<std::uint16_t>(k + 1), text[m], &meta);
            }
        }
        // Together with the four metadata rows, this puts the data at row index 5 whether or not
        // the header row is written.
        if (options.skip_header_row) ++row;  // row 5 stays empty
    }
    if (!options.skip_header_row) {
        merged.write_text(row, 0, options.first_column_header, &header);
        for (std::size_t k = 0; k < outputs.size(); ++k)
            write_header_link(merged, row, static_cast<std::uint16_t>(k + 1), sheet_info[outputs[k].entry],
                              outputs[k].frame_col, header);
        ++row;
    }
    const std::uint32_t first_data_row = row;
    // This must agree with write_copied_sheets below, which is given the same source_has_header
    // flag.
    const int first_sheet_row = options.source_has_header ? 2 : 1;
    for (const std::string& label : labels) {
        merged.write_text(row, 0, label);
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            const OutputColumn& o = outputs[k];
            write_source_cell(merged, row, static_cast<std::uint16_t>(k + 1), sheet_info[o.entry], o.frame_col,
                              indexes.list[o.entry]->rows_for(label), first_sheet_row);
        }
        ++row;
    }
    set_widths_and_panes(merged, outputs.size(), first_data_row);
    write_copied_sheets(book, sheet_info, options.source_has_header);
    book.save();
}

// Row 0 names each output column's period; rows 1 to 3 give the company, source file and source
// sheet; row 4 links to the source header; and labels start at row 5. Unmapped labels are always
// included here.
void write_merged_sheet_grouped_by_column_no_template(const std::string& path, const SheetInfo& sheet_info,
                                                      const RowMapping& row_mapping,
                                                      const ColumnMappings& column_mappings,
                                                      const std::vector<std::string>& period_order,
                                                      const ColumnMappingsBySource& column_mappings_by_source,
                                                      const std::string& merged_sheet_name) {
    io::XlsxWriter book(path, options_for(sheet_info));
    XlsxSheet& merged = book.add_sheet(merged_sheet_name);
    const TableIndexes indexes(sheet_info, row_mapping);
    const std::vector<std::string> labels = collect_output_labels(indexes.list, true);
    const PeriodGroups periods = build_period_sources(sheet_info, column_mappings, period_order, column_mappings_by_source);
    // Each output column refers to a ColumnSource. Its sheet_idx picks the copied table and
    // col_offset picks the value column, found at frame column col_offset + 1 after the label
    // column.
    const std::vector<PeriodGroups::OutputColumn> sources = periods.output_columns();

    const XlsxStyle meta = metadata_style(), header = header_style();
    const XlsxStyle period_name = period_style(io::HAlign::General), period_cell = period_style(io::HAlign::Center);
    merged.write_text(0, 0, "Period", &period_name);
    for (std::size_t k = 0; k < sources.size(); ++k)
        merged.write_text(0, static_cast<std::uint16_t>(k + 1), *sources[k].period, &period_cell);
    const char* const NAMES[] = {"Company", "Source File", "Source Sheet"};
    for (std::uint32_t m = 0; m < 3; ++m) {
        merged.write_text(m + 1, 0, NAMES[m], &meta);
        for (std::size_t k = 0; k < sources.size(); ++k) {
            const ColumnSource& s = *sources[k].source;
            const std::string* text[] = {&s.company, &s.source_file, &s.source_sheet};
            merged.write_text(m + 1, static_cast<std::uint16_t>(k + 1), *text[m], &meta);
        }
    }
    merged.write_text(4, 0, "Row Label", &header);
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const ColumnSource& s = *sources[k].source;
        write_header_link(merged, 4, static_cast<std::uint16_t>(k + 1), sheet_info[static_cast<std::size_t>(s.sheet_idx)],
                          static_cast<std::size_t>(s.col_offset) + 1, header);
    }
    std::uint32_t row = 5;
    for (const std::string& label : labels) {
        merged.write_text(row, 0, label);
        for (std::size_t k = 0; k < sources.size(); ++k) {
            const ColumnSource& s = *sources[k].source;
            // Copied sheets here always get a header row, so the references start at sheet row 2.
            const auto idx = static_cast<std::size_t>(s.sheet_idx);
            write_source_cell(merged, row, static_cast<std::uint16_t>(k + 1), sheet_info[idx],
                              static_cast<std::size_t>(s.col_offset) + 1, indexes.list[idx]->rows_for(label), 2);
        }
        ++row;
    }
    // Freezes below the five fixed rows, matching where the label rows start.
    set_widths_and_panes(merged, sources.size(), 5);
    write_copied_sheets(book, sheet_info, true);
    book.save();
}

// Writes only the frame's cells, without column labels. The target file is replaced only when
// commit runs after the last row.
void write_merged_csv(const std::string& path, const Frame& merged) {
    io::CsvWriter csv(path);
    std::vector<std::string> fields(merged.cols());
    for (std::size_t r = 0; r < merged.rows(); ++r) {
        for (std::size_t c = 0; c < merged.cols(); ++c) {
            const CellValue& v = merged.at(r, c);
            // Missing cells become empty fields.
            fields[c] = v.is_missing() ? std::string() : to_text(v);
        }
        csv.write_row(fields);
    }
    csv.commit();
}

}  // namespace dodedir::hmerge
