#pragma once
// activity_log.html in the application folder: the error reports of the
// main window, only ever appended to.
#include <QDateTime>
#include <QString>

namespace dodedir::app {

// One error report: what kind of error, its message and where it came from
// (the step or signal that reported it).
struct ActivityError {
    QString type;
    QString message;
    QString origin;
};

// APP_FOLDER + "/activity_log.html".
QString activity_log_path(const QString& app_folder);

// The heading time, e.g. "Mar 07 2025 02:15PM" (English month names whatever
// the display language).
QString activity_log_time(const QDateTime& when);

// The HTML of one entry: the time heading and a framed block with the report
// as plain text lines. Every text of the report is escaped, so a file name
// such as "<b>x</b>.xlsx" shows as written.
QString activity_log_entry(const ActivityError& error, const QDateTime& when);

// Creates the folder when needed and appends the entry in UTF-8. Returns
// false, with the reason in *reason, when the log cannot be written.
bool append_activity_log(const QString& app_folder, const ActivityError& error, const QDateTime& when,
                         QString* reason = nullptr);

}  // namespace dodedir::app
