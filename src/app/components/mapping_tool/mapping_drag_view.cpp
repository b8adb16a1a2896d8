/*
 * Drag-only table view that starts its own drags. A left press records the press point and the
 * selection as it stood, and puts that selection back when the press landed on an already selected
 * cell. A later move of at least 4 pixels (Manhattan) starts a QDrag whose mime data, from
 * make_drag_mime, carries the cells as (column,row) points and shows drag_pixmap's "{n} items"
 * image.
 */
#include "components/mapping_tool/mapping_drag_view.h"

#include <QDrag>
#include <QMouseEvent>
#include <QPainter>

#include "components/mapping_tool/drag_positions.h"

namespace dodedir::app {

MappingDragView::MappingDragView(QWidget* parent) : QTableView(parent) {
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
}

QPixmap MappingDragView::drag_pixmap(int count) {
    QPixmap pixmap(200, 50);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("%1 items").arg(count));
    return pixmap;
}

void MappingDragView::mousePressEvent(QMouseEvent* event) {
    // Other buttons get the base behaviour and leave the recorded press untouched.
    if (event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    press_point_ = event->position().toPoint();
    // Taken before the base press handling, which would otherwise shrink the selection to the
    // pressed cell.
    pressed_selection_ = selectionModel() ? selectionModel()->selection() : QItemSelection();
    const QModelIndex at = indexAt(press_point_);
    const bool on_selected = at.isValid() && selectionModel() && selectionModel()->isSelected(at);
    QTableView::mousePressEvent(event);
    // A press on a selected cell keeps the others, so they can be dragged together.
    if (on_selected) selectionModel()->select(pressed_selection_, QItemSelectionModel::ClearAndSelect);
}

void MappingDragView::mouseMoveEvent(QMouseEvent* event) {
    // Without the left button held, or before the mouse has moved 4 pixels, the base class handles
    // the move, so rubber-band selecting still works.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - press_point_).manhattanLength() < 4) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    // Uses the selection from the last left press and falls back to the current one when that was
    // empty.
    QModelIndexList cells = pressed_selection_.indexes();
    if (cells.isEmpty() && selectionModel()) cells = selectionModel()->selectedIndexes();
    // With nothing selected the move is swallowed and no drag starts.
    if (cells.isEmpty()) return;
    QList<QPoint> positions;
    // Column into x and row into y, the convention drag_positions uses; these are view rows, not
    // state rows.
    for (const QModelIndex& i : cells) positions.append(QPoint(i.column(), i.row()));
    auto* drag = new QDrag(this);
    drag->setMimeData(make_drag_mime(positions));
    drag->setPixmap(drag_pixmap(static_cast<int>(positions.size())));
    // exec blocks until the drag is dropped or cancelled; the drop view decides what happens.
    drag->exec(Qt::MoveAction | Qt::CopyAction);
}

}  // namespace dodedir::app
