#pragma once
// Paints a text on a table view's corner button, which Qt leaves blank.
#include <QObject>
#include <QString>

class QTableView;

namespace dodedir::app {

class CornerLabel : public QObject {
    Q_OBJECT
public:
    // Attaches to the view's corner button; owned by the view.
    explicit CornerLabel(QTableView* view);

    void set_text(const QString& text);
    const QString& text() const { return text_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* button_ = nullptr;
    QString text_;
};

}  // namespace dodedir::app
