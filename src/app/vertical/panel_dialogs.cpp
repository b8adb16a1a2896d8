/*
 * Each modal step of the panel goes straight to the matching static Qt call. A subclass overriding
 * any of these virtual methods replaces only that step.
 */
#include "vertical/panel_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace dodedir::app {

void PanelDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::warning(parent, title, text);
}

std::optional<FileChoice> PanelDialogs::save_file(QWidget* parent, const QString& title, const QString& proposed,
                                                  const QStringList& filters) {
    // The first filter is preselected. Qt writes the filter the user ended under back into
    // chosen_filter. An empty filter list gives an empty filter string.
    QString chosen_filter = filters.value(0);
    const QString path =
        QFileDialog::getSaveFileName(parent, title, proposed, filters.join(QStringLiteral(";;")), &chosen_filter);
    if (path.isEmpty()) return std::nullopt;
    return FileChoice{path, chosen_filter};
}

QString PanelDialogs::open_file(QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

bool PanelDialogs::open_with_desktop(const QString& path) {
    // A URL object, never a command line, so no name is read by a shell.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace dodedir::app
