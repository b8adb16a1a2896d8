// The header layout panel of the vertical page (Qt Test, offscreen): the
// keyword check, rendering, column lists and levels, column settings files,
// combining and saving against the command-line tool. The process's
// application folder lives in a temporary home; the source folders are
// written by the tests.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "dodedir/io/xlsx_writer.h"
#include "dodedir/theme/reverse_spin_box.h"
#include "dodedir/vertical/save_output.h"
#include "main_window_fixtures.h"
#include "mainwindow/main_window.h"
#include "vertical/column_settings_file.h"
#include "vertical/header_layout_panel.h"
#include "vertical/header_model.h"
#include "vertical/keyword_check.h"
#include "vertical/source_lists.h"
#include "vertical/usage_statistics.h"
#include "vertical/sources_panel.h"

using namespace dodedir;
using namespace dodedir::app;

// Registers KeywordState with Qt's meta-type system, which QTest::addColumn needs before the enum
// can be a data column in keyword_check_table_data.
Q_DECLARE_METATYPE(dodedir::app::KeywordState)

namespace {

// A sheet as rows of cells: "" leaves the cell out, "#12" is the number 12,
// anything else a text.
struct SheetCells {
    QString name;
    QList<QStringList> rows;
};

// Row and column indices are zero-based and narrowed to the writer's 32-bit row and 16-bit column
// types; the file only exists on disk once save() runs at the end.
void write_book(const QString& path, const QList<SheetCells>& sheets) {
    io::XlsxWriter book(path.toStdString());
    for (const SheetCells& s : sheets) {
        io::XlsxSheet& sheet = book.add_sheet(s.name.toStdString());
        for (int r = 0; r < s.rows.size(); ++r)
            for (int c = 0; c < s.rows[r].size(); ++c) {
                const QString& cell = s.rows[r][c];
                const auto row = static_cast<std::uint32_t>(r);
                const auto col = static_cast<std::uint16_t>(c);
                if (cell.isEmpty()) continue;
                if (cell.startsWith(QLatin1Char('#'))) sheet.write_number(row, col, cell.mid(1).toDouble());
                else sheet.write_text(row, col, cell.toStdString());
            }
    }
    book.save();
}

// A frame of texts ("" = missing, "#n" = integer) for the keyword check.
Frame grid(const QList<QStringList>& rows) {
    // The frame is as wide as the longest row; shorter rows, and empty rows, leave their trailing
    // cells unset.
    int width = 0;
    for (const QStringList& r : rows) width = std::max(width, static_cast<int>(r.size()));
    std::vector<Label> cols, index;
    // Columns and rows are labelled by integer positions 0, 1, 2, ...
    for (int c = 0; c < width; ++c) cols.emplace_back(std::int64_t{c});
    for (int r = 0; r < rows.size(); ++r) index.emplace_back(std::int64_t{r});
    Frame f(cols, index);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString& cell = rows[r][c];
            const auto rr = static_cast<std::size_t>(r), cc = static_cast<std::size_t>(c);
            // "#" cells become integers, so "#2024" is a number that the keyword check must not
            // match as the text 2024.
            if (cell.startsWith(QLatin1Char('#'))) f.at(rr, cc) = CellValue::integer(cell.mid(1).toLongLong());
            else if (!cell.isEmpty()) f.set_text(rr, cc, cell.toStdString());
        }
    return f;
}

// Answers the panel's dialogs in place of the user and records what was asked.
struct Script {
    QList<QPair<QString, QString>> warnings;  // (title, text)
    QList<QStringList> save_filters;
    QStringList save_titles, save_proposals;
    QList<std::optional<FileChoice>> save_answers;  // taken in order; none left: cancelled
    QStringList open_answers;                       // likewise for the open dialog
    QStringList opened;
    // Answer returned by open_with_desktop; set it false to simulate a file the desktop cannot
    // open.
    bool open_succeeds = true;
};

// Replaces the panel's real dialogs: every call is logged into the shared Script and every answer
// is consumed from its queues, so a test fills a queue before the action and reads the log after
// it.
class ScriptedDialogs : public PanelDialogs {
public:
    // The Script is shared: the panel owns this object after set_dialogs, while the test keeps its
    // own pointer to read results and add answers.
    explicit ScriptedDialogs(std::shared_ptr<Script> script) : s_(std::move(script)) {}
    void warning(QWidget*, const QString& title, const QString& text) override { s_->warnings.append({title, text}); }
    std::optional<FileChoice> save_file(QWidget*, const QString& title, const QString& proposed,
                                        const QStringList& filters) override {
        s_->save_titles.append(title);
        s_->save_proposals.append(proposed);
        s_->save_filters.append(filters);
        // An empty queue returns nullopt, which the panel treats as a cancelled save dialog.
        return s_->save_answers.isEmpty() ? std::nullopt : s_->save_answers.takeFirst();
    }
    QString open_file(QWidget*, const QString&, const QString&, const QString&) override {
        // An empty QString stands for a cancelled open dialog, as the cancelled case of the
        // settings import test shows.
        return s_->open_answers.isEmpty() ? QString() : s_->open_answers.takeFirst();
    }
    bool open_with_desktop(const QString& path) override {
        s_->opened.append(path);
        return s_->open_succeeds;
    }

private:
    std::shared_ptr<Script> s_;
};

// Returns an empty array when the file cannot be opened, so a missing output compares unequal to a
// non-empty expectation instead of failing here.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList item_texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
    return out;
}

QStringList item_texts_of(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out.append(box->itemText(i));
    return out;
}

// Reads a frame cell through as_text, so mask and render cells compare as plain QStrings.
QString cell(const Frame& f, std::size_t r, std::size_t c) { return QString::fromStdString(std::string(f.at(r, c).as_text())); }

// The mask's cells as "address: c0, c1, ..." lines, in address order.
QStringList mask_lines(const Frame& mask) {
    QStringList out;
    for (std::size_t r = 0; r < mask.rows(); ++r) {
        QStringList cells;
        for (std::size_t c = 0; c < mask.cols(); ++c) cells.append(cell(mask, r, c));
        out.append(QString::fromStdString(label_text(mask.index()[r])) + QStringLiteral(": ") + cells.join(", "));
    }
    // Sorting by text makes the result independent of the frame's row order;
    // settings_file_text_has_numeric_column_order builds its mask with b before a and still
    // expects a first.
    out.sort();
    return out;
}

// One "address on/off" line per table, sorted like mask_lines; any non-zero value in the first
// column counts as on.
QStringList toggle_lines(const Frame& toggle) {
    QStringList out;
    for (std::size_t r = 0; r < toggle.rows(); ++r)
        out.append(QString::fromStdString(label_text(toggle.index()[r])) +
                   (toggle.at(r, 0).as_integer() != 0 ? QStringLiteral(" on") : QStringLiteral(" off")));
    out.sort();
    return out;
}

// A main window over a loaded folder, with its panel's dialogs scripted.
struct Page {
    // Owns the whole main window; sources and panel are non-owning pointers into it and are valid
    // only while window lives.
    std::unique_ptr<MainWindow> window;
    SourcesPanel* sources = nullptr;
    HeaderLayoutPanel* panel = nullptr;
    // Created with the Page so the scripted dialogs and the test share one script from the start.
    std::shared_ptr<Script> script = std::make_shared<Script>();

