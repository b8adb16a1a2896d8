#pragma once
// The "Column Level - {0}" group of the peg and rename dialogs: one text box
// per header level, each refusing '|'.
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QLineEdit;

namespace dodedir::app {

class LevelBoxes : public QGroupBox {
    Q_OBJECT
public:
    // `count` boxes filled with the first levels of `value` (boxes beyond its levels stay empty).
    LevelBoxes(int count, const QString& value, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(boxes_.size()); }
    QLineEdit* box(int i) const { return boxes_.at(i); }
    QStringList texts() const;
    // The texts joined by '|'.
    QString joined() const { return texts().join(QLatin1Char('|')); }
    // Every box holds a text that is not blank.
    bool all_filled() const;
    void clear_texts();

signals:
    // The user changed a box.
    void edited();

private:
    QList<QLineEdit*> boxes_;
};

}  // namespace dodedir::app
