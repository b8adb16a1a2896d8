// The columns row: rendering, the shared and other column lists, header
// levels, column settings files, the mapping tool and AI mapping.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>

#include "dodedir/app/resource_paths.h"
#include "dodedir/theme/theme.h"
#include "dodedir/vertical/header_catalogue.h"
#include "mainwindow/menu_icon.h"
#include "vertical/column_settings_file.h"
#include "vertical/header_layout_panel.h"
#include "vertical/header_layout_styles.h"
#include "vertical/source_lists.h"
#include "vertical/sources_panel.h"
#include "vertical/worker_render.h"

namespace dodedir::app {

namespace {

QString tr_main(const char* text) { return QCoreApplication::translate("main", text); }

QIcon entry_icon(const char* name) { return menu_icon(set_svg_icon(QString::fromLatin1(name))); }

// Replaces each {i} with the i-th value in turn. For example, "({1}/{2})" with the values a, 3, 4
// gives "(3/4)".
QString fill_in(QString text, const QStringList& values) {
    for (int i = 0; i < values.size(); ++i) text.replace(QStringLiteral("{%1}").arg(i), values.at(i));
    return text;
}

// The render's elapsed time as hours, minutes and seconds: 0:00:01.250000.
QString elapsed_text(Duration elapsed) {
    // The count is read as microseconds and clamped at zero. Example: 3,723,250,000 gives 3723
    // seconds, shown as 1:02:03.250000.
    const qint64 us = std::max<qint64>(0, elapsed.count());
    const qint64 seconds = us / 1000000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(seconds / 3600)
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(us % 1000000, 6, 10, QLatin1Char('0'));
}

// Copies the name-to-flag pairs into the Qt map the lists use.
HeadMap to_head_map(const vertical::HeaderMap& map) {
    HeadMap out;
    for (const auto& [name, flag] : map) out.insert(QString::fromStdString(name), flag);
    return out;
}

}  // namespace

// ---- render -------------------------------------------------------------------

void HeaderLayoutPanel::on_render() {
    // The header rows may have changed within the check's delay: the check
    // runs again now, so the render never takes a stale keyword row.
    run_keyword_check();
    // Needs a selected sheet, a common word and both key limits non-negative. Otherwise the user
    // is warned and nothing starts.
    if (sources_->sheetnames_selected().isEmpty() || com_word_.isEmpty() || key_upper_limit() < 0 ||
        key_lower_limit() < 0) {
        dialogs_->warning(dialog_parent(), tr_main("Warning!"), tr_main("Select a keyword/file/sheet before rendering columns."));
        return;
    }
    // The lists and their head maps are emptied before the worker starts, so nothing of the
    // previous render stays selectable while it runs.
    emit busy_changed(true);
    label_render_summary_->setText(tr_main("Rendering columns in progress"));
    fill_list(listwidget_shared_columns_, {}, lineedit_shared_columns_);
    fill_list(listwidget_other_columns_, {}, lineedit_other_columns_);
    for (bool& flag : shared_head_) flag = false;
    for (bool& flag : other_head_) flag = false;
    clear_missing_keyword();
    // The worker gets the current dataset, selections, common word and key limits. It reports back
    // only through the three signals connected below, and the thread pool runs it.
    auto* task = new WorkerRender(sources_->dataset_all(), sources_->filenames_selected(), sources_->sheetnames_selected(),
                                  sources_->sheets_exl_files(), com_word_, key_upper_limit(), key_lower_limit());
    SignalsManager* s = task->signals_manager();
    connect(s, &SignalsManager::render_process_signal, this, &HeaderLayoutPanel::on_render_process);
    connect(s, &SignalsManager::render_finish_signal, this, &HeaderLayoutPanel::on_render_finish);
    connect(s, &SignalsManager::render_fail_signal, this, &HeaderLayoutPanel::on_render_fail);
    pool_->start(task);
}

void HeaderLayoutPanel::on_render_process(const QString& file, int number, int total) {
    // Percent done: file 3 of 4 shows 75, and a total of zero shows 0 instead of dividing by it.
    progbar_render_->setValue(total > 0 ? 100 * number / total : 0);
    emit status_message(fill_in(tr_main("Rendering {0}... ({1}/{2})."),
                                {file, QString::number(number), QString::number(total)}));
}

void HeaderLayoutPanel::on_render_finish(const FramePtr& df_origin, const QList<int>& counters,
                                         const SheetPairs& sheets_missing_keyword, Duration elapsed,
                                         const DatasetNewPtr& dataset_new, const FramePtr& df_mask,
                                         const HeadMap& shared_head, const HeadMap& other_head, int total_level,
                                         const TrimmedSheetsPtr& trimmed_sheets) {
    // Trimmed sheets go back to the sources panel first, whatever the outcome below.
    sources_->adopt_trimmed_sheets(trimmed_sheets);
    // The first three counters are files, sheets and tables, in the order show_summary prints
    // them. A shorter list leaves the missing ones at zero.
    for (int i = 0; i < 3; ++i) summary_[static_cast<std::size_t>(i)] = counters.value(i);
    sheets_missing_keyword_ = sheets_missing_keyword;
    render_switch_ = true;
    emit busy_changed(false);
    emit status_message(fill_in(tr_main("Rendering column names done! It took {0}"), {elapsed_text(elapsed)}));
    show_summary();

    clear_missing_keyword();
    if (!sheets_missing_keyword_.isEmpty()) {
        // Entries read "file-sheet" in the order of sheets_missing_keyword_, so an entry's index
        // picks the same pair in on_missing_keyword_chosen. No entry is left chosen afterwards.
        for (const auto& [file, sheet] : sheets_missing_keyword_) combobox_miss_->addItem(file + QLatin1Char('-') + sheet);
        combobox_miss_->setCurrentIndex(-1);
        label_miss_->show();
        combobox_miss_->show();
    }

    // A non-empty origin frame replaces the whole render state at once: the mask, a working copy
    // of it, a toggle made from it, the header level and both head maps, with their untouched
    // originals kept as well.
    if (df_origin && !df_origin->empty()) {
        df_origin_ = df_origin;
        df_mask_ = df_mask;
        df_mask_temp_ = std::make_shared<const Frame>(*df_mask);
        df_mask_toggle_ = std::make_shared<const Frame>(vertical::make_mask_toggle(*df_mask));
        total_level_ = total_level;
        // The lists start at the deepest level the render produced.
        list_widget_level_ = total_level;
        shared_head_ = shared_head;
        other_head_ = other_head;
        shared_head_origin_ = shared_head;
        other_head_origin_ = other_head;
        dataset_new_ = dataset_new;
        fill_list(listwidget_shared_columns_, shared_head_, lineedit_shared_columns_);
        fill_list(listwidget_other_columns_, other_head_, lineedit_other_columns_);
        // The mapping tool gets the new frames only once all of them are in place.
        hand_mapping_tool_data();
        btn_mapping_tool_->setText(tr_main("Mapping Tool"));
        set_mapping_buttons_enabled(true);
    } else {
        // No table anywhere: nothing of an earlier render may be combined or mapped.
        drop_render_data();
        set_mapping_buttons_enabled(false);
        dialogs_->warning(dialog_parent(), QStringLiteral("Render failed!"),
                          QStringLiteral("There is no common word found in all sheets"));
        label_render_summary_->clear();
    }
    emit scroll_to_bottom_requested();
}

void HeaderLayoutPanel::on_render_fail(const QString& error) {
    dialogs_->warning(dialog_parent(), tr_main("Render failed!"), tr_main("Make sure to select the correct file/sheet/keyword!"));
    label_render_summary_->clear();
    // The busy flag is cleared on failure just as on success, and the raw error is sent separately
    // from the user's warning.
    emit busy_changed(false);
    emit general_error(error);
}

void HeaderLayoutPanel::show_summary() {
    label_render_summary_->setText(fill_in(tr_main("Summary\nFile(s): {0}\nSheet(s): {1}\nTable(s): {2}"),
                                           {QString::number(summary_[0]), QString::number(summary_[1]),
                                            QString::number(summary_[2])}));
}

// Resets everything on_render_finish takes from a render, sets both levels back to 1 and empties
// both lists, so the menus and the mapping have nothing stale to work on.
void HeaderLayoutPanel::drop_render_data() {
    df_origin_.reset();
    df_mask_.reset();
    df_mask_toggle_.reset();
    df_mask_temp_.reset();
    dataset_new_.reset();
    shared_head_.clear();
    other_head_.clear();
    shared_head_origin_.clear();
    other_head_origin_.clear();
    total_level_ = 1;
    list_widget_level_ = 1;
    pending_mapping_.reset();
    fill_list(listwidget_shared_columns_, {}, lineedit_shared_columns_);
    fill_list(listwidget_other_columns_, {}, lineedit_other_columns_);
}

void HeaderLayoutPanel::clear_missing_keyword() {
    combobox_miss_->clear();
    combobox_miss_->hide();
    label_miss_->hide();
}

void HeaderLayoutPanel::on_missing_keyword_chosen(int index) {
    // Guards against a cleared combo box (-1) and against an index past the stored pairs.
    if (index < 0 || index >= sheets_missing_keyword_.size()) return;
    const auto& [file, sheet] = sheets_missing_keyword_.at(index);
    show_raw_sheet(file, sheet);
}

// The mapping tool and AI mapping buttons are enabled and disabled together.
void HeaderLayoutPanel::set_mapping_buttons_enabled(bool enabled) {
    btn_mapping_tool_->setEnabled(enabled);
    btn_chatgpt_->setEnabled(enabled);
}

// ---- column lists ---------------------------------------------------------------

void HeaderLayoutPanel::fill_list(QListWidget* list, const HeadMap& map, QLineEdit* search) {
    {
        // Signals from the list are blocked while it is rebuilt, so no selection change fires as
        // items are cleared and added.
        const QSignalBlocker block(list);
        list->clear();
        for (auto it = map.begin(); it != map.end(); ++it) {
            auto* item = new QListWidgetItem(box_icon(it.value()), it.key(), list);
            item->setSelected(false);
        }
        // Items are shown sorted by name, whatever order the map holds them in. Their icons carry
        // the map's flags, while the items themselves start unselected.
        list->sortItems(Qt::AscendingOrder);
    }
    // Any leftover search text is cleared along with the old items.
    if (!search->text().isEmpty()) search->clear();
}

void HeaderLayoutPanel::on_list_selection_changed(QListWidget* list) {
    // Any list other than the shared one writes to other_head_.
    HeadMap& map = list == listwidget_shared_columns_ ? shared_head_ : other_head_;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        const bool on = item->isSelected();
        item->setIcon(box_icon(on));
        // Only names already in the map are updated, so a list item never adds a key.
        if (map.contains(item->text())) map[item->text()] = on;
    }
}