    // Builds the window and swaps in the scripted dialogs before any action can open a dialog. It
    // then imports the folder and pumps the event loop until loading ends or 20 seconds pass,
    // because later steps need the files to be listed.
    explicit Page(const QString& folder) {
        window = std::make_unique<MainWindow>(QVariantMap(), QVariantMap{{"id", 7}, {"email", "a@example.com"}},
                                              QStringLiteral("en"));
        sources = window->sources_panel();
        panel = window->header_layout_panel();
        panel->set_dialogs(std::make_unique<ScriptedDialogs>(script));
        sources->import_folder(folder);
        QElapsedTimer t;
        t.start();
        while (sources->is_loading() && t.elapsed() < 20000) QTest::qWait(10);
    }

    // Selects every file (in list order) and the named sheets, or every sheet.
    void select(const QStringList& sheets = {}) {
        // The panel's file combo box is filled from this selection, as
        // render_fills_lists_and_missing_keyword_sheets checks.
        for (int i = 0; i < sources->listwidget_file()->count(); ++i)
            sources->listwidget_file()->item(i)->setSelected(true);
        for (int i = 0; i < sources->listwidget_sheet()->count(); ++i) {
            QListWidgetItem* item = sources->listwidget_sheet()->item(i);
            // An empty list selects every sheet; otherwise only sheets whose name is listed, in
            // every file that has them.
            if (sheets.isEmpty() || sheets.contains(item->text())) item->setSelected(true);
        }
    }

    // Shows the named sheet of the named file as the sample.
    void sample(const QString& file, const QString& sheet) {
        // findText returns -1 for a name not in the box, which clears the selection instead of
        // failing.
        panel->combobox_file_selection()->setCurrentIndex(panel->combobox_file_selection()->findText(file));
        panel->combobox_sheet_selection()->setCurrentIndex(panel->combobox_sheet_selection()->findText(sheet));
    }

    // Start and end are 1-based spin box values; the panel's head_start() and head_end() hold them
    // minus one, so set_rows(3, 5) gives rows 2..4.
    void set_rows(int start, int end) {
        // The end first when it grows, the start first when it shrinks.
        if (end >= panel->spinbox_header_end()->value()) {
            panel->spinbox_header_end()->setValue(end);
            panel->spinbox_header_start()->setValue(start);
        } else {
            panel->spinbox_header_start()->setValue(start);
            panel->spinbox_header_end()->setValue(end);
        }
    }

    // Starts a render and waits up to 20 seconds for render_switch; returns false when the render
    // was refused or failed, since the switch then stays off.
    bool render() {
        panel->on_render();
        QElapsedTimer t;
        t.start();
        while (!panel->render_switch() && t.elapsed() < 20000) QTest::qWait(10);
        return panel->render_switch();
    }

    // Presses Start and waits until the combine and the save are over;
    // true when a file was written.
    bool start_and_save() {
        panel->on_append();
        QElapsedTimer t;
        t.start();
        // Stops at the first sign of an outcome: a result path, an output label (success text or
        // "Saving aborted."), or the failure status message. Without one of these the loop waits
        // the full 20 seconds.
        while (t.elapsed() < 20000) {
            if (!panel->result_path().isEmpty() || !panel->label_output()->text().isEmpty() ||
                window->statusBar()->currentMessage() == QLatin1String("Generating file failed!"))
                break;
            QTest::qWait(10);
        }
        // Only a set result path counts as written, so a cancelled save returns false although the
        // loop ended early.
        return !panel->result_path().isEmpty();
    }
};

// Two workbooks whose sheets hold tables under a "Date" row.
//   east.xlsx  Sales: two tables (Date, Amount) with a title row above each
//              Notes: no keyword at all
//   west.xlsx  Sales: one table (Date, Amount, Note)
void write_sales_folder(const QString& dir) {
    // The render tests expect two files, three sheets and three tables from this folder, with
    // east's Notes as the one sheet lacking the keyword and Note as the only column not in every
    // table.
    QDir().mkpath(dir);
    write_book(QDir(dir).filePath("east.xlsx"),
               {{"Sales",
                 {{"East office"},
                  {"Date", "Amount"},
                  {"2024-01-02", "#10"},
                  {"2024-01-03", "#11"},
                  {"Later"},
                  {"Date", "Amount"},
                  {"2024-02-01", "#12"}}},
                {"Notes", {{"nothing here"}}}});
    write_book(QDir(dir).filePath("west.xlsx"),
               {{"Sales", {{"West office"}, {"Date", "Amount", "Note"}, {"2024-03-01", "#5", "paid, late"}}}});
}

// Over the sales folder: the Sales sheets rendered with the keyword row as
// the only header row (every table is headed Date, Amount[, Note]).
bool render_sales_on_keyword_row(Page& page) {
    // "Date" is on 1-based row 2 of both Sales sheets, so set_rows(2, 2) makes it the only header
    // row, with no header rows above or below the anchor.
    page.select({"Sales"});
    page.sample("east.xlsx", "Sales");
    page.set_rows(2, 2);
    page.panel->lineedit_common_word()->setText("Date");
    return page.render();
}

}  // namespace

// Qt Test runs every private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class HeaderLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void keyword_check_table_data();
    void keyword_check_table();
    void sample_shows_pipes_as_tildes();
    void common_word_check_waits_then_follows_header_rows();
    void sample_menu_offers_entries_by_position_data();
    void sample_menu_offers_entries_by_position();
    void sample_menu_sets_and_adds_common_words();
    void render_runs_the_check_again_first();
    void render_refuses_without_keyword_or_sheet();
    void render_fills_lists_and_missing_keyword_sheets();
    void render_without_tables_drops_the_previous_render();
    void start_and_save_match_the_command_line_tool();
    void start_needs_a_checked_column();
    void cancelled_save_and_failed_open_are_reported();
    void save_dialog_withholds_workbook_for_large_outputs_data();
    void save_dialog_withholds_workbook_for_large_outputs();
    void level_one_lists_a_name_once_and_keeps_both_columns();
    void settings_file_text_has_numeric_column_order();
    void settings_round_trip_with_twelve_columns_and_switched_off_tables();
    void settings_import_failures_are_reported_data();
    void settings_import_failures_are_reported();
    void export_cancelled_is_reported();
    void application_reset_clears_the_panel();
    void usage_record_json_texts_data();
    void usage_record_json_texts();
    void usage_record_fields();
};

// ---- keyword check -------------------------------------------------------------

