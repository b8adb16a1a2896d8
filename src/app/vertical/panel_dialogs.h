#pragma once
// The modal steps of the header layout panel: message boxes, file dialogs
// and opening a file with the desktop. The panel asks through this class so
// that a test can answer in place of the user.
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace dodedir::app {

// A file chosen in a save dialog with the filter it was chosen under.
struct FileChoice {
    QString path;
    QString filter;
};

class PanelDialogs {
public:
    virtual ~PanelDialogs() = default;

    virtual void warning(QWidget* parent, const QString& title, const QString& text);
    // A save dialog proposing `proposed`, offering the filters in order; none when cancelled.
    virtual std::optional<FileChoice> save_file(QWidget* parent, const QString& title, const QString& proposed,
                                                const QStringList& filters);
    // An open dialog starting in `folder`; an empty text when cancelled.
    virtual QString open_file(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
    // Opens the file with the system's default application; false when that fails.
    virtual bool open_with_desktop(const QString& path);
};

}  // namespace dodedir::app