void HeaderLayoutPanel::show_list_menu(QListWidget* list, const QPoint& pos) {
    QListWidgetItem* item = list->itemAt(pos);
    // A click on empty space opens no menu.
    if (!item) return;
    QMenu menu(list);
    menu.addAction(entry_icon("icon_copy.svg"), tr_main("Copy"), this,
                   [text = item->text()] { QApplication::clipboard()->setText(text); });
    menu.addAction(entry_icon("icon_select_all.svg"), tr_main("Select All"), this, [list] { select_shown(list, true); });
    menu.addAction(entry_icon("icon_deselect_all.svg"), tr_main("Deselect All"), this,
                   [list] { select_shown(list, false); });
    menu.addAction(entry_icon("icon_mapping_tool.svg"), tr_main("Mapping Tool"), this,
                   &HeaderLayoutPanel::open_mapping_tool);
    QMenu* levels = menu.addMenu(entry_icon("icon_show_different_levels.svg"), tr_main("Show Different Levels"));
    // One entry per header level, from 1 to total_level_. switch_level ignores the level already
    // shown.
    for (int k = 1; k <= total_level_; ++k)
        levels->addAction(tr_main("Level-{0}").replace(QStringLiteral("{0}"), QString::number(k)), this,
                          [this, k] { switch_level(k); });
    menu.addAction(entry_icon("icon_export.svg"), tr_main("Export Settings"), this, &HeaderLayoutPanel::export_settings);
    menu.addAction(entry_icon("icon_import.svg"), tr_main("Import Settings"), this, &HeaderLayoutPanel::import_settings);
    menu.exec(list->viewport()->mapToGlobal(pos));
}

