// The mapping tool: pegging, drag and drop, unpegging, removing, renaming,
// Manage Tables, the raw-sheet view, and what reaches the combine.
#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

#include "components/mapping_tool/drag_positions.h"
#include "components/mapping_tool/level_boxes.h"
#include "components/mapping_tool/mapping_model.h"
#include "components/mapping_tool/mapping_tool.h"
#include "components/mapping_tool/original_column_name.h"
#include "components/mapping_tool/peg_page.h"
#include "components/mapping_tool/raw_sheet_band.h"
#include "components/mapping_tool/raw_sheet_model.h"
#include "components/mapping_tool/rename_column.h"
#include "components/mapping_tool/toggle_tables_window.h"
#include "components/mapping_tool/view_raw_sheet.h"
#include "dodedir/vertical/header_catalogue.h"
#include "dodedir/vertical/keywords.h"
#include "views/csv_preview/csv_preview.h"
#include "mapping_fixtures.h"

using namespace dodedir;
using namespace dodedir::app;
using dodedir::testing::column_texts;
using dodedir::testing::label_texts;
using Strings = std::vector<std::string>;

Q_DECLARE_METATYPE(std::optional<dodedir::app::RowBand>)

namespace {

// Row indices of the a.csv, b.csv and c.csv tables, in the order three_files() builds them.
constexpr std::size_t A = 0, B = 1, C = 2;  // the tables' rows

// A tool holding the render of three_files() and recording its warnings.
struct Fixture {
    // Members are initialised in declaration order: render needs data, and the constructor body
    // needs both.
    vertical::DatasetAll data = dodedir::testing::three_files();
    vertical::RenderResult render = dodedir::testing::render_all(data, "Date");
    MappingTool tool;
    QList<QPair<QString, QString>> warnings;

    Fixture() {
        // Warnings are recorded instead of shown, so no dialog blocks the test and each title and
        // text can be compared.
        tool.set_warning_handler([this](QWidget*, const QString& title, const QString& text) {
            warnings.append({title, text});
        });
        // The arguments are shared copies of the data and origin, the render's mask with a toggle
        // made from it, the keyword, upper and lower of 0, and the render's total level.
        tool.set_data(std::make_shared<const vertical::DatasetAll>(data),
                      std::make_shared<const Frame>(render.df_origin), render.df_mask,
                      vertical::make_mask_toggle(render.df_mask), "Date", 0, 0, static_cast<int>(render.total_level));
    }

    // Selects the cells and pegs them into a new column typed into the peg dialog.
    void peg_new(const std::vector<MappingCell>& cells, const QString& name) {
        // The cells become the left selection that open_peg works on.
        tool.select_left(cells);
        tool.open_peg();
        PegPage* page = tool.peg_page();
        QVERIFY(page != nullptr);
        QLineEdit* box = page->level_boxes()->box(0);
        box->selectAll();
        QTest::keyClicks(box, name);
        // Apply is only enabled once a usable name has been typed.
        QVERIFY(page->btn_apply()->isEnabled());
        page->btn_apply()->click();
        // Flushing deferred deletions removes the closed peg page, so peg_page() returns null
        // afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!tool.peg_page());
    }

    std::string cell(const Frame& f, std::size_t row, std::size_t col) const { return to_text(f.at(row, col)); }
};

Strings mask_row(const Frame& mask, std::size_t row) {
    Strings out;
    // Reads one mask row as texts, column by column.
    for (std::size_t c = 0; c < mask.cols(); ++c) out.push_back(std::string(mask.at(row, c).as_text()));
    return out;
}

// A drag entering the view and dropped on it, as the drag manager delivers them.
void send_drop(QTableView* view, QMimeData* mime) {
    // The enter event goes first, as during a real drag, so the view's viewport takes the drop
    // that follows at the same point.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
}

}  // namespace

