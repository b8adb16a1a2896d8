/*
 * Builds the rename dialog on the shared dialog card, with one level box per '|'-separated part of
 * the current value. Apply starts disabled and, after each edit, is enabled only while every box
 * is filled. Clicking Apply emits renamed with the boxes joined, then accepts.
 */
#include "components/mapping_tool/rename_column.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/mapping_tool/dialog_card.h"
#include "components/mapping_tool/level_boxes.h"
#include "dodedir/theme/factories.h"
#include "dodedir/theme/theme.h"

namespace dodedir::app {

using namespace theme::tokens;

RenameColumn::RenameColumn(const QString& value, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      levels_(static_cast<int>(value.split(QLatin1Char('|')).size())) {
    setObjectName(QStringLiteral("RenameColumn"));
    setWindowModality(Qt::ApplicationModal);
    const DialogCard parts = make_dialog_card(this);
    card_ = parts.card;
    btn_apply_ = parts.btn_apply;
    btn_cancel_ = parts.btn_cancel;
    boxes_ = new LevelBoxes(levels_, value, card_);
    // Apply stays disabled until the first edit, even when the prefilled boxes are all filled.
    btn_apply_->setEnabled(false);
    parts.body->addWidget(boxes_);
    setMinimumWidth(320);

    // Escape closes the dialog (QDialog rejects on it).
    connect(boxes_, &LevelBoxes::edited, this, [this] { btn_apply_->setEnabled(boxes_->all_filled()); });
    connect(btn_apply_, &QPushButton::clicked, this, [this] {
        emit renamed(boxes_->joined());
        accept();
    });
    refresh_language();
    refresh_theme();
}

void RenameColumn::refresh_language() {
    const auto tr = [](const char* text) { return QCoreApplication::translate("RenameColumn", text); };
    setWindowTitle(tr("Rename Column Name"));
    // The title shows the level count fixed at construction.
    boxes_->setTitle(tr("Column Level - {0}").replace(QStringLiteral("{0}"), QString::number(levels_)));
    btn_apply_->setText(tr("Apply"));
    btn_cancel_->setText(tr("Cancel"));
}

void RenameColumn::refresh_theme() { card_->setStyleSheet(dialog_card_style(theme::is_dark_mode())); }

}  // namespace dodedir::app