void HeaderLayoutTest::keyword_check_table_data() {
    // Rows here are 0-based sample indices, unlike the 1-based spin boxes.
    QTest::addColumn<int>("head_start");
    QTest::addColumn<int>("head_end");
    QTest::addColumn<QString>("word");
    QTest::addColumn<KeywordState>("state");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<QList<QPoint>>("marked");

    // Sample rows (0-based): 0 title, 1 Date/Total, 2 data, ..., 8 Date again, 9 A|B, 10 the number 2024.
    QTest::newRow("one header row") << 0 << 2 << "Date" << KeywordState::Set << 1 << QList<QPoint>{{0, 1}};
    // Marked cells are QPoint(column, row): Date sits at column 0 and Total at column 1 of row 1.
    QTest::newRow("two entries in one row") << 0 << 2 << "Date|Total" << KeywordState::Set << 1
                                            << QList<QPoint>{{0, 1}, {1, 1}};
    // Header rows 0..8 hold Date on rows 1 and 8, so the word is not vertically unique and both
    // cells are marked.
    QTest::newRow("two header rows") << 0 << 8 << "Date" << KeywordState::NotUnique << -1
                                     << QList<QPoint>{{0, 1}, {0, 8}};
    // Rows 2..4 hold only data; Date exists in the sample but only outside the header, and nothing
    // is marked.
    QTest::newRow("only outside the header") << 2 << 4 << "Date" << KeywordState::OutsideHeader << -1
                                             << QList<QPoint>{};
    QTest::newRow("none in the sample") << 0 << 2 << "Region" << KeywordState::None << -1 << QList<QPoint>{};
    // Empty entries from the leading and trailing pipes are dropped, leaving just Date.
    QTest::newRow("empty entries dropped") << 0 << 2 << "|Date|" << KeywordState::Set << 1 << QList<QPoint>{{0, 1}};
    // A typed pipe separates entries, so the cell text A|B is matched by typing A~B.
    QTest::newRow("tilde stands for a pipe") << 9 << 9 << "A~B" << KeywordState::Set << 9 << QList<QPoint>{{0, 9}};
    // The cell holds the integer 2024, not text, so the typed 2024 finds nothing.
    QTest::newRow("a number never matches") << 10 << 10 << "2024" << KeywordState::None << -1 << QList<QPoint>{};
    QTest::newRow("letter case counts") << 0 << 2 << "date" << KeywordState::None << -1 << QList<QPoint>{};
}

void HeaderLayoutTest::keyword_check_table() {
    QFETCH(int, head_start);
    QFETCH(int, head_end);
    QFETCH(QString, word);
    QFETCH(KeywordState, state);
    QFETCH(int, anchor);
    QFETCH(QList<QPoint>, marked);
    // Rows 5 to 7 are empty, putting the second Date row at index 8.
    const Frame sample = grid({{"Report"},
                               {"Date", "Total"},
                               {"x", "#1"},
                               {"y", "#2"},
                               {"z", "#3"},
                               {},
                               {},
                               {},
                               {"Date", "Total2"},
                               {"A|B"},
                               {"#2024"}});
    const KeywordCheck check = check_keyword(sample, HeaderModel::SAMPLE_ROWS, head_start, head_end, word);
    QCOMPARE(check.state, state);
    // anchor_row is compared only for Set; the other states are checked through state and marked
    // cells alone.
    if (state == KeywordState::Set) QCOMPARE(check.anchor_row, anchor);
    QCOMPARE(check.marked_cells, marked);
}

void HeaderLayoutTest::sample_shows_pipes_as_tildes() {
    // The third cell is an empty text, which grid leaves unset, so the model shows an empty string
    // for it.
    const Frame sample = grid({{"A|B", "#7", ""}});
    HeaderModel model;
    model.set_sample(sample);
    // Pipes in cell text are shown as tildes, the same form a typed keyword uses.
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("A~B"));
    // An integer cell is displayed without decimals.
    QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("7"));
    QCOMPARE(model.data(model.index(0, 2), Qt::DisplayRole).toString(), QString());
    // Vertical header numbers are 1-based, matching the spin boxes.
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toInt(), 1);
    // Only the first rows of a long sheet are shown.
    QList<QStringList> rows;
    for (int i = 0; i < 80; ++i) rows.append({QString::number(i)});
    model.set_sample(grid(rows));
    QCOMPARE(model.rowCount(), HeaderModel::SAMPLE_ROWS);
}

// Date sits on 0-based rows 1 and 8, so moving the header rows can make the word set, not unique,
// or outside the header.
void HeaderLayoutTest::common_word_check_waits_then_follows_header_rows() {
    QTemporaryDir dir;
    write_book(QDir(dir.path()).filePath("book.xlsx"),
               {{"S", {{"Title"}, {"Date", "Amount"}, {"#1", "#2"}, {}, {}, {}, {}, {}, {"Date"}, {"#3"}}}});
    Page page(dir.path());
    page.select();
    HeaderLayoutPanel* p = page.panel;
    // All 10 rows of the only sheet are shown once it is selected.
    QCOMPARE(p->header_model()->rowCount(), 10);

    p->lineedit_common_word()->setText("Date");
    // Nothing is decided before the check's delay has passed.
    QVERIFY(p->check_pending());
    QVERIFY(p->com_word().isEmpty());
    // QTRY_COMPARE pumps the event loop until the delayed check has run.
    QTRY_COMPARE(p->label_common_word_info()->text(), QStringLiteral("Common Word is Set"));
    QCOMPARE(p->com_word(), QStringLiteral("Date"));
    QCOMPARE(p->com_word_anchor_row(), 1);
    // Default header rows are 0..2 (spin boxes 1..3), so anchor 1 leaves one header row above it
    // and one below: upper = 1 - 0, lower = 2 - 1.
    QCOMPARE(p->key_upper_limit(), 1);
    QCOMPARE(p->key_lower_limit(), 1);
    // Matched cells get an icon: row 1 has one, while row 8 lies outside the header and has none.
    QVERIFY(!p->header_model()->cell_icon(1, 0).isNull());
    QVERIFY(p->header_model()->cell_icon(8, 0).isNull());

    // Header rows 0..8 now include both Date rows.
    page.set_rows(1, 9);
    QTRY_COMPARE(p->label_common_word_info()->text(), QStringLiteral("Not vertically unique."));
    QVERIFY(p->com_word().isEmpty());
    // Row 8 is marked too, although the word is rejected.
    QVERIFY(!p->header_model()->cell_icon(8, 0).isNull());

    // Rows 2..4 contain no Date, and the old marks are cleared.
    page.set_rows(3, 5);
    QTRY_COMPARE(p->label_common_word_info()->text(), QStringLiteral("Must be within header."));
    QVERIFY(p->com_word().isEmpty());
    QVERIFY(p->header_model()->cell_icon(1, 0).isNull());

    // The spin boxes bound each other: the end never above the start.
    QCOMPARE(p->spinbox_header_end()->minimum(), 3);
    QCOMPARE(p->spinbox_header_start()->maximum(), 5);
    // Spin values 3..5 give 0-based rows 2..4.
    QCOMPARE(p->head_start(), 2);
    QCOMPARE(p->head_end(), 4);
}

