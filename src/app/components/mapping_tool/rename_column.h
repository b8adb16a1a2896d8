#pragma once
// The rename dialog: a header value edited level by level.
#include <QDialog>

class QFrame;
class QPushButton;

namespace dodedir::app {

class LevelBoxes;

class RenameColumn : public QDialog {
    Q_OBJECT
public:
    // One box per level of `value`, prefilled.
    explicit RenameColumn(const QString& value, QWidget* parent = nullptr);

    LevelBoxes* level_boxes() const { return boxes_; }
    QPushButton* btn_apply() const { return btn_apply_; }
    QPushButton* btn_cancel() const { return btn_cancel_; }

public slots:
    void refresh_language();
    void refresh_theme();

signals:
    // The new name: the boxes' texts joined by '|'.
    void renamed(const QString& name);

private:
    int levels_;
    QFrame* card_;
    LevelBoxes* boxes_;
    QPushButton* btn_apply_;
    QPushButton* btn_cancel_;
};

}  // namespace dodedir::app
