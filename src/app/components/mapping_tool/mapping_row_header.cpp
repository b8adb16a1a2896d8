/*
 * Vertical header that paints a section itself when the model gives a BackgroundRole colour for
 * it. It fills the section with that colour and draws the display text in bold, left-aligned,
 * using the model's foreground colour or the palette's ButtonText. Sections without a colour are
 * painted by the base class.
 */
#include "components/mapping_tool/mapping_row_header.h"

#include <QPainter>

namespace dodedir::app {

MappingRowHeader::MappingRowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

void MappingRowHeader::paintSection(QPainter* painter, const QRect& rect, int section) const {
    const QVariant background = model() ? model()->headerData(section, orientation(), Qt::BackgroundRole) : QVariant();
    const QColor fill = background.value<QColor>();
    // No colour (no model, or a table without its own colour) means default painting.
    if (!fill.isValid()) {
        QHeaderView::paintSection(painter, rect, section);
        return;
    }
    // save/restore keeps the changed pen and bold font from leaking into later sections.
    painter->save();
    painter->fillRect(rect, fill);
    const QColor text = model()->headerData(section, orientation(), Qt::ForegroundRole).value<QColor>();
    painter->setPen(text.isValid() ? text : palette().color(QPalette::ButtonText));
    QFont font = painter->font();
    font.setBold(true);
    painter->setFont(font);
    // Text is inset 4 pixels from each side.
    painter->drawText(rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft,
                      model()->headerData(section, orientation(), Qt::DisplayRole).toString());
    painter->restore();
}

}  // namespace dodedir::app