void HeaderLayoutTest::sample_menu_offers_entries_by_position_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("entries");
    // Header rows 2-3 (0-based 1..2) over the sample below.
    const QStringList all{"Set Header Start", "Set Header End", "Set Common Word", "Add Common Word"};
    // Rows above the header offer only Set Header Start, rows below only Set Header End, rows
    // inside both.
    QTest::newRow("above the header") << 0 << 0 << QStringList{"Set Header Start"};
    // A text cell inside the header also offers the keyword entries.
    QTest::newRow("header text cell") << 1 << 0 << all;
    // The number 5 cannot become a keyword, so only the row entries are offered.
    QTest::newRow("header number cell") << 1 << 1 << QStringList{"Set Header Start", "Set Header End"};
    // Row 2 has a single cell, so column 1 is empty and offers no keyword entries.
    QTest::newRow("last header row, empty cell") << 2 << 1 << QStringList{"Set Header Start", "Set Header End"};
    QTest::newRow("below the header") << 3 << 0 << QStringList{"Set Header End"};
    // Row 9 is past the four sample rows, so there is no menu at all.
    QTest::newRow("outside the cells") << 9 << 0 << QStringList{};
}

void HeaderLayoutTest::sample_menu_offers_entries_by_position() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, entries);
    QTemporaryDir dir;
    write_book(QDir(dir.path()).filePath("book.xlsx"), {{"S", {{"Title", "x"}, {"Date", "#5"}, {"Amount"}, {"a", "b"}}}});
    Page page(dir.path());
    page.select();
    page.set_rows(2, 3);
    QCOMPARE(page.panel->sample_menu_entries(row, column), entries);
}

void HeaderLayoutTest::sample_menu_sets_and_adds_common_words() {
    QTemporaryDir dir;
    // Row 0 holds A|B and Date; set_rows(1, 1) makes it the only header row.
    write_book(QDir(dir.path()).filePath("book.xlsx"), {{"S", {{"A|B", "Date"}, {"#1", "#2"}}}});
    Page page(dir.path());
    page.select();
    page.set_rows(1, 1);
    HeaderLayoutPanel* p = page.panel;
    // Copying a cell turns its pipe into a tilde so the word is not split into two entries.
    p->set_common_word_from(0, 0);
    QCOMPARE(p->lineedit_common_word()->text(), QStringLiteral("A~B"));
    // Adding joins the new entry with a pipe.
    p->add_common_word_from(0, 1);
    QCOMPARE(p->lineedit_common_word()->text(), QStringLiteral("A~B|Date"));
    p->add_common_word_from(0, 0);  // already an entry
    QCOMPARE(p->lineedit_common_word()->text(), QStringLiteral("A~B|Date"));
    // Waits for the delayed check to accept both entries.
    QTRY_COMPARE(p->com_word(), QStringLiteral("A~B|Date"));
    // The render matches the cell A|B through A~B.
    QVERIFY(page.render());
    // summary() is {files, sheets, tables}; one table is found here.
    QCOMPARE(p->summary()[2], 1);
}

// ---- render -----------------------------------------------------------------------

void HeaderLayoutTest::render_runs_the_check_again_first() {
    // Both Sales sheets have Date on their second row.
    QTemporaryDir dir;
    write_sales_folder(dir.path());
    Page page(dir.path());
    page.select({"Sales"});
    page.sample("east.xlsx", "Sales");
    HeaderLayoutPanel* p = page.panel;
    p->lineedit_common_word()->setText("Date");
    QTRY_COMPARE(p->com_word(), QStringLiteral("Date"));

    // Start Row moves below the keyword row and Render follows at once,
    // before the check's delay: the keyword row would lie above the header.
    p->spinbox_header_start()->setValue(3);
    // Editing the spin box only schedules a check.
    QVERIFY(p->check_pending());
    QSignalSpy busy(p, &HeaderLayoutPanel::busy_changed);
    p->on_render();
    // No busy signal means the render never started.
    QCOMPARE(busy.count(), 0);
    QVERIFY(!p->render_switch());
    QCOMPARE(page.script->warnings.size(), 1);
    QCOMPARE(page.script->warnings.at(0).second, QStringLiteral("Select a keyword/file/sheet before rendering columns."));
    // on_render ran the pending check itself, so the label already shows the outcome.
    QCOMPARE(p->label_common_word_info()->text(), QStringLiteral("Must be within header."));

    // A word typed and rendered at once is checked on the spot and used.
    p->spinbox_header_start()->setValue(1);
    // The header rows are back to 1..3 in spin terms, where Amount sits on row 2 of both Sales
    // sheets.
    p->lineedit_common_word()->setText("Amount");
    QVERIFY(p->check_pending());
    QVERIFY(page.render());
    QCOMPARE(p->com_word(), QStringLiteral("Amount"));
    // Three tables: two in east's Sales and one in west's.
    QCOMPARE(p->summary()[2], 3);
}

void HeaderLayoutTest::render_refuses_without_keyword_or_sheet() {
    QTemporaryDir dir;
    write_sales_folder(dir.path());
    Page page(dir.path());
    HeaderLayoutPanel* p = page.panel;
    // No sheet selected.
    p->on_render();
    // A sheet but a keyword found on two header rows.
    page.select({"Sales"});
    page.sample("east.xlsx", "Sales");
    // Header rows 0..8 cover both Date rows (1 and 5) of east's Sales.
    page.set_rows(1, 9);
    p->lineedit_common_word()->setText("Date");
    // Called right after setText, so the check runs here and rejects the word.
    p->on_render();
    QCOMPARE(page.script->warnings.size(), 2);
    for (const auto& [title, text] : page.script->warnings) {
        QCOMPARE(title, QStringLiteral("Warning!"));
        QCOMPARE(text, QStringLiteral("Select a keyword/file/sheet before rendering columns."));
    }
    QVERIFY(!p->render_switch());
}

void HeaderLayoutTest::render_fills_lists_and_missing_keyword_sheets() {
    QTemporaryDir dir;
    write_sales_folder(dir.path());
    Page page(dir.path());
    page.select();
    HeaderLayoutPanel* p = page.panel;
    // One entry per selected file.
    QCOMPARE(p->combobox_file_selection()->count(), 2);
    // A file's selected sheets, in character order.
    p->combobox_file_selection()->setCurrentIndex(p->combobox_file_selection()->findText("east.xlsx"));
    QCOMPARE(item_texts_of(p->combobox_sheet_selection()), (QStringList{"Notes", "Sales"}));
    // Index 1 is Sales, given the sorted order.
    p->combobox_sheet_selection()->setCurrentIndex(1);
    // Date is on row 2 of every Sales sheet; Notes has no Date at all.
    page.set_rows(2, 2);
    p->lineedit_common_word()->setText("Date");
    // The mapping tool stays off until a render succeeds.
    QVERIFY(!p->btn_mapping_tool()->isEnabled());
    QVERIFY(page.render());

    // Shared columns appear in every table and are listed alphabetically; Note exists only in
    // west's table.
    QCOMPARE(item_texts(p->listwidget_shared_columns()), (QStringList{"Amount", "Date"}));
    QCOMPARE(item_texts(p->listwidget_other_columns()), QStringList{"Note"});
    // Notes counts among the three sheets although it adds no table; the three tables are east's
    // two and west's one.
    QCOMPARE(p->label_render_summary()->text(), QStringLiteral("Summary\nFile(s): 2\nSheet(s): 3\nTable(s): 3"));
    QVERIFY(p->btn_mapping_tool()->isEnabled());
    QVERIFY(p->btn_chatgpt()->isEnabled());
    QVERIFY(!p->label_miss()->isHidden());
    // Sheets where the keyword was not found are listed as file-sheet, with nothing preselected.
    QCOMPARE(p->combobox_miss()->count(), 1);
    QCOMPARE(p->combobox_miss()->itemText(0), QStringLiteral("east.xlsx-Notes"));
    QCOMPARE(p->combobox_miss()->currentIndex(), -1);
    QVERIFY(p->pending_mapping_data().has_value());
    // The single header row holds the anchor, so no header rows lie above or below it.
    QCOMPARE(p->pending_mapping_data()->key_upper_limit, 0);
    QCOMPARE(p->pending_mapping_data()->key_lower_limit, 0);
    QVERIFY(page.window->statusBar()->currentMessage().startsWith("Rendering column names done! It took "));

    // Checking items sets their flags; a sheet selection change empties the area.
    p->listwidget_shared_columns()->item(0)->setSelected(true);
    // Selecting an item sets its flag in the shared or other map; unselected names map to false.
    QVERIFY(p->shared_head().value("Amount"));
    QVERIFY(!p->shared_head().value("Date"));
    QVERIFY(!p->other_head().value("Note"));
    page.sources->listwidget_sheet()->item(0)->setSelected(false);
    QVERIFY(!p->render_switch());
    QCOMPARE(p->listwidget_shared_columns()->count(), 0);
    QVERIFY(!p->btn_mapping_tool()->isEnabled());
    QVERIFY(p->combobox_miss()->isHidden());
    QVERIFY(p->label_render_summary()->text().isEmpty());
}