class MappingToolTest : public QObject {
    Q_OBJECT

private slots:
    void pegging_two_tables_into_a_new_column_aligns_them_in_the_combine() {
        Fixture f;
        // All three tables are listed on the left, and the mapping area starts with no columns.
        QCOMPARE(f.tool.model_left()->rowCount(), 3);
        QCOMPARE(f.tool.model_right()->columnCount(), 0);
        f.peg_new({{A, 1}, {B, 1}}, "Quantity");

        QCOMPARE(f.tool.state().mapping_names(), (Strings{"Quantity"}));
        QCOMPARE(f.tool.state().right(A, 0), std::string("Qty"));
        QCOMPARE(f.tool.state().right(B, 0), std::string("Quantity"));
        // Pegged cells move out of the left grid, leaving empty text where "Qty" and "Quantity"
        // were.
        QCOMPARE(f.tool.state().left(A, 1), std::string());
        QCOMPARE(f.tool.state().left(B, 1), std::string());
        QVERIFY(f.warnings.isEmpty());

        QSignalSpy submitted(&f.tool, &MappingTool::submitted);
        QSignalSpy cancelled(&f.tool, &MappingTool::cancelled);
        // submit() emits submitted with the mask and toggle, then closes, and the close emits
        // cancelled as well.
        f.tool.submit();
        QCOMPARE(submitted.count(), 1);
        QCOMPARE(cancelled.count(), 1);  // closing reports again
        const auto mask = submitted.at(0).at(0).value<FramePtr>();
        const auto toggle = submitted.at(0).at(1).value<FramePtr>();
        QCOMPARE(mask_row(*mask, A), (Strings{"Date", "Quantity", "Note"}));
        QCOMPARE(mask_row(*mask, B), (Strings{"Date", "Quantity", "Note"}));
        // c.csv was not pegged, so its row keeps its own headers.
        QCOMPARE(mask_row(*mask, C), (Strings{"Date", "Qty", "Remark"}));

        const Frame out = dodedir::testing::combine_all(f.render, *mask, *toggle);
        // The four locating columns come first, then the names in mask order, then c.csv's
        // unmatched "Qty" and "Remark".
        QCOMPARE(label_texts(out.columns()),
                 (Strings{"File", "Sheet", "Row", "Table", "Date", "Quantity", "Note", "Qty", "Remark"}));
        // Rows are a's two, b's one and c's one, so "Quantity" holds 1, 2 and 3 followed by nan
        // for c, and "Qty" is the reverse.
        QCOMPARE(column_texts(out, "Quantity"), (Strings{"1", "2", "3", "nan"}));
        QCOMPARE(column_texts(out, "Qty"), (Strings{"nan", "nan", "nan", "4"}));
    }

    void pegs_that_break_a_row_are_refused() {
        Fixture f;
        // Two cells of one table: Peg is disabled and the menu leaves it out.
        f.tool.select_left({{A, 1}, {A, 2}});
        // One table cannot put two of its cells into a single mapped column, so Peg is refused for
        // this selection.
        QVERIFY(!f.tool.action("toolbar_peg")->isEnabled());
        QVERIFY(!f.tool.left_menu_entries().contains("peg"));
        QVERIFY(f.tool.action("toolbar_raw")->isEnabled());

        // Into a new column named like another header of the same table: that
        // table keeps its cell and is named in the warning; the other is pegged.
        f.peg_new({{A, 1}, {C, 2}}, "Note");
        QCOMPARE(f.tool.state().left(A, 1), std::string("Qty"));
        QCOMPARE(f.tool.state().right(C, 0), std::string("Remark"));
        QCOMPARE(f.warnings.size(), 1);
        QCOMPARE(f.warnings.at(0).first, QString("Duplicated Cells are not allowed in the same row!"));
        // The table is named as file|sheet|table number.
        QCOMPARE(f.warnings.at(0).second, QString("Note is not assigned on\n a.csv|a|1"));

        // Into an existing column the table already fills: nothing moves, no warning.
        f.tool.select_left({{C, 1}});
        f.tool.open_peg();
        // Entry 0 is the existing "Note" column, which c.csv already fills with "Remark", so
        // applying changes nothing.
        f.tool.peg_page()->combobox_existing()->setCurrentIndex(0);
        emit f.tool.peg_page()->combobox_existing()->activated(0);
        f.tool.peg_page()->btn_apply()->click();
        QCOMPARE(f.tool.state().left(C, 1), std::string("Qty"));
        QCOMPARE(f.tool.state().right(C, 0), std::string("Remark"));
        QCOMPARE(f.warnings.size(), 1);
    }

