// The mapping tool in the vertical page: it takes the render's data, its
// Apply becomes the panel's mask, and a close without Apply marks the button.
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "components/mapping_tool/level_boxes.h"
#include "components/mapping_tool/mapping_model.h"
#include "components/mapping_tool/mapping_tool.h"
#include "components/mapping_tool/peg_page.h"
#include "components/mapping_tool/toggle_tables_window.h"
#include "main_window_fixtures.h"
#include "mainwindow/main_window.h"
#include "dodedir/theme/reverse_spin_box.h"
#include "vertical/header_layout_panel.h"
#include "vertical/sources_panel.h"

using namespace dodedir;
using namespace dodedir::app;

namespace {

// Collects a list widget's item texts in order, so a whole summary list can be compared in one
// QCOMPARE.
QStringList item_texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
    return out;
}

}  // namespace

class MappingToolPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Drives the real main window: two CSVs that differ only in their quantity header are
    // imported, fully selected and rendered with header rows 1 to 1 under the keyword "Date", so
    // at first only "Date" is shared.
    void applied_mapping_becomes_the_mask_and_a_plain_close_marks_the_button() {
        QTemporaryDir dir;
        testing::write_file(dir.path(), "a.csv", "Date,Qty\nd1,1\n");
        testing::write_file(dir.path(), "b.csv", "Date,Quantity\nd2,2\n");
        // The language is "en", so the button text and tooltip below are compared in English.
        MainWindow window(QVariantMap(), QVariantMap{{"id", 7}, {"email", "a@example.com"}}, QStringLiteral("en"));
        SourcesPanel* sources = window.sources_panel();
        HeaderLayoutPanel* panel = window.header_layout_panel();
        sources->import_folder(dir.path());
        // Importing finishes asynchronously, so the test polls for up to 20 seconds before
        // selecting the loaded files and sheets.
        QTRY_VERIFY_WITH_TIMEOUT(!sources->is_loading(), 20000);
        for (int i = 0; i < sources->listwidget_file()->count(); ++i) sources->listwidget_file()->item(i)->setSelected(true);
        for (int i = 0; i < sources->listwidget_sheet()->count(); ++i) sources->listwidget_sheet()->item(i)->setSelected(true);
        panel->spinbox_header_start()->setValue(1);
        panel->spinbox_header_end()->setValue(1);
        panel->lineedit_common_word()->setText("Date");
        panel->run_keyword_check();
        panel->on_render();
        // Rendering is asynchronous too; render_switch() turning true is the sign that it has
        // finished.
        QTRY_VERIFY_WITH_TIMEOUT(panel->render_switch(), 20000);
        QCOMPARE(item_texts(panel->listwidget_shared_columns()), QStringList{"Date"});

        panel->open_mapping_tool();
        MappingTool* tool = panel->mapping_tool();
        QVERIFY(tool->isVisible());
        // One left row per table: a.csv and b.csv.
        QCOMPARE(tool->model_left()->rowCount(), 2);
        // Column 1 of both rows, that is "Qty" and "Quantity", goes into the peg.
        tool->select_left({{0, 1}, {1, 1}});
        tool->open_peg();
        // The first level's name box is cleared by selectAll, so the typed name replaces whatever
        // it was prefilled with.
        QLineEdit* box = tool->peg_page()->level_boxes()->box(0);
        box->selectAll();
        QTest::keyClicks(box, "Quantity");
        // This Apply belongs to the peg page and changes only the tool's own state; the panel
        // learns nothing until the tool's Apply.
        tool->peg_page()->btn_apply()->click();

        // Closed without Apply: the panel keeps its mask and marks the button.
        tool->btn_return()->click();
        // The asterisk and the tooltip are how the panel shows a mapping that was changed but not
        // committed.
        QCOMPARE(panel->btn_mapping_tool()->text(), QString("Mapping Tool*"));
        QCOMPARE(panel->btn_mapping_tool()->toolTip(), QString("Changes to be commited."));
        QVERIFY(panel->mapping_tool_uncommitted());
        QCOMPARE(item_texts(panel->listwidget_shared_columns()), QStringList{"Date"});

        // Reopened, the tool shows the same state; Apply commits it.
        panel->open_mapping_tool();
        // b.csv's row now holds "Quantity" in mapped column 0, so reopening kept the pegged state.
        QCOMPARE(tool->state().right(1, 0), std::string("Quantity"));
        tool->btn_apply()->click();
        QVERIFY(!tool->isVisible());
        QCOMPARE(panel->btn_mapping_tool()->text(), QString("Mapping Tool"));
        QCOMPARE(panel->btn_mapping_tool()->toolTip(), QString("No change to be commited."));
        // Once committed, "Quantity" is shared by both tables and no column is left unmatched.
        QCOMPARE(item_texts(panel->listwidget_shared_columns()), (QStringList{"Date", "Quantity"}));
        QVERIFY(item_texts(panel->listwidget_other_columns()).isEmpty());

        // Manage Tables: a table switched off leaves the active mask and the summary.
        panel->open_mapping_tool();
        tool->open_toggle_tables();
        // Item 1 is b.csv's table; deselecting it switches that table off.
        tool->toggle_tables_window()->table_list()->item(1)->setSelected(false);
        tool->toggle_tables_window()->confirm();
        tool->submit();
        // Only one table stays in the panel's temporary mask, and the summary's third entry counts
        // 1.
        QCOMPARE(panel->df_mask_temp()->rows(), std::size_t(1));
        QCOMPARE(panel->summary()[2], 1);
    }
};

int main(int argc, char** argv) { return dodedir::app::testing::run_in_own_home<MappingToolPanelTest>(argc, argv); }

#include "mapping_tool_panel_test.moc"
