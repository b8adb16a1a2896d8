#pragma once
// "Manage Tables": which tables take part in the combine. Every change is
// sent to the tool at once; Cancel, Escape or the close button bring back the
// switch as it was when the window opened.
#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace dodedir::app {

class ToggleTablesWindow : public QWidget {
    Q_OBJECT
public:
    // Every table address with its "include" flag.
    ToggleTablesWindow(const QStringList& addresses, const QList<bool>& included, QWidget* parent = nullptr);

    QListWidget* table_list() const { return list_; }
    QLineEdit* search_box() const { return search_; }
    QList<bool> flags() const;

    // OK: closes keeping the changes while at least one table is included.
    void confirm();
    // Cancel: the switch as it was, then close.
    void cancel();

public slots:
    void refresh_language();

signals:
    void table_switch_changed(const QList<bool>& included);
    // The table whose row the tool highlights; empty to remove the highlight.
    void highlight_requested(const QString& address);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void on_selection_changed();

    QList<bool> initial_;
    bool confirmed_ = false;
    QLabel* label_;
    QLineEdit* search_;
    QListWidget* list_;
    QPushButton* btn_ok_;
    QPushButton* btn_cancel_;
};

}  // namespace dodedir::app