    void drops_are_checked_before_the_peg_dialog_opens_data() {
        QTest::addColumn<QString>("positions");
        QTest::addColumn<QString>("warning");
        // Positions are written as "row,column" pairs separated by ';'.
        QTest::newRow("one row twice") << "0,1;0,2"
                                       << "Please select unique rows with data to peg. Each row can only be selected "
                                          "once.\nSelected rows: [0], but 1 duplicate row(s) found.";
        // Rows 0, 1 and 2 are listed once each in ascending order, and row 0's second cell counts
        // as the one duplicate.
        QTest::newRow("rows listed ascending") << "2,0;0,1;1,1;0,2"
                                               << "Please select unique rows with data to peg. Each row can only be "
                                                  "selected once.\nSelected rows: [0, 1, 2], but 1 duplicate row(s) found.";
        // a.csv's Qty cell has been emptied by the fixture's peg, so this position points at no
        // text.
        QTest::newRow("no text") << "0,1" << "Please select cells with data to peg.";
        // Text that does not parse as positions and a row past the three tables are both dropped
        // without a warning.
        QTest::newRow("not positions") << "Qty" << "";
        QTest::newRow("outside the grid") << "7,0" << "";
    }

    void drops_are_checked_before_the_peg_dialog_opens() {
        QFETCH(QString, positions);
        QFETCH(QString, warning);
        Fixture f;
        // Pegging a.csv's Qty away makes the "no text" row point at an empty cell.
        f.peg_new({{A, 1}}, "Amount");  // empties a.csv's Qty cell
        // No QDrag takes the mime data here, so the test deletes it after the drop.
        auto* mime = new QMimeData;
        mime->setText(positions);
        send_drop(f.tool.tableview_right(), mime);
        delete mime;
        // In every row the drop is refused before any peg dialog opens.
        QVERIFY(!f.tool.peg_page());
        if (warning.isEmpty()) {
            QVERIFY(f.warnings.isEmpty());
        } else {
            QCOMPARE(f.warnings.size(), 1);
            QCOMPARE(f.warnings.at(0).first, QString("Invalid Selection"));
            QCOMPARE(f.warnings.at(0).second, warning);
        }
    }

    void a_dragged_cell_dropped_on_the_mapping_area_joins_an_existing_column() {
        Fixture f;
        f.peg_new({{A, 1}}, "Quantity");
        // The points are (column, row), and they come out as "row,column" text in both the plain
        // text and the tool's own format.
        QMimeData* mime = make_drag_mime({QPoint(1, 1), QPoint(1, 2)});
        QCOMPARE(mime->text(), QString("1,1;2,1"));
        QCOMPARE(QString::fromUtf8(mime->data(MAPPING_TOOL_MIME)), QString("1,1;2,1"));
        // Spoiling the plain text shows that the drop reads the MAPPING_TOOL_MIME data rather than
        // the text.
        mime->setText("garbage");  // the tool's own type is read first
        send_drop(f.tool.tableview_right(), mime);
        delete mime;

        PegPage* page = f.tool.peg_page();
        QVERIFY(page != nullptr);
        // The dropped positions become the left selection: b.csv's "Quantity" and c.csv's "Qty".
        QCOMPARE(f.tool.selected_left(), (std::vector<MappingCell>{{B, 1}, {C, 1}}));
        QCOMPARE(page->level_boxes()->texts(), QStringList{"Quantity"});
        page->combobox_existing()->setCurrentIndex(0);
        emit page->combobox_existing()->activated(0);
        // Choosing an existing column empties the name boxes.
        QCOMPARE(page->level_boxes()->texts(), QStringList{""});
        page->btn_apply()->click();
        QCOMPARE(f.tool.state().right(B, 0), std::string("Quantity"));
        QCOMPARE(f.tool.state().right(C, 0), std::string("Qty"));
        // The drop joined the existing column instead of adding a second one.
        QCOMPARE(f.tool.state().mapping_columns(), std::size_t(1));
        // composed_mask() already reflects the peg before anything is submitted.
        QCOMPARE(mask_row(*f.tool.composed_mask(), C), (Strings{"Date", "Quantity", "Remark"}));
    }

