#include "main_window_sample.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "dodedir/io/xlsx_writer.h"
#include "mainwindow/main_window.h"
#include "vertical/source_lists.h"
#include "vertical/sources_panel.h"
#include "views/deselect_file_window.h"

namespace dodedir::app::tools {

namespace {

void workbook(const QString& path, const QStringList& sheets) {
    io::XlsxWriter book(path.toStdString());
    for (const QString& s : sheets) book.add_sheet(s.toStdString()).write_text(0, 0, "Region");
    book.save();
}

void text_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// Made once per run and removed when the program ends.
const QString& sample_folder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        const QDir root(dir.path());
        root.mkpath(QStringLiteral("archive"));
        workbook(root.filePath(QStringLiteral("north_region.xlsx")), {"Sheet1", "Summary"});
        workbook(root.filePath(QStringLiteral("south_region.xlsx")), {"Sheet1", "Notes"});
        workbook(root.filePath(QStringLiteral("east_region.xlsx")), {"Sheet1", "Summary"});
        text_file(root.filePath(QStringLiteral("broken_report.xlsx")), "not a workbook");
        text_file(root.filePath(QStringLiteral("archive/2023_totals.csv")), "region,total\nnorth,12\n");
        return true;
    }();
    (void)made;
    static const QString path = dir.path();
    return path;
}

MainWindow* loaded_window(const QString& lang) {
    auto* window = new MainWindow({}, {{"email", "someone@example.com"}}, lang);
    SourcesPanel* panel = window->sources_panel();
    panel->import_folder(sample_folder());
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!panel->is_loading()) loop.quit();
    });
    poll.start(10);
    loop.exec();
    for (const char* name : {"north_region.xlsx", "east_region.xlsx"})
        if (QListWidgetItem* item = panel->listwidget_file()->findItems(name, Qt::MatchExactly).value(0))
            item->setSelected(true);
    if (QListWidgetItem* sheet = panel->listwidget_sheet()->findItems("Summary", Qt::MatchExactly).value(0))
        sheet->setSelected(true);
    return window;
}

}  // namespace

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
    auto* deselect = new DeselectFileWindow(QStringLiteral("Sheet1"), {"north_region.xlsx", "east_region.xlsx"},
                                            {"east_region.xlsx"});
    QObject::connect(deselect, &QObject::destroyed, window, &QObject::deleteLater);
    return deselect;
}

}  // namespace dodedir::app::tools
