/*
 * Builds the sources panel and runs its data flow. An import starts a WorkerLoadFiles task on the
 * shared thread pool, and its reports are batched into the file list by a short timer. The
 * finished load's dataset feeds the sheet list, which is rebuilt from the selected files' sheets
 * on every file selection change. Sheet items show how many of their files were excluded in the
 * deselect-files window. The CSV preview and trimmed renders replace the dataset with an edited
 * copy. Each load carries a generation number, so reports from a superseded load are ignored.
 */
#include "vertical/sources_panel.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "dodedir/app/resource_paths.h"
#include "dodedir/app/utility_functions.h"
#include "dodedir/theme/component_styles.h"
#include "dodedir/theme/theme.h"
#include "dodedir/theme/tokens.h"
#include "dodedir/vertical/source_loading.h"
#include "mainwindow/menu_icon.h"
#include "vertical/source_lists.h"
#include "vertical/worker_load_files.h"
#include "views/csv_preview/csv_preview.h"
#include "views/csv_preview/csv_separators.h"
#include "views/deselect_file_window.h"

namespace dodedir::app {

using namespace theme::tokens;

namespace {

QString tr_main(const char* text) { return QCoreApplication::translate("main", text); }

// A broken file's item: it keeps its icon and can never be selected.
constexpr int kFileGoodRole = Qt::UserRole + 1;

// The home folder joined with Desktop. It is not checked to exist; the dialogs only use it as
// their starting folder.
QString desktop_folder() { return QDir(QDir::homePath()).filePath(QStringLiteral("Desktop")); }

}  // namespace

// The widgets must exist before texts and styles are applied to them, so build runs first.
SourcesPanel::SourcesPanel(QThreadPool* pool, QWidget* parent) : QFrame(parent), pool_(pool) {
    setObjectName(QStringLiteral("frame_1"));
    build();
    refresh_language();
    refresh_theme();
}

// load_cancel_ holds a flag only from start_load until a finish or failure report is taken, so an
// idle panel has nothing to set.
SourcesPanel::~SourcesPanel() {
    // A load still running stops after its current file; its reports are dropped.
    if (load_cancel_) load_cancel_->store(true);
}

void SourcesPanel::build() {
    btn_open_file_ = new QPushButton(this);
    btn_open_file_->setObjectName(QStringLiteral("btn_open_file"));
    // The menu is parented to the button and is destroyed with it. The action texts are filled in
    // by refresh_language.
    import_menu_ = new QMenu(btn_open_file_);
    action_open_folder_ = import_menu_->addAction(menu_icon(set_svg_icon(QStringLiteral("open_file_folder.svg"))), {});
    action_open_files_ = import_menu_->addAction(menu_icon(set_svg_icon(QStringLiteral("select_files.svg"))), {});
    btn_open_file_->setMenu(import_menu_);
    connect(action_open_folder_, &QAction::triggered, this, &SourcesPanel::on_open_folder);
    connect(action_open_files_, &QAction::triggered, this, &SourcesPanel::on_open_files);

    label_file_ = new QLabel(this);
    label_file_->setObjectName(QStringLiteral("label_file"));
    label_file_->setWordWrap(true);
    progbar_file_ = new QProgressBar(this);
    progbar_file_->setObjectName(QStringLiteral("progbar_file"));
    progbar_file_->setFixedHeight(8);
    progbar_file_->setTextVisible(false);
    // The bar shows the percentage of files reported so far, as set by flush_reported_files.
    progbar_file_->setRange(0, 100);
    progbar_file_->setValue(0);

    title_files_ = new QLabel(this);
    title_files_->setObjectName(QStringLiteral("headingLabel"));
    title_sheets_ = new QLabel(this);
    title_sheets_->setObjectName(QStringLiteral("headingLabel"));
    lineedit_file_ = make_search_box("lineedit_file", this);
    lineedit_sheet_ = make_search_box("lineedit_sheet", this);
    listwidget_file_ = make_list("listwidget_file", this);
    listwidget_sheet_ = make_list("listwidget_sheet", this);

    auto* import_column = new QVBoxLayout;
    import_column->setSpacing(SPACING_MD);
    import_column->addWidget(btn_open_file_);
    import_column->addWidget(label_file_);
    import_column->addWidget(progbar_file_);
    import_column->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(SPACING_LG, SPACING_LG, SPACING_LG, SPACING_LG);
    row->setSpacing(SPACING_LG);
    row->addLayout(import_column, 2);
    row->addLayout(list_column(title_files_, lineedit_file_, listwidget_file_), 5);
    row->addLayout(list_column(title_sheets_, lineedit_sheet_, listwidget_sheet_), 5);

    // The batch timer is single-shot at 40 ms, so files reported within that span are listed
    // together.
    flush_timer_ = new QTimer(this);
    flush_timer_->setSingleShot(true);
    flush_timer_->setInterval(40);
    connect(flush_timer_, &QTimer::timeout, this, &SourcesPanel::flush_reported_files);

    connect(listwidget_file_, &QListWidget::itemSelectionChanged, this, &SourcesPanel::on_file_selection_changed);
    connect(listwidget_sheet_, &QListWidget::itemSelectionChanged, this, &SourcesPanel::on_sheet_selection_changed);
    // Filtering only hides items and leaves the selection as it was, so a hidden selected file
    // still counts.
    connect(lineedit_file_, &QLineEdit::textChanged, this, [this](const QString& t) { filter_items(listwidget_file_, t); });
    connect(lineedit_sheet_, &QLineEdit::textChanged, this,
            [this](const QString& t) { filter_items(listwidget_sheet_, t); });
    connect(listwidget_file_, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { show_context_menu(listwidget_file_, pos); });
    connect(listwidget_sheet_, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { show_context_menu(listwidget_sheet_, pos); });

    // The preview dialog is made once and reused. Its result arrives through preview_done and is
    // unpacked into the batch's reloaded tables and failures.
    csv_preview_ = new CSVPreview(this);
    connect(this, &SourcesPanel::csv_preview_requested, this, &SourcesPanel::open_csv_preview);
    connect(csv_preview_, &CSVPreview::preview_done, this,
            [this](const CsvEncodeMap& records, const QStringList&, const CsvReloadBatchPtr& batch) {
                on_csv_preview_done(records, batch->tables, batch->failures);
            });
}

void SourcesPanel::refresh_language() {
    btn_open_file_->setText(tr_main("Import Data"));
    btn_open_file_->setToolTip(tr_main("Files (*.xlsx *.xls *xlsm *xlsb *.csv)"));
    action_open_folder_->setText(tr_main("Open File Folder"));
    action_open_files_->setText(tr_main("Open Files"));
    title_files_->setText(QCoreApplication::translate("MainWindow", "Select Files"));
    title_sheets_->setText(QCoreApplication::translate("MainWindow", "Select Sheets"));
    lineedit_file_->setPlaceholderText(tr_main("Search"));
    lineedit_sheet_->setPlaceholderText(tr_main("Search"));
    // Sheet tooltips are translated texts, so every sheet item is refreshed.
    for (int i = 0; i < listwidget_sheet_->count(); ++i) update_sheet_item(i);
    if (deselect_window_) deselect_window_->refresh_language();
    csv_preview_->refresh_language();
}

void SourcesPanel::refresh_theme() {
    progbar_file_->setStyleSheet(theme::get_progress_bar_style(theme::is_dark_mode()));
    // Room for the drop-down arrow, so it does not sit on the text.
    btn_open_file_->setStyleSheet(QStringLiteral(
        "QPushButton#btn_open_file { padding-right: %1px; }\n"
        "QPushButton#btn_open_file::menu-indicator { subcontrol-origin: padding; subcontrol-position: right center;"
        " right: %2px; }")
                                      .arg(SPACING_XL + SPACING_SM)
                                      .arg(SPACING_MD));
}

// ---- import and loading -------------------------------------------------

void SourcesPanel::on_open_folder() {
    // A cancelled dialog gives an empty folder, which import_folder turns into no load.
    const QString folder = QFileDialog::getExistingDirectory(this, tr_main("Select Directory"), desktop_folder());
    import_folder(folder);
}

void SourcesPanel::on_open_files() {
    const QString filters = QStringList{tr_main("Files (*.xlsx *.xls *xlsm *xlsb *.csv)"),
                                        tr_main("Excel Workbook(*.xlsx)"),
                                        tr_main("Excel Macro-Enabled Workbook (*.xlsm)"),
                                        tr_main("Excel Binary Workbook (*.xlsb)"), tr_main("CSV File(*.csv)")}
                                .join(QStringLiteral(";;"));
    // Cancelling gives an empty list, so import_files starts no load.
    const QStringList files = QFileDialog::getOpenFileNames(this, tr_main("Select Files"), desktop_folder(), filters);
    import_files(files);
}

void SourcesPanel::import_folder(const QString& folder) {
    // reset_requested is emitted after start_load, and also when the folder is empty.
    if (!folder.isEmpty()) start_load(folder, {});
    emit reset_requested();
}

void SourcesPanel::import_files(const QStringList& files) {
    if (!files.isEmpty()) start_load({}, files);
    emit reset_requested();
}

void SourcesPanel::start_load(const QString& folder, const QStringList& files) {
    // A load still under way is superseded: it stops, and whatever it still
    // reports is dropped by its generation number.
    if (load_cancel_) load_cancel_->store(true);
    // Example: load 3 is running and a new one starts, so load_generation_ becomes 4. The lambdas
    // of load 3 compare their captured 3 with 4 and drop its reports.
    const int generation = ++load_generation_;
    auto* task = new WorkerLoadFiles(folder, files);
    // The panel keeps its own share of the task's cancel flag, so it can signal the task without
    // holding the task itself.
    load_cancel_ = task->cancel_flag();
    SignalsManager* s = task->signals_manager();
    // current is copied into each connection, so every report is checked against the generation
    // its load started with.
    const auto current = [this, generation] { return generation == load_generation_; };
    connect(s, &SignalsManager::load_process_signal, this,
            [this, current](const QString& file, bool good, int cur, int total, const QString& enc, const QString& root) {
                if (current()) on_load_process(file, good, cur, total, enc, root);
            });
    connect(s, &SignalsManager::load_finish_signal, this,
            [this, current](const QDateTime& start, const QDateTime& end, const DatasetAllPtr& data, int unreadable,
                            int cur, int total, const QString& root) {
                if (current()) on_load_finish(start, end, data, unreadable, cur, total, root);
            });
    connect(s, &SignalsManager::load_fail_signal, this, [this, current](const QString& error) {
        if (current()) on_load_fail(error);
    });
    // Unreadable files reach the activity log whichever load they belong to.
    connect(s, &SignalsManager::general_error_signal, this, &SourcesPanel::general_error);
    // loading_ and busy_changed(true) are set before the task is queued, so the page is disabled
    // before any report is handled.
    loading_ = true;
    emit busy_changed(true);
    pool_->start(task);
}

void SourcesPanel::on_load_process(const QString& file, bool file_good, int current, int total,
                                   const QString& encoding, const QString& root) {
    // A CSV file gets a record with the comma as delimiter and the encoding the loader reported,
    // keyed by its path relative to root. A file reported twice replaces its earlier record.
    if (vertical::is_csv_source(file.toStdString())) {
        CsvEncodeRecord record;
        record.encoding = encoding;
        record.delimiter = comma_key();
        record.file_good = file_good;
        record.full_path = QDir(root).filePath(file);
        csv_encode_map_.insert(file, record);
    }
    // The file is only queued here. The list, progress bar and status text are updated in
    // flush_reported_files, and only the latest current and total are kept.
    reported_.append({file, file_good});
    reported_current_ = current;
    reported_total_ = total;
    // Restarting a running timer would push the flush back with every report, so only an idle
    // timer is started.
    if (!flush_timer_->isActive()) flush_timer_->start();
}

void SourcesPanel::flush_reported_files() {
    // Stopping the timer matters when the finish or fail handler calls this directly: the batch is
    // listed now and no later timeout fires for it.
    flush_timer_->stop();
    if (reported_.isEmpty()) return;
    // New items follow the current search text, so a file that does not match arrives hidden.
    const QString filter = lineedit_file_->text();
    QListWidgetItem* last = nullptr;
    for (const ReportedFile& r : std::as_const(reported_)) {
        auto* item = new QListWidgetItem(r.file, listwidget_file_);
        item->setData(kFileGoodRole, r.file_good);
        if (r.file_good) {
            item->setIcon(box_icon(false));
        } else {
            item->setIcon(broken_file_icon());
            // A broken file loses the selectable flag, so clicks, select_shown and
            // update_box_icons leave it alone and it keeps the broken icon.
            item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        }
        item->setHidden(!filter.isEmpty() && !r.file.contains(filter, Qt::CaseInsensitive));
        last = item;
    }
    // The name is read before the queue is cleared; the queue is not empty here because of the
    // check above.
    const QString file = reported_.last().file;
    reported_.clear();
    listwidget_file_->scrollToItem(last);
    // Example: 3 of 8 files gives 100*3/8 = 37 by integer division. A total of 0 shows 0 instead
    // of dividing by zero.
    progbar_file_->setValue(reported_total_ > 0 ? 100 * reported_current_ / reported_total_ : 0);
    // The translated text carries {0}, {1} and {2} markers, and each is replaced with plain text.
    emit status_message(tr_main("Loaded {0}... ({1}/{2}).")
                            .replace(QStringLiteral("{0}"), file)
                            .replace(QStringLiteral("{1}"), QString::number(reported_current_))
                            .replace(QStringLiteral("{2}"), QString::number(reported_total_)));
}

void SourcesPanel::on_load_finish(const QDateTime& start, const QDateTime& end, const DatasetAllPtr& dataset_all,
                                  int unreadable, int current, int total, const QString& root) {
    // Pending reports are listed first, so the file list is complete before the dataset is taken.
    flush_reported_files();
    root_file_folder_ = root;
    dataset_all_ = dataset_all;
    loading_ = false;
    // Dropping the cancel flag marks that no load is running, so the destructor and the next
    // start_load have nothing to stop.
    load_cancel_.reset();
    emit busy_changed(false);
    // Example: a total of 10 with 2 unreadable gives the corrupt-file text with 2 and 8.
    const int good = total - unreadable;
    if (unreadable > 0) {
        label_file_->setText(tr_main("{0} corrupt file(s);\n{1} good files.")
                                 .replace(QStringLiteral("{0}"), QString::number(unreadable))
                                 .replace(QStringLiteral("{1}"), QString::number(good)));
    } else {
        label_file_->setText(tr_main("Total {0} good files").replace(QStringLiteral("{0}"), QString::number(good)));
    }
    // msecsTo gives milliseconds, which are turned into microseconds for the duration text. An end
    // before the start counts as 0.
    const qint64 elapsed_us = std::max<qint64>(0, start.msecsTo(end)) * 1000;
    emit status_message(tr_main("Loaded files ({0}/{1}) done! {2}")
                            .replace(QStringLiteral("{0}"), QString::number(current))
                            .replace(QStringLiteral("{1}"), QString::number(total))
                            .replace(QStringLiteral("{2}"), translated_duration_sentence(elapsed_us)));
}

void SourcesPanel::on_load_fail(const QString& error) {
    // Files reported before the failure are still listed, and the error text is passed on after
    // the status message.
    flush_reported_files();
    loading_ = false;
    load_cancel_.reset();
    emit status_message(tr_main("Loading files failed."));
    emit busy_changed(false);
    emit general_error(error);
}

// ---- selection ----------------------------------------------------------

void SourcesPanel::on_file_selection_changed() {
    update_box_icons(listwidget_file_);
    filenames_selected_ = selected_texts_in_selection_order(listwidget_file_);

    // std::set removes duplicate sheet names and sorts them with QString's operator<, which
    // compares character codes, so "B" comes before "a".
    std::set<QString> names;  // plain character order
    if (dataset_all_) {
        for (const QString& f : filenames_selected_) {
            // Until a load finishes, dataset_all_ may be empty or from an earlier load. A selected
            // file it does not hold adds no sheets.
            const vertical::LoadedFile* loaded = vertical::find_file(*dataset_all_, f.toStdString());
            if (!loaded) continue;
            for (const auto& sheet : loaded->sheets) names.insert(QString::fromStdString(sheet.name));
        }
    }
    // Whether any sheet was selected is read before the list is cleared, because clearing under
    // blocked signals loses the selection silently.
    const bool had_selected_sheets = !listwidget_sheet_->selectedItems().isEmpty();
    {
        // Signals are blocked so clearing and refilling do not run on_sheet_selection_changed once
        // per change. It runs once at the end instead, and only when a selection was lost.
        const QSignalBlocker block(listwidget_sheet_);
        listwidget_sheet_->clear();
        // Every rebuild drops all file exclusions, including those of sheets that are listed
        // again.
        sheets_exl_files_.clear();
        for (const QString& name : names) {
            auto* item = new QListWidgetItem(name, listwidget_sheet_);
            item->setIcon(box_icon(false));
            item->setToolTip(sheet_tooltip(Exclusion::None));
            sheets_exl_files_.insert(name, {});
        }
        filter_items(listwidget_sheet_, lineedit_sheet_->text());
    }
    emit file_selection_changed();
    if (had_selected_sheets) on_sheet_selection_changed();
}

void SourcesPanel::on_sheet_selection_changed() {
    // Sheets are read in list order, which is the sorted order of the rebuild, not the order they
    // were picked in.
    sheetnames_selected_ = selected_texts_in_list_order(listwidget_sheet_);
    for (int i = 0; i < listwidget_sheet_->count(); ++i) update_sheet_item(i);
    emit sheet_selection_changed();
    // An empty selection is reported both as a selection change and as a header reset.
    if (sheetnames_selected_.isEmpty()) emit header_settings_reset();
}

void SourcesPanel::update_sheet_item(int row) {
    QListWidgetItem* item = listwidget_sheet_->item(row);
    const QString sheet = item->text();
    // Example: a sheet found in 3 selected files with 1 of them excluded gives 1 of 3, which is
    // Exclusion::Some.
    const Exclusion state = exclusion_of(static_cast<int>(sheets_exl_files_.value(sheet).size()),
                                         static_cast<int>(files_with_sheet(sheet).size()));
    item->setIcon(sheet_icon(state, item->isSelected()));
    item->setToolTip(sheet_tooltip(state));
}

// Walks the dataset rather than the selection, so the result keeps loading order. It returns
// nothing while no dataset is held.
QStringList SourcesPanel::files_with_sheet(const QString& sheet) const {
    QStringList out;
    if (!dataset_all_) return out;
    const std::string name = sheet.toStdString();
    for (const vertical::LoadedFile& f : *dataset_all_) {
        const QString file = QString::fromStdString(f.file);
        if (!filenames_selected_.contains(file)) continue;
        if (std::any_of(f.sheets.begin(), f.sheets.end(), [&](const auto& s) { return s.name == name; }))
            out.append(file);
    }
    return out;
}

// ---- context menus and dialogs -----------------------------------------

void SourcesPanel::show_context_menu(QListWidget* list, const QPoint& pos) {
    // A right-click on empty space finds no item and shows no menu.
    QListWidgetItem* item = list->itemAt(pos);
    if (!item) return;
    // The row is captured, not the item. copy_item looks the row up again and does nothing if it
    // no longer exists.
    const int row = list->row(item);
    // The menu lives on the stack, and exec blocks until an entry runs or the menu closes.
    QMenu menu(this);
    menu.addAction(menu_icon(set_svg_icon(QStringLiteral("icon_copy.svg"))), tr_main("Copy"), this,
                   [this, list, row] { copy_item(list, row); });
    menu.addAction(menu_icon(set_svg_icon(QStringLiteral("icon_select_all.svg"))), tr_main("Select All"), this,
                   [list] { select_shown(list, true); });
    menu.addAction(menu_icon(set_svg_icon(QStringLiteral("icon_deselect_all.svg"))), tr_main("Deselect All"), this,
                   [list] { select_shown(list, false); });
    // The sheet list adds Deselect Files for the clicked sheet. The file list adds CSV Preview,
    // which reaches open_csv_preview through the csv_preview_requested signal.
    if (list == listwidget_sheet_) {
        const QString sheet = item->text();
        menu.addAction(menu_icon(set_svg_icon(QStringLiteral("icon_deselect_files.svg"))), tr_main("Deselect Files"),
                       this, [this, sheet] { open_deselect_files(sheet); });
    } else {
        menu.addAction(menu_icon(set_svg_icon(QStringLiteral("icon_csv_preview.svg"))), tr_main("CSV Preview"), this,
                       [this] { emit csv_preview_requested(); });
    }
    menu.exec(list->viewport()->mapToGlobal(pos));
}

void SourcesPanel::copy_item(QListWidget* list, int row) {
    if (QListWidgetItem* item = list->item(row)) QApplication::clipboard()->setText(item->text());
}

void SourcesPanel::open_deselect_files(const QString& sheet) {
    // Only one deselect window is open at a time. Closing the old one deletes it through
    // WA_DeleteOnClose, after which the QPointer reads null.
    if (deselect_window_) deselect_window_->close();
    // The window gets the sheet's selected files and its current exclusions, so it opens showing
    // the earlier choice.
    auto* window = new DeselectFileWindow(sheet, files_with_sheet(sheet), sheets_exl_files_.value(sheet), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window->signals_manager(), &SignalsManager::sheet_exl_files_signal, this, &SourcesPanel::on_sheet_exl_files);
    deselect_window_ = window;
    window->show();
}

void SourcesPanel::on_sheet_exl_files(const QString& sheet, const QStringList& unselected, const QStringList&) {
    // The window's answer replaces the sheet's whole exclusion list.
    sheets_exl_files_.insert(sheet, unselected);
    // Sheet names are unique after a rebuild, so at most one item is found. None is found if the
    // sheet is no longer listed.
    const auto found = listwidget_sheet_->findItems(sheet, Qt::MatchExactly);
    for (QListWidgetItem* item : found) update_sheet_item(listwidget_sheet_->row(item));
}

void SourcesPanel::open_csv_preview() {
    // The dialog is refilled from the current records every time it opens.
    csv_preview_->set_data(csv_encode_map_);
    csv_preview_->show();
}

void SourcesPanel::on_csv_preview_done(const CsvEncodeMap& records, const std::map<QString, Frame>& reloaded,
                                       const QMap<QString, QString>& failures) {
    // The records are taken whole, even when nothing was reloaded.
    csv_encode_map_ = records;
    if (dataset_all_ && !reloaded.empty()) {
        // The dataset is copied and the copy is edited, so any holder of the old pointer keeps the
        // old data; only then is dataset_all_ replaced.
        auto data = std::make_shared<vertical::DatasetAll>(*dataset_all_);
        for (vertical::LoadedFile& f : *data) {
            const auto it = reloaded.find(QString::fromStdString(f.file));
            if (it == reloaded.end()) continue;
            // A reloaded CSV file ends up with a single sheet named by csv_sheet_name, whatever
            // sheets it had before.
            f.sheets = {{vertical::csv_sheet_name(f.file), it->second}};
        }
        dataset_all_ = std::move(data);
    }
    QStringList parts;
    if (!reloaded.empty()) {
        QStringList names;
        // Names come in the std::map's key order, not in reload order.
        for (const auto& [file, frame] : reloaded) names.append(file);
        parts.append(tr_main("Reloaded ") + names.join(QStringLiteral(", ")));
    }
    if (!failures.isEmpty()) {
        // Each failure text goes to general_error, while the status line lists only the failed
        // file names.
        for (auto it = failures.cbegin(); it != failures.cend(); ++it) emit general_error(it.value());
        parts.append(tr_main("Reloading failed: ") + failures.keys().join(QStringLiteral(", ")));
    }
    // With nothing reloaded and no failures, the status text is empty.
    emit status_message(parts.join(QStringLiteral(" ")));
    // Clearing a non-empty selection emits itemSelectionChanged, which runs
    // on_sheet_selection_changed and so the header reset on the reloaded data.
    if (!reloaded.empty()) listwidget_sheet_->clearSelection();
}

void SourcesPanel::adopt_trimmed_sheets(const TrimmedSheetsPtr& sheets) {
    // Nothing changes without a dataset or with no trimmed sheets.
    if (!dataset_all_ || !sheets || sheets->empty()) return;
    auto data = std::make_shared<vertical::DatasetAll>(*dataset_all_);
    for (const vertical::TrimmedSheet& t : *sheets) {
        // A trimmed sheet whose file is not in the dataset is skipped. In a matching file, every
        // sheet with the same name takes the trimmed frame.
        const auto file = std::find_if(data->begin(), data->end(), [&](const auto& f) { return f.file == t.file; });
        if (file == data->end()) continue;
        for (vertical::LoadedSheet& s : file->sheets)
            if (s.name == t.sheet) s.frame = t.frame;
    }
    dataset_all_ = std::move(data);
}

// ---- reset --------------------------------------------------------------

void SourcesPanel::reset_state() {
    // The deselect window is closed first, because its file list would no longer match the emptied
    // panel.
    if (deselect_window_) deselect_window_->close();
    // Pending reports are dropped and the timer is stopped, so no batch from before the reset is
    // listed. A load still running keeps reporting afterwards.
    reported_.clear();
    flush_timer_->stop();
    {
        // Both lists are cleared with signals blocked, so the selection handlers do not run on a
        // half-cleared panel. The three signals at the end report the reset once.
        const QSignalBlocker block_files(listwidget_file_);
        const QSignalBlocker block_sheets(listwidget_sheet_);
        listwidget_file_->clear();
        listwidget_sheet_->clear();
    }
    filenames_selected_.clear();
    sheetnames_selected_.clear();
    sheets_exl_files_.clear();
    // loading_, load_cancel_ and the generation are left as they are, so a running load still
    // fills the page when it finishes.
    dataset_all_.reset();
    csv_encode_map_.clear();
    root_file_folder_.clear();
    progbar_file_->setValue(0);
    label_file_->clear();
    emit file_selection_changed();
    emit sheet_selection_changed();
    emit header_settings_reset();
}

}  // namespace dodedir::app