    void unpeg_and_remove_give_the_cells_back() {
        Fixture f;
        // The unpegged mask is later checked against this copy, taken before any peg.
        const Frame before = f.render.df_mask;
        f.peg_new({{A, 1}, {B, 1}}, "Quantity");

        // Selecting a mapped cell selects its source on the left.
        f.tool.select_right({{A, 0}});
        QCOMPARE(f.tool.selected_left(), (std::vector<MappingCell>{{A, 1}}));
        QVERIFY(f.tool.action("toolbar_unpeg")->isEnabled());
        f.tool.unpeg();
        // With the cell given back, the selection no longer holds anything to unpeg.
        QVERIFY(!f.tool.action("toolbar_unpeg")->isEnabled());
        QCOMPARE(f.tool.state().left(A, 1), std::string("Qty"));
        QCOMPARE(f.tool.state().right(A, 0), std::string());
        f.tool.select_right({{B, 0}});
        f.tool.unpeg();

        QSignalSpy submitted(&f.tool, &MappingTool::submitted);
        f.tool.submit();
        const auto mask = submitted.at(0).at(0).value<FramePtr>();
        // After both unpegs, every mask row equals the render's original row.
        for (std::size_t r = 0; r < before.rows(); ++r) QCOMPARE(mask_row(*mask, r), mask_row(before, r));

        // Removing a column while a table is hidden returns the hidden table's cell too.
        f.peg_new({{A, 1}, {B, 1}}, "Quantity");
        f.tool.open_toggle_tables();
        ToggleTablesWindow* tables = f.tool.toggle_tables_window();
        // Deselecting b.csv's item hides that table, leaving two left rows once confirmed.
        tables->table_list()->item(static_cast<int>(B))->setSelected(false);
        tables->confirm();
        QCOMPARE(f.tool.model_left()->rowCount(), 2);
        f.tool.select_right({{A, 0}});
        // The whole mapping column is removed, so b.csv's hidden "Quantity" returns to its left
        // cell as well as a.csv's "Qty".
        f.tool.remove_columns();
        QCOMPARE(f.tool.state().mapping_columns(), std::size_t(0));
        QCOMPARE(f.tool.model_right()->columnCount(), 0);
        QCOMPARE(f.tool.state().left(A, 1), std::string("Qty"));
        QCOMPARE(f.tool.state().left(B, 1), std::string("Quantity"));
    }

    void rename_is_refused_only_for_tables_that_have_the_name() {
        Fixture f;
        f.tool.select_left({{A, 1}, {C, 1}});
        QVERIFY(f.tool.action("toolbar_rename")->isEnabled());
        f.tool.open_rename();
        RenameColumn* page = f.tool.rename_page();
        QVERIFY(page != nullptr);
        // Apply stays disabled while the box still holds the current name.
        QVERIFY(!page->btn_apply()->isEnabled());
        QLineEdit* box = page->level_boxes()->box(0);
        // The box starts with the first selected cell's name, a.csv's "Qty".
        QCOMPARE(box->text(), QString("Qty"));
        box->selectAll();
        QTest::keyClicks(box, "Re|mark");  // '|' is refused by the box
        // The validator drops the '|', so "Remark" is what gets applied.
        QCOMPARE(box->text(), QString("Remark"));
        page->btn_apply()->click();
        // a.csv is renamed, but c.csv already has "Remark" in column 2, so its cell keeps "Qty"
        // and that table is named in the warning.
        QCOMPARE(f.tool.state().left(A, 1), std::string("Remark"));
        QCOMPARE(f.tool.state().left(C, 1), std::string("Qty"));
        QCOMPARE(f.warnings.size(), 1);
        QCOMPARE(f.warnings.at(0).second, QString("Remark has already existed on\n c.csv|c|1"));

        // A name among the mapping columns the table fills is taken as well.
        f.peg_new({{B, 1}}, "Amount");
        f.tool.select_left({{B, 2}});
        // b.csv now fills the mapping column "Amount", so renaming its Note cell to that name is
        // refused with a second warning.
        f.tool.apply_rename("Amount");
        QCOMPARE(f.tool.state().left(B, 2), std::string("Note"));
        QCOMPARE(f.warnings.size(), 2);
        f.tool.select_left({{C, 2}});
        f.tool.apply_rename("Amount");
        // c.csv does not fill "Amount", so the same name is accepted there without a warning.
        QCOMPARE(f.tool.state().left(C, 2), std::string("Amount"));
        QCOMPARE(f.warnings.size(), 2);
    }