void HeaderLayoutPanel::rebuild_lists() {
    // With no working mask, the lists are built from an empty frame.
    static const Frame none;
    auto [shared, other] =
        vertical::generate_header_list(df_mask_temp_ ? *df_mask_temp_ : none, static_cast<std::size_t>(list_widget_level_));
    shared_head_ = to_head_map(shared);
    other_head_ = to_head_map(other);
    fill_list(listwidget_shared_columns_, shared_head_, lineedit_shared_columns_);
    fill_list(listwidget_other_columns_, other_head_, lineedit_other_columns_);
}

void HeaderLayoutPanel::switch_level(int level) {
    // Ignores the current level and any level outside 1..total_level_.
    if (level == list_widget_level_ || level < 1 || level > total_level_) return;
    list_widget_level_ = level;
    rebuild_lists();
}

// ---- column settings files ----------------------------------------------------

QString HeaderLayoutPanel::parent_of_root() const {
    // This is the folder above the chosen root: for a root of /data/reports it is /data. With no
    // root it is empty, and the proposed file name below stays relative.
    const QString root = QDir::cleanPath(sources_->root_file_folder());
    return root.isEmpty() ? QString() : QFileInfo(root).absolutePath();
}

void HeaderLayoutPanel::export_settings() {
    // Export and import both need a finished render; without its mask and toggle they do nothing.
    if (!df_mask_ || !df_mask_toggle_) return;
    // The proposed name carries the current date and time down to the second, two-digit year
    // first.
    const QString proposed =
        QDir(parent_of_root())
            .filePath(QStringLiteral("Settings_") + QDateTime::currentDateTime().toString(QStringLiteral("yy-MM-dd-HH-mm-ss")) +
                      QStringLiteral(".json"));
    const std::optional<FileChoice> choice =
        dialogs_->save_file(dialog_parent(), tr_main("Select destination folder and set the file name"), proposed,
                            {tr_main("JSON Files(*.json)")});
    if (!choice) {
        emit status_message(tr_main("Export columns settings aborted!"));
        return;
    }
    try {
        write_column_settings(choice->path, *df_mask_, *df_mask_toggle_);
        emit status_message(tr_main("Export columns settings done!"));
    } catch (const std::exception& e) {
        // A failed write reports the error, which names the file, along with a failed status;
        // nothing else changes.
        emit general_error(QString::fromStdString(e.what()));
        emit status_message(tr_main("Export columns settings failed!"));
    }
}