void HeaderLayoutTest::render_without_tables_drops_the_previous_render() {
    QTemporaryDir dir;
    write_sales_folder(dir.path());
    Page page(dir.path());
    QVERIFY(render_sales_on_keyword_row(page));
    HeaderLayoutPanel* p = page.panel;
    // A successful render leaves a dataset to combine.
    QVERIFY(p->dataset_new());
    select_shown(p->listwidget_shared_columns(), true);

    // A later render finds no table at all.
    p->on_render_finish(std::make_shared<const Frame>(), {2, 2, 0}, {}, Duration(5), std::make_shared<const vertical::DatasetNew>(),
                        std::make_shared<const Frame>(), {}, {}, 1, nullptr);
    QCOMPARE(page.script->warnings.size(), 1);
    QCOMPARE(page.script->warnings.at(0).first, QStringLiteral("Render failed!"));
    QCOMPARE(page.script->warnings.at(0).second, QStringLiteral("There is no common word found in all sheets"));
    QVERIFY(!p->btn_mapping_tool()->isEnabled());
    QVERIFY(!p->btn_chatgpt()->isEnabled());
    // The earlier render's dataset, mask and mapping data are all dropped, not just the lists.
    QVERIFY(!p->dataset_new());
    QVERIFY(!p->df_mask());
    QVERIFY(!p->pending_mapping_data().has_value());
    QCOMPARE(p->listwidget_shared_columns()->count(), 0);
    QVERIFY(p->label_render_summary()->text().isEmpty());
    // Nothing of the earlier tables can be combined.
    p->on_append();
    // on_append finds no selected columns, since the lists were emptied.
    QCOMPARE(page.script->warnings.last().second, QStringLiteral("Select columns before combining."));
}

// ---- combining and saving -----------------------------------------------------------

