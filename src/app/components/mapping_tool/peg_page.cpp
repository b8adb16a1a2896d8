/*
 * Builds the peg dialog on the shared dialog card: a combo box of existing mapping columns, a
 * divider, then level boxes for a new name. The two choices exclude each other. Picking an
 * existing column clears the boxes, and editing a box clears the combo selection. Apply is enabled
 * only while a column is chosen or every box is filled. On click it emits peg_applied with the
 * chosen name or the joined boxes, then accepts.
 */
#include "components/mapping_tool/peg_page.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/mapping_tool/dialog_card.h"
#include "components/mapping_tool/level_boxes.h"
#include "dodedir/theme/factories.h"
#include "dodedir/theme/theme.h"

namespace dodedir::app {

using namespace theme::tokens;

PegPage::PegPage(const QStringList& names, int level, const QString& value, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), level_(level) {
    setObjectName(QStringLiteral("PegPage"));
    setWindowModality(Qt::ApplicationModal);
    const DialogCard parts = make_dialog_card(this);
    card_ = parts.card;
    btn_apply_ = parts.btn_apply;
    btn_cancel_ = parts.btn_cancel;
    label_existing_ = theme::create_heading_label({}, card_);
    combobox_ = new QComboBox(card_);
    combobox_->setObjectName(QStringLiteral("combobox_existing"));
    combobox_->addItems(names);
    // No column starts selected, so on_apply reads the boxes until the user picks one; on_apply
    // tests currentIndex() >= 0 to tell the two apart.
    combobox_->setCurrentIndex(-1);
    label_new_ = theme::create_heading_label({}, card_);
    boxes_ = new LevelBoxes(level, value, card_);
    // Prefilled boxes may already be complete, in which case Apply starts enabled.
    btn_apply_->setEnabled(boxes_->all_filled());
    parts.body->addWidget(label_existing_);
    parts.body->addWidget(combobox_);
    parts.body->addWidget(theme::create_horizontal_divider(card_));
    parts.body->addWidget(label_new_);
    parts.body->addWidget(boxes_);
    setMinimumWidth(360);

    // activated is sent only on a user's choice, not on the setCurrentIndex(-1) calls, so clearing
    // the combo in on_boxes_edited does not come back here.
    connect(combobox_, &QComboBox::activated, this, &PegPage::on_existing_chosen);
    connect(boxes_, &LevelBoxes::edited, this, &PegPage::on_boxes_edited);
    connect(btn_apply_, &QPushButton::clicked, this, &PegPage::on_apply);
    refresh_language();
    refresh_theme();
}

void PegPage::refresh_language() {
    const auto tr = [](const char* text) { return QCoreApplication::translate("PegPage", text); };
    setWindowTitle(tr("Peg"));
    label_existing_->setText(tr("1. Peg to Existing Mapping Column (OR)"));
    label_new_->setText(tr("2. Create a New Mapping Column"));
    // The title carries the level count; for example, level 3 gives "Column Level - 3" when the
    // translation keeps the {0} marker.
    boxes_->setTitle(tr("Column Level - {0}").replace(QStringLiteral("{0}"), QString::number(level_)));
    btn_apply_->setText(tr("Apply"));
    btn_cancel_->setText(tr("Cancel"));
}

void PegPage::refresh_theme() { card_->setStyleSheet(dialog_card_style(theme::is_dark_mode())); }

void PegPage::on_existing_chosen(int index) {
    // A negative index names no column, so the boxes and Apply are left as they are.
    if (index < 0) return;
    boxes_->clear_texts();
    btn_apply_->setEnabled(true);
}

void PegPage::on_boxes_edited() {
    // Typing in a box gives up the existing choice, so Apply then depends only on whether every
    // box is filled.
    combobox_->setCurrentIndex(-1);
    btn_apply_->setEnabled(boxes_->all_filled());
}

void PegPage::on_apply() {
    // An existing column wins over the boxes; an empty result emits nothing and leaves the dialog
    // open.
    const QString column = combobox_->currentIndex() >= 0 ? combobox_->currentText() : boxes_->joined();
    if (column.isEmpty()) return;
    emit peg_applied(column);
    accept();
}

}  // namespace dodedir::app
