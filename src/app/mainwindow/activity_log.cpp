/*
 * Builds the HTML of error reports and appends them to activity_log.html. activity_log_entry
 * formats one report under a C-locale time heading, and append_activity_log creates the folder,
 * opens the file for appending and writes the entry's UTF-8 bytes. Any failure comes back through
 * the optional reason text.
 */
#include "mainwindow/activity_log.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace dodedir::app {

QString activity_log_path(const QString& app_folder) {
    return QDir(app_folder).filePath(QStringLiteral("activity_log.html"));
}

QString activity_log_time(const QDateTime& when) {
    // hh with AP gives a 12-hour clock, so 14:15 is written as 02:15PM.
    return QLocale::c().toString(when, QStringLiteral("MMM dd yyyy hh:mmAP"));
}

QString activity_log_entry(const ActivityError& error, const QDateTime& when) {
    QString html;
    html += QStringLiteral("<h4 style=\"yellow\">") + activity_log_time(when) + QStringLiteral("</h4>\n");
    html += QStringLiteral("<div style=\"border: 1px solid grey; border-radius: 6px\">\n");
    const auto line = [&html](const QString& label, const QString& text) {
        // An empty field adds no line, so a report without an origin has no Origin line.
        if (text.isEmpty()) return;
        // Line breaks of the message stay visible as breaks of the block.
        html += label + QStringLiteral(": ") + text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))
                + QStringLiteral("<br>\n");
    };
    // An empty type still prints as "Error", so every entry has at least its Type line.
    line(QStringLiteral("Type"), error.type.isEmpty() ? QStringLiteral("Error") : error.type);
    line(QStringLiteral("Message"), error.message);
    line(QStringLiteral("Origin"), error.origin);
    html += QStringLiteral("</div>\n");
    return html;
}

bool append_activity_log(const QString& app_folder, const ActivityError& error, const QDateTime& when,
                         QString* reason) {
    if (!QDir().mkpath(app_folder)) {
        if (reason) *reason = QStringLiteral("cannot create %1").arg(app_folder);
        return false;
    }
    QFile file(activity_log_path(app_folder));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (reason) *reason = file.errorString();
        return false;
    }
    const QByteArray bytes = activity_log_entry(error, when).toUtf8();
    // A short write counts as a failure, as does a failed flush.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (reason) *reason = file.errorString();
        return false;
    }
    return true;
}

}  // namespace dodedir::app