void HeaderLayoutTest::start_and_save_match_the_command_line_tool() {
    // The sources folder sits inside dir so the proposed name can be checked against its parent;
    // out keeps outputs away from the imported folder.
    QTemporaryDir dir, out;
    const QString folder = QDir(dir.path()).filePath("sources");
    write_sales_folder(folder);
    Page page(folder);
    page.select();
    HeaderLayoutPanel* p = page.panel;
    page.sample("east.xlsx", "Sales");
    // Header rows 0..1 with Date on row 1 give one row above the anchor and none below, the same
    // as --upper 1 --lower 0 for the tool.
    page.set_rows(1, 2);
    p->lineedit_common_word()->setText("Date");
    QVERIFY(page.render());
    // All shared and other columns are checked so the output keeps every column.
    select_shown(p->listwidget_shared_columns(), true);
    select_shown(p->listwidget_other_columns(), true);

    const QString window_csv = QDir(out.path()).filePath("window");
    // The chosen name has no extension; the panel appends .csv from the chosen filter.
    page.script->save_answers.append(FileChoice{window_csv, QStringLiteral("CSV utf-8(*.csv)")});
    QVERIFY(page.start_and_save());
    QCOMPARE(p->result_path(), window_csv + ".csv");
    QCOMPARE(p->label_output()->text(), "Success! File Path: " + window_csv + ".csv");
    QVERIFY(p->btn_open_result_file()->isEnabled());
    QCOMPARE(p->progbar_append()->value(), 100);
    QVERIFY(page.window->statusBar()->currentMessage().startsWith("Output file is generated! It took "));

    // The dialog: its title, the default name beside the root folder, every option.
    QCOMPARE(page.script->save_titles.value(0), QStringLiteral("Select destination folder and file name"));
    // The proposal sits in the parent of the imported folder, not inside it, with a time stamp
    // after the underscore.
    QVERIFY(page.script->save_proposals.value(0).startsWith(QDir(dir.path()).filePath("Fact Table_")));
    QCOMPARE(page.script->save_filters.value(0),
             (QStringList{"Excel(*.xlsx)", "CSV utf-8-sig(*.csv)", "CSV utf-8(*.csv)"}));

    const QString cli_csv = QDir(out.path()).filePath("cli.csv");
    QProcess cli;
    // DODEDIR_CLI_BIN names the tool's binary; vmerge runs on the same folder with the same
    // keyword and limits as the panel.
    cli.start(QStringLiteral(DODEDIR_CLI_BIN),
              {"vmerge", folder, "--key", "Date", "--upper", "1", "--lower", "0", "-o", cli_csv});
    QVERIFY(cli.waitForFinished(30000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    const QByteArray expected = read_all(cli_csv);
    // "paid, late" holds a comma, so the byte comparison also covers how fields with commas are
    // written.
    QVERIFY(expected.contains("paid, late"));
    QCOMPARE(read_all(p->result_path()), expected);

    // Goes through the scripted open_with_desktop, which records the path.
    p->open_result_file();
    QCOMPARE(page.script->opened, QStringList{p->result_path()});
}

void HeaderLayoutTest::start_needs_a_checked_column() {
    QTemporaryDir dir;
    write_sales_folder(dir.path());
    Page page(dir.path());
    QVERIFY(render_sales_on_keyword_row(page));
    // busy_changed never fires because on_append refuses before starting any work.
    QSignalSpy busy(page.panel, &HeaderLayoutPanel::busy_changed);
    page.panel->on_append();
    QCOMPARE(busy.count(), 0);
    QCOMPARE(page.script->warnings.size(), 1);
    QCOMPARE(page.script->warnings.at(0).second, QStringLiteral("Select columns before combining."));
}

void HeaderLayoutTest::cancelled_save_and_failed_open_are_reported() {
    QTemporaryDir dir;
    write_sales_folder(dir.path());
    Page page(dir.path());
    QVERIFY(render_sales_on_keyword_row(page));
    HeaderLayoutPanel* p = page.panel;
    select_shown(p->listwidget_shared_columns(), true);
    QVERIFY(!page.start_and_save());  // no answer: the dialog is cancelled
    QCOMPARE(p->label_output()->text(), QStringLiteral("Saving aborted."));
    QVERIFY(!p->btn_open_result_file()->isEnabled());
    // Every section frame is enabled again after the aborted save.
    for (QFrame* frame : page.window->section_frames()) QVERIFY(frame->isEnabled());

    page.script->open_succeeds = false;
    // A failed desktop open raises one general_error as well as setting the status message.
    QSignalSpy errors(p, &HeaderLayoutPanel::general_error);
    p->open_result_file();
    QCOMPARE(page.window->statusBar()->currentMessage(), QStringLiteral("File can't be opened!"));
    QCOMPARE(errors.count(), 1);
}

void HeaderLayoutTest::save_dialog_withholds_workbook_for_large_outputs_data() {
    // The workbook choice disappears from 1,048,575 rows or from 16,385 columns, and stays at one
    // row or one column fewer.
    QTest::addColumn<qulonglong>("rows");
    QTest::addColumn<qulonglong>("columns");
    QTest::addColumn<bool>("workbook");
    QTest::newRow("one row short of the limit") << 1048574ULL << 4ULL << true;
    QTest::newRow("1,048,575 rows") << 1048575ULL << 4ULL << false;
    QTest::newRow("16,384 columns") << 10ULL << 16384ULL << true;
    QTest::newRow("16,385 columns") << 10ULL << 16385ULL << false;
}

void HeaderLayoutTest::save_dialog_withholds_workbook_for_large_outputs() {
    QFETCH(qulonglong, rows);
    QFETCH(qulonglong, columns);
    QFETCH(bool, workbook);
    QTemporaryDir dir;
    write_sales_folder(dir.path());
    Page page(dir.path());
    // The time 2024-05-31 17:02:09 becomes the suffix 24-05-31-17-02-09 of the proposed name.
    page.panel->ask_output_file(rows, columns, QDateTime(QDate(2024, 5, 31), QTime(17, 2, 9)));
    QStringList expected{"CSV utf-8-sig(*.csv)", "CSV utf-8(*.csv)"};
    // The workbook filter, when allowed, comes first.
    if (workbook) expected.prepend("Excel(*.xlsx)");
    QCOMPARE(page.script->save_filters.value(0), expected);
    QCOMPARE(QFileInfo(page.script->save_proposals.value(0)).fileName(), QStringLiteral("Fact Table_24-05-31-17-02-09"));
}

void HeaderLayoutTest::level_one_lists_a_name_once_and_keeps_both_columns() {
    QTemporaryDir dir, out;
    // Two header rows: the top one gives Date, 2023, 2024 and the second Day, Sales, Sales, so
    // both year columns share the level-1 name Sales.
    write_book(QDir(dir.path()).filePath("book.xlsx"),
               {{"S", {{"Date", "2023", "2024"}, {"Day", "Sales", "Sales"}, {"Mon", "#1", "#2"}}}});
    Page page(dir.path());
    page.select();
    HeaderLayoutPanel* p = page.panel;
    page.set_rows(1, 2);
    p->lineedit_common_word()->setText("Date");
    QVERIFY(page.render());
    // The level count matches the two header rows.
    QCOMPARE(p->total_level(), 2);
    // Level 1 lists the names from the second header row.
    p->switch_level(1);
    QCOMPARE(p->list_widget_level(), 1);
    QCOMPARE(item_texts(p->listwidget_shared_columns()), (QStringList{"Day", "Sales"}));
    // Selecting the one Sales entry keeps both columns named Sales at that level.
    p->listwidget_shared_columns()->findItems("Sales", Qt::MatchExactly).at(0)->setSelected(true);
    page.script->save_answers.append(FileChoice{QDir(out.path()).filePath("o.csv"), "CSV utf-8(*.csv)"});
    QVERIFY(page.start_and_save());
    // Output columns join the header rows with pipes, after File, Sheet, Row and Table; Date|Day
    // is left out because it was not selected.
    QCOMPARE(read_all(p->result_path()).split('\n').at(0), QByteArray("File,Sheet,Row,Table,2023|Sales,2024|Sales"));
}

// ---- column settings files ------------------------------------------------------------

void HeaderLayoutTest::settings_file_text_has_numeric_column_order() {
    // Eleven columns, two tables given in reverse text order.
    std::vector<Label> cols;
    for (int c = 0; c < 11; ++c) cols.emplace_back(std::int64_t{c});
    // Index labels are file|sheet|table addresses, given b before a to show that the output sorts
    // them.
    Frame mask(cols, {Label(std::string("b.xlsx|S|1")), Label(std::string("a.xlsx|S|1"))});
    for (std::size_t c = 0; c < 11; ++c) {
        mask.set_text(0, c, "b" + std::to_string(c));
        // Table a's last column is empty text, which must still be written as an empty string.
        mask.set_text(1, c, c == 10 ? "" : "年" + std::to_string(c));
    }
    // The toggle frame has one include column over the same addresses.
    Frame toggle({Label(std::string("include"))}, mask.index());
    toggle.at(0, 0) = CellValue::boolean(true);
    toggle.at(1, 0) = CellValue::boolean(false);
    const QString text = QString::fromUtf8(column_settings_json(mask, toggle));

    // Each column key holds an object of address-to-name pairs, indented four spaces per level;
    // non-ASCII names are written as UTF-8, not escaped.
    QVERIFY(text.startsWith("[\n    {\n        \"0\": {\n            \"a.xlsx|S|1\": \"年0\",\n"));
    // Column keys are ordered by number, so 2 and 9 come before 10 instead of after it as text
    // order would put them.
    QVERIFY(text.indexOf("\"2\": {") < text.indexOf("\"10\": {"));
    QVERIFY(text.indexOf("\"9\": {") < text.indexOf("\"10\": {"));
    QVERIFY(text.contains("\"a.xlsx|S|1\": \"\",\n            \"b.xlsx|S|1\": \"b10\"\n        }\n    },"));
    // The second array element holds the include switches as JSON booleans.
    QVERIFY(text.endsWith("    {\n        \"include\": {\n            \"a.xlsx|S|1\": false,\n"
                          "            \"b.xlsx|S|1\": true\n        }\n    }\n]"));

    // Parsing the text back restores 11 columns and the same cells; a's empty last cell comes back
    // as empty text.
    const ColumnSettings back = parse_column_settings(text.toUtf8());
    QCOMPARE(back.mask.cols(), std::size_t{11});
    QCOMPARE(mask_lines(back.mask), (QStringList{"a.xlsx|S|1: 年0, 年1, 年2, 年3, 年4, 年5, 年6, 年7, 年8, 年9, ",
                                                  "b.xlsx|S|1: b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10"}));
    QCOMPARE(toggle_lines(back.toggle), (QStringList{"a.xlsx|S|1 off", "b.xlsx|S|1 on"}));
}

void HeaderLayoutTest::settings_round_trip_with_twelve_columns_and_switched_off_tables() {
    QTemporaryDir dir, out;
    const QString folder = QDir(dir.path()).filePath("sources");
    QStringList header, values;
    // Twelve columns c1..c12 over the values 1..12.
    for (int c = 1; c <= 12; ++c) {
        header.append(QStringLiteral("c%1").arg(c));
        values.append(QStringLiteral("#%1").arg(c));
    }
    QDir().mkpath(folder);
    // one.xlsx repeats header and values, giving the tables one|S|1 and one|S|2; two.xlsx gives
    // two|S|1.
    write_book(QDir(folder).filePath("one.xlsx"), {{"S", {header, values, header, values}}});
    write_book(QDir(folder).filePath("two.xlsx"), {{"S", {header, values}}});
    Page page(folder);
    page.select();
    HeaderLayoutPanel* p = page.panel;
    // c1 opens every table on its own single header row.
    page.set_rows(1, 1);
    p->lineedit_common_word()->setText("c1");
    QVERIFY(page.render());
    QCOMPARE(p->df_mask()->cols(), std::size_t{12});

    // A settings file that renames every column of one|S|2 in reverse order and
    // switches off two|S|1; written with its keys in text order (10 before 2).
    QString names;
    // Keys go 0, 1, 10, 11, 2, ... to show that import reads them as numbers; column c gets the
    // name r(12 - c), so column 0 becomes r12 and column 11 becomes r1.
    for (int c : {0, 1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9})
        names += QStringLiteral("\"%1\": {\"one.xlsx|S|2\": \"r%2\"},").arg(c).arg(12 - c);
    // Removes the comma after the last entry.
    names.chop(1);
    const QString handmade = QDir(out.path()).filePath("handmade.json");
    QFile f(handmade);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Only one|S|2 is renamed and only two|S|1 switched; the assertions below show every address
    // the file leaves out keeps its names and stays on.
    f.write(("[{" + names + "}, {\"include\": {\"two.xlsx|S|1\": false}}]").toUtf8());
    f.close();
    page.script->open_answers.append(handmade);
    p->import_settings();
    QCOMPARE(page.window->statusBar()->currentMessage(), QStringLiteral("Import columns settings done!"));
    QCOMPARE(mask_lines(*p->df_mask()).at(1),
             QStringLiteral("one.xlsx|S|2: r12, r11, r10, r9, r8, r7, r6, r5, r4, r3, r2, r1"));
    QCOMPARE(mask_lines(*p->df_mask()).at(0),
             QStringLiteral("one.xlsx|S|1: c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12"));
    QCOMPARE(toggle_lines(*p->df_mask_toggle()), (QStringList{"one.xlsx|S|1 on", "one.xlsx|S|2 on", "two.xlsx|S|1 off"}));
    // df_mask_temp holds only the two tables still switched on.
    QCOMPARE(p->df_mask_temp()->rows(), std::size_t{2});
    // The summary counts only active tables: one file, one sheet, two tables.
    QCOMPARE(p->label_render_summary()->text(), QStringLiteral("Summary\nFile(s): 1\nSheet(s): 1\nTable(s): 2"));
    // The lists follow the active tables: one|S|1's names and the renamed ones.
    QCOMPARE(p->listwidget_shared_columns()->count(), 0);
    // The c names and r names never meet, so no name is in both active tables and all 24 are
    // listed as other columns.
    QCOMPARE(p->listwidget_other_columns()->count(), 24);
    const QStringList mask_before = mask_lines(*p->df_mask());
    const QStringList toggle_before = toggle_lines(*p->df_mask_toggle());

    const QString exported = QDir(out.path()).filePath("exported.json");
    page.script->save_answers.append(FileChoice{exported, "JSON Files(*.json)"});
    // Export goes through the scripted save dialog; the proposal is checked to sit beside the
    // imported folder.
    p->export_settings();
    QCOMPARE(page.window->statusBar()->currentMessage(), QStringLiteral("Export columns settings done!"));
    QVERIFY(page.script->save_proposals.value(0).startsWith(QDir(dir.path()).filePath("Settings_")));
    QVERIFY(page.script->save_proposals.value(0).endsWith(".json"));

    // A fresh render, then the exported file brings everything back.
    p->reset_render_area();
    QVERIFY(page.render());
    // The render rebuilds names from the sheets, so the mask no longer matches the imported one.
    QVERIFY(mask_lines(*p->df_mask()) != mask_before);
    page.script->open_answers.append(exported);
    p->import_settings();
    QCOMPARE(mask_lines(*p->df_mask()), mask_before);
    QCOMPARE(toggle_lines(*p->df_mask_toggle()), toggle_before);
    // Import also refreshes the data handed to the mapping tool.
    QVERIFY(p->pending_mapping_data().has_value());
    QCOMPARE(mask_lines(*p->pending_mapping_data()->df_mask), mask_before);
}

void HeaderLayoutTest::settings_import_failures_are_reported_data() {
    QTest::addColumn<QByteArray>("file");  // empty: the dialog is cancelled
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("errors");
    // A cancelled dialog is not an error, so no general_error is raised.
    QTest::newRow("cancelled") << QByteArray() << "Import columns settings aborted!" << 0;
    QTest::newRow("not JSON") << QByteArray("{ nope") << "Import columns settings failed!" << 1;
    // Column keys must parse as numbers.
    QTest::newRow("column key not a number") << QByteArray(R"([{"a": {}}, {"include": {}}])")
                                            << "Import columns settings failed!" << 1;
    // The second element lacks the include object.
    QTest::newRow("no switch") << QByteArray(R"([{"0": {}, "1": {}}, {}])") << "Import columns settings failed!" << 1;
    // Three columns against the two of the rendered table; the message gives both counts.
    QTest::newRow("another width")
        << QByteArray(R"([{"0": {"book.xlsx|S|1": "x"}, "1": {}, "2": {}}, {"include": {}}])")
        << "Import columns settings failed! The file has 3 columns, the tables have 2." << 1;
}

void HeaderLayoutTest::settings_import_failures_are_reported() {
    QFETCH(QByteArray, file);
    QFETCH(QString, status);
    QFETCH(int, errors);
    QTemporaryDir dir, out;
    write_book(QDir(dir.path()).filePath("book.xlsx"), {{"S", {{"Date", "Amount"}, {"#1", "#2"}}}});
    Page page(dir.path());
    page.select();
    HeaderLayoutPanel* p = page.panel;
    p->lineedit_common_word()->setText("Date");
    QVERIFY(page.render());
    const QStringList mask_before = mask_lines(*p->df_mask());
    if (!file.isEmpty()) {
        const QString path = QDir(out.path()).filePath("settings.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        page.script->open_answers.append(path);
    }
    QSignalSpy error_spy(p, &HeaderLayoutPanel::general_error);
    p->import_settings();
    QCOMPARE(page.window->statusBar()->currentMessage(), status);
    QCOMPARE(error_spy.count(), errors);
    // A failed or cancelled import leaves the mask untouched.
    QCOMPARE(mask_lines(*p->df_mask()), mask_before);
}

void HeaderLayoutTest::export_cancelled_is_reported() {
    QTemporaryDir dir;
    write_book(QDir(dir.path()).filePath("book.xlsx"), {{"S", {{"Date", "Amount"}, {"#1", "#2"}}}});
    Page page(dir.path());
    page.select();
    page.panel->lineedit_common_word()->setText("Date");
    QVERIFY(page.render());
    // No save answer is queued, so the export dialog returns nothing and the export is aborted.
    page.panel->export_settings();
    QCOMPARE(page.window->statusBar()->currentMessage(), QStringLiteral("Export columns settings aborted!"));
    // This title differs in wording from the combine save dialog's.
    QCOMPARE(page.script->save_titles.value(0), QStringLiteral("Select destination folder and set the file name"));
    QCOMPARE(page.script->save_filters.value(0), QStringList{"JSON Files(*.json)"});
}

void HeaderLayoutTest::application_reset_clears_the_panel() {
    QTemporaryDir dir, out;
    write_sales_folder(dir.path());
    Page page(dir.path());
    page.select();
    HeaderLayoutPanel* p = page.panel;
    page.sample("east.xlsx", "Sales");
    // Header rows 2..4 in spin terms; the reset must bring them back to 1..3.
    page.set_rows(2, 4);
    p->lineedit_common_word()->setText("Date");
    QVERIFY(page.render());
    select_shown(p->listwidget_shared_columns(), true);
    select_shown(p->listwidget_other_columns(), true);
    page.script->save_answers.append(FileChoice{QDir(out.path()).filePath("o"), "CSV utf-8(*.csv)"});
    // A finished save comes first, so the reset has a result path, output label and progress to
    // clear.
    QVERIFY(page.start_and_save());

    // The reset also empties the sources panel's file list, not just this panel.
    p->btn_reset()->click();
    // Default header rows are 0..2, shown as 1..3.
    QCOMPARE(p->head_start(), 0);
    QCOMPARE(p->head_end(), 2);
    QCOMPARE(p->spinbox_header_start()->value(), 1);
    QCOMPARE(p->spinbox_header_end()->value(), 3);
    QVERIFY(p->com_word().isEmpty());
    QVERIFY(p->lineedit_common_word()->text().isEmpty());
    QVERIFY(p->label_common_word_info()->text().isEmpty());
    QCOMPARE(p->listwidget_other_columns()->count(), 0);
    QVERIFY(!p->df_mask());
    QVERIFY(!p->dataset_new());
    QVERIFY(p->combobox_miss()->isHidden());
    QVERIFY(p->label_miss()->isHidden());
    QCOMPARE(p->progbar_render()->value(), 0);
    QCOMPARE(p->progbar_append()->value(), 0);
    QVERIFY(!p->btn_open_result_file()->isEnabled());
    QVERIFY(p->result_path().isEmpty());
    QVERIFY(p->label_output()->text().isEmpty());
    QVERIFY(!p->btn_mapping_tool()->isEnabled());
    QCOMPARE(p->header_model()->rowCount(), 0);
    QCOMPARE(p->combobox_file_selection()->count(), 0);
    QVERIFY(page.sources->listwidget_file()->count() == 0);
}

// ---- usage record --------------------------------------------------------------------

void HeaderLayoutTest::usage_record_json_texts_data() {
    QTest::addColumn<QStringList>("pairs");  // key, value, key, value, ...
    QTest::addColumn<QString>("json");
    QTest::newRow("empty") << QStringList{} << "{}";
    // std::map hands the keys over sorted; pairs are written as "key": "value" and separated by a
    // comma and a space.
    QTest::newRow("keys in order, comma and space") << QStringList{"b", "2", "a", "1"} << R"({"a": "1", "b": "2"})";
    QTest::newRow("non-ASCII as \\u") << QStringList{"年", "é"} << R"({"\u5e74": "\u00e9"})";
    QTest::newRow("quotes, backslashes, controls") << QStringList{"q\"x", "a\\b\n\t"}
                                                  << R"({"q\"x": "a\\b\n\t"})";
    // A character beyond the basic plane becomes a UTF-16 surrogate pair.
    QTest::newRow("beyond the basic plane") << QStringList{"k", "😀"} << R"({"k": "\ud83d\ude00"})";
}

void HeaderLayoutTest::usage_record_json_texts() {
    QFETCH(QStringList, pairs);
    QFETCH(QString, json);
    std::map<std::string, std::string> map;
    // Pairs are read two at a time; an odd trailing entry would be ignored.
    for (int i = 0; i + 1 < pairs.size(); i += 2) map[pairs[i].toStdString()] = pairs[i + 1].toStdString();
    QCOMPARE(one_line_json(map), json);
}

void HeaderLayoutTest::usage_record_fields() {
    // Two origin columns share the name Amount|USD; the mask renames the second to Amount_1|USD_1
    // and Date to Day.
    auto origin = std::make_shared<Frame>(grid({{"Amount|USD", "Amount|USD", "Date"}}));
    origin->set_index({Label(std::string("a.xlsx|S|1"))});
    auto mask = std::make_shared<Frame>(grid({{"Amount|USD", "Amount_1|USD_1", "Day"}}));
    mask->set_index(origin->index());
    UsageFacts facts;
    facts.start = QDateTime(QDate(2024, 5, 31), QTime(17, 2, 9, 250));
    facts.end = QDateTime(QDate(2024, 5, 31), QTime(17, 2, 10));
    // summary is {files, sheets, tables}, matching files 1, sheets 2, tables 3 below.
    facts.summary = {1, 2, 3};
    facts.rows = 40;
    facts.columns = 7;
    facts.shared_head_origin = {{"Date", false}};
    facts.other_head_origin = {{"Amount|USD", false}, {"Note", false}};
    facts.df_origin = origin;
    facts.df_mask = mask;
    const QJsonObject r = usage_statistics_record(facts);
    // 250 milliseconds appear as six fraction digits; the end time, with zero milliseconds, has no
    // fraction at all.
    QCOMPARE(r.value("start_time").toString(), QStringLiteral("2024-05-31T17:02:09.250000"));
    QCOMPARE(r.value("end_time").toString(), QStringLiteral("2024-05-31T17:02:10"));
    QCOMPARE(r.value("files").toInt(), 1);
    QCOMPARE(r.value("sheets").toInt(), 2);
    QCOMPARE(r.value("tables").toInt(), 3);
    QCOMPARE(r.value("rows").toInt(), 40);
    QCOMPARE(r.value("columns").toInt(), 7);
    // Column flag maps are stored as one-line JSON texts, not nested objects.
    QCOMPARE(r.value("shared_columns").toString(), QStringLiteral(R"({"Date": false})"));
    QCOMPARE(r.value("other_columns").toString(), QStringLiteral(R"({"Amount|USD": false, "Note": false})"));
    // One entry per distinct original name, keyed as in df_origin and valued as in df_mask; the
    // duplicated Amount|USD appears once, mapped to the second column's new name.
    QCOMPARE(r.value("mapping_dict").toString(),
             QStringLiteral(R"({"Amount|USD": "Amount_1|USD_1", "Date": "Day"})"));
    QVERIFY(r.contains("system"));
    QVERIFY(r.contains("version"));
}

int main(int argc, char** argv) { return dodedir::app::testing::run_in_own_home<HeaderLayoutTest>(argc, argv); }

#include "header_layout_test.moc"
