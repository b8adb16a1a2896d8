/*
 * Builds main windows in prepared states from generated sample workbooks. Each sample folder is a
 * temporary directory filled on first use and removed at program exit. Each window maker imports a
 * folder into the sources panel and spins an event loop until loading or rendering ends. It then
 * selects files, sheets or columns. The returned widget has no parent, so the caller owns it.
 */
#include "main_window_sample.h"

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "dodedir/io/xlsx_writer.h"
#include "dodedir/theme/reverse_spin_box.h"
#include "mainwindow/main_window.h"
#include "vertical/header_layout_panel.h"
#include "vertical/source_lists.h"
#include "vertical/sources_panel.h"
#include "views/deselect_file_window.h"

namespace dodedir::app::tools {

namespace {

// Each sheet holds only the text "Region" in its first cell.
void workbook(const QString& path, const QStringList& sheets) {
    io::XlsxWriter book(path.toStdString());
    for (const QString& s : sheets) book.add_sheet(s.toStdString()).write_text(0, 0, "Region");
    book.save();
}

// A file that cannot be opened is simply not written; no error is reported.
void text_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// Made once per run and removed when the program ends.
const QString& sample_folder() {
    // Static locals make the folder and its files get created on the first call only, and
    // QTemporaryDir removes the folder when statics are destroyed at exit.
    static QTemporaryDir dir;
    static const bool made = [] {
        const QDir root(dir.path());
        root.mkpath(QStringLiteral("archive"));
        workbook(root.filePath(QStringLiteral("north_region.xlsx")), {"Sheet1", "Summary"});
        workbook(root.filePath(QStringLiteral("south_region.xlsx")), {"Sheet1", "Notes"});
        workbook(root.filePath(QStringLiteral("east_region.xlsx")), {"Sheet1", "Summary"});
        // The .xlsx name holds plain text, and the csv sits in a subfolder.
        text_file(root.filePath(QStringLiteral("broken_report.xlsx")), "not a workbook");
        text_file(root.filePath(QStringLiteral("archive/2023_totals.csv")), "region,total\nnorth,12\n");
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

// Runs the event loop until `done` holds.
void wait_until(const std::function<bool()>& done) {
    // A timer checks done every 10 ms inside a local event loop, so queued work keeps running
    // meanwhile. There is no time limit, so the function returns only once done holds.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start(10);
    loop.exec();
}

MainWindow* loaded_window(const QString& lang) {
    auto* window = new MainWindow({}, {{"email", "someone@example.com"}}, lang);
    SourcesPanel* panel = window->sources_panel();
    panel->import_folder(sample_folder());
    // The lists are searched only after is_loading reports false.
    wait_until([panel] { return !panel->is_loading(); });
    // A name with no match is skipped, since value(0) on an empty result gives nullptr.
    for (const char* name : {"north_region.xlsx", "east_region.xlsx"})
        if (QListWidgetItem* item = panel->listwidget_file()->findItems(name, Qt::MatchExactly).value(0))
            item->setSelected(true);
    // Summary exists in the north and east workbooks but not in south.
    if (QListWidgetItem* sheet = panel->listwidget_sheet()->findItems("Summary", Qt::MatchExactly).value(0))
        sheet->setSelected(true);
    return window;
}

// Monthly sales reports of three offices: a title row, then a table headed
// by two rows (Date, Product, Sales over Units and Revenue); south adds a
// Discount column, east has a sheet without any table.
const QString& sales_folder() {
    // Same once-only pattern as sample_folder, with its own temporary directory.
    static QTemporaryDir dir;
    static const bool made = [] {
        const QDir root(dir.path());
        const auto book = [&](const char* name, bool discount, bool notes) {
            io::XlsxWriter writer(root.filePath(QString::fromLatin1(name)).toStdString());
            io::XlsxSheet& sheet = writer.add_sheet("Sales");
            sheet.write_text(0, 0, std::string("Monthly sales - ") + name);
            // Headers sit in zero-based rows 2 and 3: Sales stands above Units, Revenue has a
            // blank top cell, and empty strings leave cells unwritten. A width of 4 drops the
            // Discount column.
            const std::vector<std::string> top{"Date", "Product", "Sales", "", "Discount"};
            const std::vector<std::string> second{"", "", "Units", "Revenue", ""};
            const std::size_t width = discount ? 5 : 4;
            for (std::uint16_t c = 0; c < width; ++c) {
                if (!top[c].empty()) sheet.write_text(2, c, top[c]);
                if (!second[c].empty()) sheet.write_text(3, c, second[c]);
            }
            const char* products[] = {"Tea", "Coffee", "Cocoa", "Juice"};
            for (std::uint32_t r = 0; r < 8; ++r) {
                // Eight data rows start at row 4. Months cycle from 1 to 6 and the day is "1"
                // followed by r, so r = 7 gives "2024-02-17".
                sheet.write_text(4 + r, 0, "2024-0" + std::to_string(1 + r % 6) + "-1" + std::to_string(r));
                sheet.write_text(4 + r, 1, products[r % 4]);
                // Units grow by 3 from 10 and revenue by 17 from 120.5, so row r = 2 holds 16 and
                // 154.5.
                sheet.write_number(4 + r, 2, 10 + 3 * r);
                sheet.write_number(4 + r, 3, 120.5 + 17 * r);
                if (discount) sheet.write_number(4 + r, 4, 0.05);
            }
            // Only east gets the extra Notes sheet, which holds one line of text and no table.
            if (notes) writer.add_sheet("Notes").write_text(0, 0, "Figures checked by the office");
            writer.save();
        };
        book("north_office.xlsx", false, false);
        book("south_office.xlsx", true, false);
        book("east_office.xlsx", false, true);
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

}  // namespace

QWidget* make_rendered_main_window(const QString& lang) {
    auto* window = new MainWindow({}, {{"email", "someone@example.com"}}, lang);
    // Tall enough to show the whole vertical page.
    window->resize(1200, 1320);
    SourcesPanel* sources = window->sources_panel();
    sources->import_folder(sales_folder());
    wait_until([sources] { return !sources->is_loading(); });
    // Every file and sheet shown after the import is selected.
    select_shown(sources->listwidget_file(), true);
    select_shown(sources->listwidget_sheet(), true);
    HeaderLayoutPanel* panel = window->header_layout_panel();
    // Renders from south_office.xlsx, the only workbook written with a Discount column, using
    // header rows 3 to 4 and "Date" as the common word.
    panel->combobox_file_selection()->setCurrentIndex(panel->combobox_file_selection()->findText("south_office.xlsx"));
    panel->spinbox_header_end()->setValue(4);
    panel->spinbox_header_start()->setValue(3);
    panel->lineedit_common_word()->setText(QStringLiteral("Date"));
    panel->on_render();
    // The loop waits until render_switch reports true; only then are the shared columns searched.
    wait_until([panel] { return panel->render_switch(); });
    // MatchEndsWith selects every shared column whose text ends with one of the names, not only
    // exact matches.
    for (const char* name : {"Date", "Product", "Revenue"})
        for (QListWidgetItem* item : panel->listwidget_shared_columns()->findItems(name, Qt::MatchEndsWith))
            item->setSelected(true);
    return window;
}

QWidget* make_loaded_main_window(const QString& lang) {
    MainWindow* window = loaded_window(lang);
    // One sheet with a file dissociated, so its half circle shows.
    window->sources_panel()->on_sheet_exl_files(QStringLiteral("Sheet1"), {QStringLiteral("east_region.xlsx")},
                                                {QStringLiteral("north_region.xlsx")});
    return window;
}

QWidget* make_deselect_file_window(const QString& lang) {
    // The main window only provides the loaded state; it goes with the window.
    MainWindow* window = loaded_window(lang);
    // The file lists match loaded_window's selection: both selected files, with east alone in the
    // second list.
    auto* deselect = new DeselectFileWindow(QStringLiteral("Sheet1"), {"north_region.xlsx", "east_region.xlsx"},
                                            {"east_region.xlsx"});
    // The main window is never shown and is deleted later when the deselect window is destroyed,
    // so the caller owns only the returned widget.
    QObject::connect(deselect, &QObject::destroyed, window, &QObject::deleteLater);
    return deselect;
}

}  // namespace dodedir::app::tools