void HeaderLayoutPanel::import_settings() {
    if (!df_mask_ || !df_mask_toggle_) return;
    const QString path = dialogs_->open_file(dialog_parent(), tr_main("Select the settings JSON file."), parent_of_root(),
                                             tr_main("JSON Files(*.json)"));
    if (path.isEmpty()) {
        emit status_message(tr_main("Import columns settings aborted!"));
        return;
    }
    ColumnSettings settings;
    try {
        settings = read_column_settings(path);
    } catch (const std::exception& e) {
        emit general_error(QString::fromStdString(e.what()));
        emit status_message(tr_main("Import columns settings failed!"));
        return;
    }
    // A file made for tables of another width cannot rename these columns:
    // nothing of it is applied, and the user is told instead of "done".
    if (settings.mask.cols() != df_mask_->cols()) {
        const QString why = fill_in(tr_main("Import columns settings failed! The file has {0} columns, the tables have {1}."),
                                    {QString::number(settings.mask.cols()), QString::number(df_mask_->cols())});
        emit general_error(path + QStringLiteral(": ") + why);
        emit status_message(why);
        return;
    }
    // The file's mask and switch are merged into the current ones, and the working mask is rebuilt
    // from the two. The lists, summary counts and mapping tool then all follow that new working
    // mask.
    df_mask_ = std::make_shared<const Frame>(vertical::update_df_mask(*df_mask_, settings.mask));
    df_mask_toggle_ = std::make_shared<const Frame>(vertical::update_df_mask_toggle(*df_mask_toggle_, settings.toggle));
    df_mask_temp_ = std::make_shared<const Frame>(vertical::active_mask(*df_mask_, *df_mask_toggle_));
    rebuild_lists();
    const auto counts = vertical::generate_summary(*df_mask_temp_);
    // Counts come from the working mask, not from the render's counters.
    for (std::size_t i = 0; i < 3; ++i) summary_[i] = static_cast<int>(counts[i]);
    show_summary();
    hand_mapping_tool_data();
    emit status_message(tr_main("Import columns settings done!"));
}

// ---- mapping tool and AI mapping -------------------------------------------------

void HeaderLayoutPanel::hand_mapping_tool_data() {
    // Bundles the current dataset, frames, common word, key limits and level into pending_mapping_
    // and hands it on through apply_pending_mapping_data. drop_render_data resets this same field.
    pending_mapping_ = MappingToolData{sources_->dataset_all(), df_origin_, df_mask_, df_mask_toggle_, com_word_,
                                       key_upper_limit(), key_lower_limit(), total_level_};
    apply_pending_mapping_data();
}

void HeaderLayoutPanel::open_ai_mapping() {
    // Refused while the mapping tool has uncommitted changes; the user is asked to commit them
    // first.
    if (mapping_tool_uncommitted_) {
        dialogs_->warning(dialog_parent(), tr_main("Warning!"), tr_main("Please commit the changes in mapping tool."));
        return;
    }
    // The AI mapping dialog over the whole df_mask comes with its own window.
}

}  // namespace dodedir::app
