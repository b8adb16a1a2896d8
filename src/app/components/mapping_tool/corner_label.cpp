/*
 * Finds the table view's corner button once, at construction, and filters its events: each paint
 * event is replaced by a single header section that the style draws with the stored text centred.
 * set_text stores the text and asks the button to repaint.
 */
#include "components/mapping_tool/corner_label.h"

#include <QAbstractButton>
#include <QEvent>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableView>

namespace dodedir::app {

CornerLabel::CornerLabel(QTableView* view) : QObject(view) {
    // The first direct QAbstractButton child of the view is taken; if there is none, nothing is
    // ever painted.
    button_ = view->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (button_) button_->installEventFilter(this);
}

void CornerLabel::set_text(const QString& text) {
    text_ = text;
    if (button_) button_->update();
}

bool CornerLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != button_ || event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
    QStylePainter painter(button_);
    QStyleOptionHeader option;
    option.initFrom(button_);
    option.rect = button_->rect();
    option.text = text_;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::OnlyOneSection;
    painter.drawControl(QStyle::CE_Header, option);
    // Returning true stops the button's own painting, which would draw over the text.
    return true;
}

}  // namespace dodedir::app