    void manage_tables_switches_tables_off_in_the_output() {
        Fixture f;
        f.tool.open_toggle_tables();
        ToggleTablesWindow* tables = f.tool.toggle_tables_window();
        QCOMPARE(tables->table_list()->count(), 3);
        // Deselecting takes effect at once: both grids drop c.csv's row before any confirm.
        tables->table_list()->item(static_cast<int>(C))->setSelected(false);
        QCOMPARE(f.tool.model_left()->rowCount(), 2);
        QCOMPARE(f.tool.model_right()->rowCount(), 2);

        // Hovering highlights the table's row until the window closes.
        emit tables->table_list()->itemEntered(tables->table_list()->item(static_cast<int>(B)));
        // Hovering b.csv's item highlights it by its address, and only row 1 gets a background.
        QCOMPARE(f.tool.model_left()->highlighted(), QString("b.csv|b|1"));
        QVERIFY(f.tool.model_left()->data(f.tool.model_left()->index(1, 0), Qt::BackgroundRole).isValid());
        QVERIFY(!f.tool.model_left()->data(f.tool.model_left()->index(0, 0), Qt::BackgroundRole).isValid());
        tables->confirm();
        // Confirming closes the window and clears the highlight.
        QVERIFY(f.tool.model_left()->highlighted().isEmpty());

        QSignalSpy submitted(&f.tool, &MappingTool::submitted);
        f.tool.submit();
        const auto mask = submitted.at(0).at(0).value<FramePtr>();
        const auto toggle = submitted.at(0).at(1).value<FramePtr>();
        // Column 0 of the toggle holds each table's switch: false for c.csv and true for the
        // others.
        QCOMPARE(toggle->at(C, 0).as_boolean(), false);
        QCOMPARE(toggle->at(A, 0).as_boolean(), true);
        const Frame out = dodedir::testing::combine_all(f.render, *mask, *toggle);
        QCOMPARE(column_texts(out, "File"), (Strings{"a.csv", "a.csv", "b.csv"}));
        // c.csv's row and its "Remark" column are both gone from the combine.
        QVERIFY(column_texts(out, "Remark").empty());
    }

    void manage_tables_cannot_drop_every_table_and_cancel_restores() {
        Fixture f;
        f.tool.open_toggle_tables();
        QPointer<ToggleTablesWindow> tables = f.tool.toggle_tables_window();
        tables->show();
        tables->table_list()->clearSelection();
        // Clearing the selection hides all three tables at once.
        QCOMPARE(f.tool.model_left()->rowCount(), 0);
        // Confirming with no table selected keeps the window open, as the check after it shows.
        tables->confirm();  // refused: no table left
        QVERIFY(tables && tables->isVisible());
        // Escape cancels; the window is deleted later, so deferred deletions are flushed and the
        // QPointer turns null.
        QTest::keyClick(tables, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!tables);
        QCOMPARE(f.tool.model_left()->rowCount(), 3);
        // Cancelling restores all three tables and their included flags.
        QCOMPARE(f.tool.state().included_flags(), (std::vector<bool>{true, true, true}));
    }

