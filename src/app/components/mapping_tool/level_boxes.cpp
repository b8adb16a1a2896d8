/*
 * Builds a vertical stack of line edits, one per level, each prefilled from the '|'-separated
 * value. All boxes share one validator that refuses '|', so joined() always splits back into
 * exactly count() levels. edited relays user edits from any box.
 */
#include "components/mapping_tool/level_boxes.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "dodedir/theme/tokens.h"

namespace dodedir::app {

LevelBoxes::LevelBoxes(int count, const QString& value, QWidget* parent) : QGroupBox(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(theme::tokens::SPACING_SM);
    const QStringList levels = value.split(QLatin1Char('|'));
    // One validator, owned by the group, serves every box; the pattern accepts any text that has
    // no '|'.
    auto* validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), this);
    for (int i = 0; i < count; ++i) {
        auto* box = new QLineEdit(this);
        box->setValidator(validator);
        // Levels beyond count are dropped and missing ones stay empty: "a|b|c" with count 2 fills
        // "a" and "b"; "a" with count 3 fills only the first box.
        if (!value.isEmpty() && i < levels.size()) box->setText(levels.at(i));
        // textEdited fires only for user typing, not for setText or clear, so prefilling here and
        // clear_texts emit nothing.
        connect(box, &QLineEdit::textEdited, this, &LevelBoxes::edited);
        layout->addWidget(box);
        boxes_.append(box);
    }
}

QStringList LevelBoxes::texts() const {
    QStringList out;
    for (const QLineEdit* box : boxes_) out.append(box->text());
    return out;
}

bool LevelBoxes::all_filled() const {
    // A group with no boxes counts as not filled.
    if (boxes_.isEmpty()) return false;
    for (const QLineEdit* box : boxes_)
        if (box->text().trimmed().isEmpty()) return false;
    return true;
}

void LevelBoxes::clear_texts() {
    for (QLineEdit* box : boxes_) box->clear();
}

}  // namespace dodedir::app
