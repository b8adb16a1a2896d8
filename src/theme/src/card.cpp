/*
 * A framed panel with a vertical layout that callers fill through addWidget and addLayout. Its
 * look is a token-based sheet that switches to the dark input surface and dark border when dark is
 * set.
 */
#include "dodedir/theme/card.h"

#include <QVBoxLayout>

#include "dodedir/theme/tokens.h"

namespace dodedir::theme {

using namespace tokens;

Card::Card(QWidget* parent, bool dark) : QFrame(parent), layout_(new QVBoxLayout(this)) {
    // The rule names the card's own class so that widgets placed on it keep their looks.
    setStyleSheet(QStringLiteral("dodedir--theme--Card { background-color: %1; border: 1px solid %2; "
                                 "border-radius: %3px; padding: %4px; }")
                      .arg(QString::fromLatin1(dark ? SURFACE_INPUT_DARK : SURFACE),
                           QString::fromLatin1(dark ? BORDER_DARK : BORDER))
                      .arg(RADIUS_MD)
                      .arg(SPACING_MD));
    // The layout takes its margins and spacing from the same spacing tokens that the sheet uses
    // for padding.
    layout_->setContentsMargins(SPACING_MD, SPACING_MD, SPACING_MD, SPACING_MD);
    layout_->setSpacing(SPACING_SM);
}

void Card::addWidget(QWidget* widget) { layout_->addWidget(widget); }
void Card::addLayout(QLayout* layout) { layout_->addLayout(layout); }

}  // namespace dodedir::theme