    void ctrl_d_selects_every_shown_cell_with_a_selected_text() {
        Fixture f;
        f.peg_new({{A, 1}}, "Amount");  // a.csv's Qty cell is now empty
        // The selected texts are "Qty" from c.csv, the now empty a.csv cell and "Note" from b.csv.
        f.tool.select_left({{C, 1}, {A, 1}, {B, 2}});
        f.tool.action("action_expand_selection")->trigger();
        // Every shown cell with one of those texts is selected: a.csv's "Note", b.csv's "Note" and
        // c.csv's "Qty"; the empty cell brings in nothing, and the result is in row order.
        QCOMPARE(f.tool.selected_left(), (std::vector<MappingCell>{{A, 2}, {B, 2}, {C, 1}}));
        QCOMPARE(f.tool.action("action_expand_selection")->shortcut(), QKeySequence("Ctrl+D"));
    }

    void closing_without_apply_still_reports_the_composed_mask() {
        Fixture f;
        QSignalSpy submitted(&f.tool, &MappingTool::submitted);
        QSignalSpy cancelled(&f.tool, &MappingTool::cancelled);
        f.tool.show();
        f.peg_new({{A, 1}, {B, 1}}, "Quantity");
        // Return without Apply emits only cancelled, which still carries the composed mask.
        f.tool.btn_return()->click();
        QCOMPARE(submitted.count(), 0);
        QCOMPARE(cancelled.count(), 1);
        const auto mask = cancelled.at(0).at(0).value<FramePtr>();
        QCOMPARE(mask_row(*mask, A), (Strings{"Date", "Quantity", "Note"}));
        // Reopening shows the same state.
        f.tool.show();
        // Showing the tool again keeps the pegs made before it was closed.
        QCOMPARE(f.tool.state().right(B, 0), std::string("Quantity"));
    }

    void origin_shows_the_header_as_found() {
        vertical::DatasetAll data;
        // "Sales" above the keyword row, then "Date"/"Q1" and one body row; upper 1 takes the
        // "Sales" row into the header.
        data.push_back({"m.csv", {{"m", dodedir::testing::text_sheet({{"Sales", "Sales"}, {"Date", "Q1"}, {"d", "1"}})}}});
        const auto render = dodedir::testing::render_all(data, "Date", 1, 0);
        MappingTool tool;
        tool.set_data(std::make_shared<const vertical::DatasetAll>(data), std::make_shared<const Frame>(render.df_origin),
                      render.df_mask, vertical::make_mask_toggle(render.df_mask), "Date", 1, 0, 2);
        tool.select_left({{0, 1}});
        // The rename gives column 1 the new two-level name "Turnover|First".
        tool.apply_rename("Turnover|First");
        QVERIFY(tool.action("toolbar_origin")->isEnabled());
        tool.open_origin();
        QVERIFY(tool.origin_window() != nullptr);
        // The origin window shows the column's header as it stood in the sheet, "Sales" over "Q1",
        // not the rename.
        QCOMPARE(tool.origin_window()->level_texts(), (QStringList{"Sales", "Q1"}));
        // Opening the origin disables its action until the selection changes.
        QVERIFY(!tool.action("toolbar_origin")->isEnabled());  // until the next selection change
    }

