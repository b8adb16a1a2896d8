// The output row: combining, the save dialog, saving and opening the result.
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <algorithm>

#include "dodedir/app/utility_functions.h"
#include "dodedir/vertical/save_output.h"
#include "vertical/header_layout_panel.h"
#include "vertical/sources_panel.h"
#include "vertical/usage_statistics.h"
#include "vertical/worker_append.h"
#include "vertical/worker_save.h"

namespace dodedir::app {

namespace {

QString tr_main(const char* text) { return QCoreApplication::translate("main", text); }

// Converts a millisecond difference to microseconds, clamped at zero when end precedes start. For
// example, 1.5 s between the two gives 1500 ms and then 1,500,000 µs.
std::int64_t elapsed_us(const QDateTime& start, const QDateTime& end) {
    return std::max<qint64>(0, start.msecsTo(end)) * 1000;
}

// Sub-second precision comes only from milliseconds. For example, 12:30:05.250 gives second 5 and
// 250000 microseconds.
CivilDateTime civil(const QDateTime& t) {
    const QDate d = t.date();
    const QTime c = t.time();
    return {d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second(), c.msec() * 1000};
}

// An empty map counts as nothing checked.
bool any_checked(const HeadMap& map) { return std::any_of(map.begin(), map.end(), [](bool on) { return on; }); }

}  // namespace

void HeaderLayoutPanel::on_append() {
    // Combining is refused when no column is checked in either list.
    if (!any_checked(shared_head_) && !any_checked(other_head_)) {
        dialogs_->warning(dialog_parent(), tr_main("Warning!"), tr_main("Select columns before combining."));
        return;
    }
    // The panel is marked busy before the worker starts. Each end path later clears this: save
    // finished, save failed, combining failed, or the save dialog cancelled.
    emit busy_changed(true);
    progbar_append_->setValue(0);
    // The worker gets its own copy of the working mask, taken from df_mask_temp_, which a render
    // or a mapping submission must already have set.
    auto* task = new WorkerAppend(dataset_new_, std::make_shared<const Frame>(*df_mask_temp_), shared_head_, other_head_,
                                  list_widget_level_);
    SignalsManager* s = task->signals_manager();
    connect(s, &SignalsManager::append_process_signal, this, &HeaderLayoutPanel::on_append_process);
    connect(s, &SignalsManager::append_finish_signal, this, &HeaderLayoutPanel::on_append_finish);
    connect(s, &SignalsManager::append_fail_signal, this, &HeaderLayoutPanel::on_append_fail);
    pool_->start(task);
}

void HeaderLayoutPanel::on_append_process(const QString& file, int number, int total) {
    // Combining fills the bar only to 90%, leaving the rest for saving. For example, file 3 of 4
    // gives 90*3/4 = 67 by integer division. A zero total shows 0 instead of dividing by zero.
    progbar_append_->setValue(total > 0 ? 90 * number / total : 0);
    // Placeholders are filled with plain string replacement, so a file name containing "{1}" or
    // "{2}" would itself be substituted.
    emit status_message(tr_main("Combining {0}... ({1}/{2}).")
                            .replace(QStringLiteral("{0}"), file)
                            .replace(QStringLiteral("{1}"), QString::number(number))
                            .replace(QStringLiteral("{2}"), QString::number(total)));
}

std::optional<FileChoice> HeaderLayoutPanel::ask_output_file(std::size_t rows, std::size_t columns,
                                                            const QDateTime& end) {
    QStringList filters;
    // The file-type filters offered depend on the size of the output table.
    for (const std::string& option : vertical::save_options(rows, columns)) filters.append(QString::fromStdString(option));
    // The proposed name is built from the sources' root folder and the time combining ended.
    const QString proposed =
        QString::fromStdString(vertical::default_output_name(sources_->root_file_folder().toStdString(), civil(end)));
    return dialogs_->save_file(dialog_parent(), tr_main("Select destination folder and file name"), proposed, filters);
}

void HeaderLayoutPanel::on_append_finish(const FramePtr& output, const QDateTime& start, const QDateTime& end) {
    append_start_ = start;
    append_end_ = end;
    emit status_message(tr_main("Combining tables is finished! {0} Generating the output file")
                            .replace(QStringLiteral("{0}"), translated_duration_sentence(elapsed_us(start, end))));
    // A null output is treated as a table of zero rows and zero columns.
    const std::size_t rows = output ? output->rows() : 0, columns = output ? output->cols() : 0;
    const std::optional<FileChoice> choice = ask_output_file(rows, columns, end);
    // No chosen file means the dialog was cancelled. The panel is released, and the progress bar
    // stays at its last combining value.
    if (!choice) {
        label_output_->setText(tr_main("Saving aborted."));
        emit busy_changed(false);
        btn_open_result_file_->setEnabled(false);
        return;
    }
    emit status_message(tr_main("Generating the output file..."));
    auto* task = new WorkerSave(output, choice->path, choice->filter, end);
    SignalsManager* s = task->signals_manager();
    connect(s, &SignalsManager::signal_save_finished, this, &HeaderLayoutPanel::on_save_finish);
    connect(s, &SignalsManager::signal_save_failed, this, &HeaderLayoutPanel::on_save_fail);
    // Saving runs on the pool as well; its result arrives through on_save_finish or on_save_fail.
    pool_->start(task);

    UsageFacts facts;
    facts.start = start;
    facts.end = end;
    facts.summary = summary_;
    facts.rows = rows;
    facts.columns = columns;
    facts.shared_head_origin = shared_head_origin_;
    facts.other_head_origin = other_head_origin_;
    facts.df_origin = df_origin_;
    facts.df_mask = df_mask_;
    // Usage statistics are recorded as soon as saving starts, whatever the save's outcome.
    start_usage_statistics(pool_, user_, usage_statistics_record(facts), parent());
}

void HeaderLayoutPanel::on_append_fail(const QString& error) {
    // The user sees a generic warning, while the worker's own error text is passed on through
    // general_error.
    dialogs_->warning(dialog_parent(), tr_main("Combining failed!"), tr_main("Make sure to select the correct file/sheet/keyword!"));
    label_output_->setText(tr_main("Combining failed!"));
    emit busy_changed(false);
    btn_open_result_file_->setEnabled(false);
    emit general_error(error);
}

void HeaderLayoutPanel::on_save_finish(const QString& file_name, const QDateTime& start, const QDateTime& end) {
    emit busy_changed(false);
    // Only a successful save enables Open and sets the path that open_result_file uses.
    btn_open_result_file_->setEnabled(true);
    result_path_ = file_name;
    progbar_append_->setValue(100);
    emit status_message(tr_main("Output file is generated! {0}")
                            .replace(QStringLiteral("{0}"), translated_duration_sentence(elapsed_us(start, end))));
    label_output_->setText(tr_main("Success! File Path: {0}").replace(QStringLiteral("{0}"), file_name));
}

void HeaderLayoutPanel::on_save_fail(const QString& error) {
    emit general_error(error);
    emit busy_changed(false);
    // result_path_ is left as it was, but Open is disabled, so it cannot be used.
    btn_open_result_file_->setEnabled(false);
    emit status_message(tr_main("Generating file failed!"));
}

void HeaderLayoutPanel::open_result_file() {
    // When the desktop cannot open the file, the user gets a status message and the path goes out
    // with the error.
    if (dialogs_->open_with_desktop(result_path_)) return;
    emit status_message(tr_main("File can't be opened!"));
    emit general_error(QStringLiteral("Cannot open %1 with the default application").arg(result_path_));
}

}  // namespace dodedir::app
