#pragma once
// The window that dissociates single files from one sheet: every selected
// file that has the sheet, checked unless it is excluded from it.
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;

namespace dodedir::app {

class SignalsManager;

class DeselectFileWindow : public QWidget {
    Q_OBJECT
public:
    // `files` in loading order; `excluded` those already dissociated.
    DeselectFileWindow(const QString& sheet, const QStringList& files, const QStringList& excluded,
                       QWidget* parent = nullptr);

    // Sends sheet_exl_files_signal (sheet, unselected files, selected files)
    // on every change of the selection.
    SignalsManager* signals_manager() const { return signals_; }
    QListWidget* file_list() const { return list_; }
    QLineEdit* search_box() const { return search_; }

public slots:
    void refresh_language();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void on_selection_changed();

    QString sheet_;
    SignalsManager* signals_;
    QLabel* label_;
    QLineEdit* search_;
    QListWidget* list_;
};

}  // namespace dodedir::app