    void raw_sheet_shows_the_band_of_the_tables_own_start() {
        // Keyword rows 0, 1 and 10 with two header rows above: rows 0 and 1 give
        // one table, so the second table starts at row 8.
        dodedir::testing::TextRows rows(12, {"v", "1"});
        rows[0] = {"Date", "A"};
        rows[1] = {"Date", "B|C"};
        // The spaces around " Date " still let row 10 count as a keyword row, since the render
        // below finds two tables.
        rows[10] = {" Date ", "A"};
        vertical::DatasetAll data;
        data.push_back({"r.xlsx", {{"s|x", dodedir::testing::text_sheet(rows)}}});
        const auto render = dodedir::testing::render_all(data, "Date", 2, 0);
        // The origin frame has one row per table, so two rows here.
        QCOMPARE(render.df_origin.rows(), std::size_t(2));
        MappingTool tool;
        tool.set_data(std::make_shared<const vertical::DatasetAll>(data), std::make_shared<const Frame>(render.df_origin),
                      render.df_mask, vertical::make_mask_toggle(render.df_mask), "Date", 2, 0, 3);
        // Row 1 of the left grid is the second table, the one starting at row 10.
        tool.select_left({{1, 0}});
        tool.open_raw_sheet();
        ViewRawSheet* raw = tool.raw_sheet_window();
        QVERIFY(raw != nullptr);
        // The title is file|sheet|table number, with the sheet's own '|' kept as it is.
        QCOMPARE(raw->windowTitle(), QString("r.xlsx|s|x|2"));
        // The band starts two rows above keyword row 10 and ends at the keyword row: 10 - 2 = 8 to
        // 10.
        QCOMPARE(raw->model()->band(), (RowBand{8, 10}));
        RawSheetModel* model = raw->model();
        // Rows inside the band get a background and row 7 gets none; only the keyword cell in
        // column 0 gets a decoration.
        QVERIFY(model->data(model->index(8, 0), Qt::BackgroundRole).isValid());
        QVERIFY(!model->data(model->index(7, 0), Qt::BackgroundRole).isValid());
        QVERIFY(model->data(model->index(10, 0), Qt::DecorationRole).isValid());
        QVERIFY(!model->data(model->index(10, 1), Qt::DecorationRole).isValid());
        // The keyword cell is shown as "Date", without the spaces of " Date ".
        QCOMPARE(model->data(model->index(10, 0)).toString(), QString("Date"));
        // A '|' inside a cell is shown as '~'.
        QCOMPARE(model->data(model->index(1, 1)).toString(), QString("B~C"));
    }

    void header_band_of_a_table_data() {
        QTest::addColumn<QList<int>>("keyword_rows");
        QTest::addColumn<int>("sheet_rows");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        QTest::addColumn<std::optional<RowBand>>("band");
        // The number is 1-based. Keyword row 0 with upper 2 cannot start at row -2, so the band
        // starts at row 0 and still spans upper + lower rows: 0 to 2.
        QTest::newRow("start clamped at row 0") << QList<int>{0} << 10 << 1 << 2 << 0 << std::optional(RowBand{0, 2});
        // Table 2 sits at keyword row 20: 20 - 1 = 19 up to 20 + 1 = 21.
        QTest::newRow("second of two") << QList<int>{5, 20} << 30 << 2 << 1 << 1 << std::optional(RowBand{19, 21});
        // Table 2 starts at 6 - 1 = 5, so table 1's band, from 5 - 1 = 4, is cut short at row 4.
        QTest::newRow("table shorter than its head") << QList<int>{5, 6} << 30 << 1 << 1 << 1
                                                     << std::optional(RowBand{4, 4});
        // Consecutive keyword rows 0 and 1 form one table, so table 2 is the one at row 10, and
        // its band runs from 10 - 2 = 8 to 10.
        QTest::newRow("two keyword rows, one table") << QList<int>{0, 1, 10} << 12 << 2 << 2 << 0
                                                     << std::optional(RowBand{8, 10});
        // Rows 0 and 1 make a single table, so there is no table 2 and no band.
        QTest::newRow("no such table") << QList<int>{0, 1} << 12 << 2 << 2 << 0 << std::optional<RowBand>();
        // The band from 9 would run to 9 + 3 = 12, but the sheet's last row is 9.
        QTest::newRow("sheet ends first") << QList<int>{9} << 10 << 1 << 0 << 3 << std::optional(RowBand{9, 9});
    }

    void header_band_of_a_table() {
        QFETCH(QList<int>, keyword_rows);
        QFETCH(int, sheet_rows);
        QFETCH(int, number);
        QFETCH(int, upper);
        QFETCH(int, lower);
        QFETCH(std::optional<RowBand>, band);
        // A one-column sheet of "x" cells with "Key" on each keyword row.
        dodedir::testing::TextRows rows(static_cast<std::size_t>(sheet_rows), {"x"});
        for (int r : keyword_rows) rows[static_cast<std::size_t>(r)] = {"Key"};
        const auto got = table_header_band(dodedir::testing::text_sheet(rows), {"Key"}, static_cast<std::size_t>(number),
                                           static_cast<std::size_t>(upper), static_cast<std::size_t>(lower));
        QCOMPARE(got.has_value(), band.has_value());
        if (band) QCOMPARE(*got, *band);
    }

