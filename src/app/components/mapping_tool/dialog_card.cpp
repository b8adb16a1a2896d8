/*
 * Fills a dialog with one framed card: the dialog's margin-free layout holds only the card, and
 * the card's layout holds the caller's body layout above a row with Cancel before Apply, pushed to
 * the right by a stretch. Cancel rejects the dialog, and Apply is left for the caller to connect.
 * dialog_card_style gives the sheet that colours the card by its object name.
 */
#include "components/mapping_tool/dialog_card.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dodedir/theme/factories.h"
#include "dodedir/theme/tokens.h"

namespace dodedir::app {

using namespace theme::tokens;

DialogCard make_dialog_card(QDialog* dialog) {
    DialogCard out;
    // The translucent background lets the card's rounded corners show what lies behind the dialog.
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    out.card = new QFrame(dialog);
    // The style sheet from dialog_card_style finds the card by this object name.
    out.card->setObjectName(QStringLiteral("dialog_card"));
    out.btn_apply = theme::create_primary_button({}, {}, out.card);
    out.btn_cancel = theme::create_secondary_button({}, {}, out.card);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(out.btn_cancel);
    buttons->addWidget(out.btn_apply);
    auto* inner = new QVBoxLayout(out.card);
    inner->setContentsMargins(SPACING_LG, SPACING_LG, SPACING_LG, SPACING_LG);
    inner->setSpacing(SPACING_MD);
    out.body = new QVBoxLayout;
    out.body->setSpacing(SPACING_MD);
    inner->addLayout(out.body);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(out.card);
    QObject::connect(out.btn_cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return out;
}

QString dialog_card_style(bool dark) {
    return QStringLiteral("QFrame#dialog_card { background-color: %1; border: 1px solid %2; border-radius: %3px; }")
        .arg(get_surface_elevated(dark), get_border(dark))
        .arg(RADIUS_MD);
}

}  // namespace dodedir::app
