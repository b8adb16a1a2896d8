#pragma once
// The peg dialog: peg the chosen cells into an existing mapping column, or
// into a new one named level by level.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace dodedir::app {

class LevelBoxes;

class PegPage : public QDialog {
    Q_OBJECT
public:
    // `names`: the existing mapping columns; `level` boxes prefilled from `value`.
    PegPage(const QStringList& names, int level, const QString& value, QWidget* parent = nullptr);

    QComboBox* combobox_existing() const { return combobox_; }
    LevelBoxes* level_boxes() const { return boxes_; }
    QPushButton* btn_apply() const { return btn_apply_; }
    QPushButton* btn_cancel() const { return btn_cancel_; }

public slots:
    void refresh_language();
    void refresh_theme();

signals:
    // The chosen column name, or the new name's levels joined by '|'.
    void peg_applied(const QString& column);

private:
    void on_existing_chosen(int index);
    void on_boxes_edited();
    void on_apply();

    int level_;
    QFrame* card_;
    QLabel* label_existing_;
    QLabel* label_new_;
    QComboBox* combobox_;
    LevelBoxes* boxes_;
    QPushButton* btn_apply_;
    QPushButton* btn_cancel_;
};

}  // namespace dodedir::app