    void row_header_colours_darken_with_the_table_number_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QColor>("colour");
        // The first table and an address without a number get no colour.
        QTest::newRow("table 1") << "f|s|1" << QColor();
        // These expected values fall by 4 in green and 8 in blue for each table after the first,
        // and stop at 0.
        QTest::newRow("table 2") << "f|s|2" << QColor(65, 61, 57);
        QTest::newRow("table 9") << "f|s|9" << QColor(65, 33, 1);
        QTest::newRow("table 20") << "f|s|20" << QColor(65, 0, 0);
        QTest::newRow("no number") << "f|s|x" << QColor();
    }

    void row_header_colours_darken_with_the_table_number() {
        QFETCH(QString, address);
        QFETCH(QColor, colour);
        const auto got = MappingModel::table_colour(address);
        QCOMPARE(got.has_value(), colour.isValid());
        if (got) QCOMPARE(*got, colour);
    }

    void chinese_texts_reach_the_tool_and_the_csv_preview() {
        QTranslator translator;
        // The Chinese translation is loaded from the resources and installed before the tool and
        // preview are built; refresh_language then applies it.
        QVERIFY(translator.load(":/langs/translations/brindle_zh.qm"));
        QCoreApplication::installTranslator(&translator);
        Fixture f;
        CSVPreview preview;
        // Index 1 of the delimiter box is the entry whose data is ";".
        preview.combobox_delimiter()->setCurrentIndex(1);
        f.tool.refresh_language();
        preview.refresh_language();
        QCOMPARE(f.tool.windowTitle(), QString("映射工具"));
        QCOMPARE(f.tool.action("toolbar_peg")->text(), QString("挂接"));
        QCOMPARE(f.tool.corner_text(), QString("文件|工作表|表格"));
        f.tool.select_left({{A, 1}});
        f.tool.open_peg();
        QCOMPARE(f.tool.peg_page()->level_boxes()->title(), QString("列层级 - 1"));
        QCOMPARE(preview.windowTitle(), QString("CSV 预览"));
        QCOMPARE(preview.combobox_delimiter()->currentText(), QString("分号"));
        QCOMPARE(preview.combobox_delimiter()->currentData().toString(), QString(";"));
        // The translator is removed at the end so later tests compare English texts.
        QCoreApplication::removeTranslator(&translator);
    }

    void drag_positions_read_back_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<QPoint>>("positions");
        // Each pair is "row,column", read back as QPoint(column, row).
        QTest::newRow("pairs") << "0,1;2,1" << true << QList<QPoint>{QPoint(1, 0), QPoint(1, 2)};
        QTest::newRow("one") << "3,0" << true << QList<QPoint>{QPoint(0, 3)};
        QTest::newRow("empty") << "" << false << QList<QPoint>{};
        QTest::newRow("words") << "a,b" << false << QList<QPoint>{};
        QTest::newRow("no comma") << "1;2" << false << QList<QPoint>{};
        QTest::newRow("three numbers") << "1,2,3" << false << QList<QPoint>{};
        // Empty text, non-numbers, pairs without a comma, three numbers and a negative row are all
        // rejected.
        QTest::newRow("negative") << "-1,0" << false << QList<QPoint>{};
    }

    void drag_positions_read_back() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QList<QPoint>, positions);
        const auto got = parse_drag_positions(text);
        QCOMPARE(got.has_value(), valid);
        if (got) {
            QCOMPARE(*got, positions);
            // Every accepted text turns back into exactly the same string.
            QCOMPARE(drag_positions_text(*got), text);
        }
    }
};

QTEST_MAIN(MappingToolTest)
#include "mapping_tool_test.moc"
