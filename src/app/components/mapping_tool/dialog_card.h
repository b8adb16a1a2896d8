#pragma once
// The body of the frameless peg and rename dialogs: a themed card holding
// the dialog's content above its Cancel and Apply buttons.
#include <QString>

class QDialog;
class QFrame;
class QPushButton;
class QVBoxLayout;

namespace dodedir::app {

struct DialogCard {
    QFrame* card = nullptr;
    QVBoxLayout* body = nullptr;  // the content goes here, above the buttons
    QPushButton* btn_apply = nullptr;
    QPushButton* btn_cancel = nullptr;
};

// Fills the translucent frameless dialog with the card; Cancel rejects it.
DialogCard make_dialog_card(QDialog* dialog);

// The card's sheet in the theme's surface and border colours.
QString dialog_card_style(bool dark);

}  // namespace dodedir::app
