/*
 * Drop-only table view that accepts a drag at enter, at each move and at the drop only when
 * is_mapping_drag passes. On an accepted drop it emits dropped with the event's mime data and
 * leaves parsing the positions to the receiver.
 */
#include "components/mapping_tool/mapping_drop_view.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

#include "components/mapping_tool/drag_positions.h"

namespace dodedir::app {

MappingDropView::MappingDropView(QWidget* parent) : QTableView(parent) {
    setAcceptDrops(true);
    // Drops land on the viewport, so it must accept drops as well as the view.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
}

void MappingDropView::dragEnterEvent(QDragEnterEvent* event) {
    // An ignored enter means Qt sends this drag no further move or drop events.
    if (is_mapping_drag(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void MappingDropView::dragMoveEvent(QDragMoveEvent* event) {
    if (is_mapping_drag(event->mimeData())) event->acceptProposedAction();
    else event->ignore();
}

void MappingDropView::dropEvent(QDropEvent* event) {
    if (!is_mapping_drag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The signal is emitted while the drop event is being handled, so a directly connected
    // receiver reads the mime data before the drag ends.
    emit dropped(event->mimeData());
}

}  // namespace dodedir::app
