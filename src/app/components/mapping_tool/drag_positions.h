#pragma once
// What a drag from the Column Dataset carries: the dragged cells' view
// positions as "row,column" pairs joined by ';' ("0,1;2,1"), as plain text
// and under the mapping tool's own type.
#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

class QMimeData;

namespace dodedir::app {

inline constexpr const char* MAPPING_TOOL_MIME = "application/x-mapping-tool";

// A position: x the column, y the row.
QString drag_positions_text(const QList<QPoint>& positions);
// None when the text is not such a list.
std::optional<QList<QPoint>> parse_drag_positions(const QString& text);

// Mime data carrying the positions both ways.
QMimeData* make_drag_mime(const QList<QPoint>& positions);
// The positions of a drop: the tool's own type first, else the text.
std::optional<QList<QPoint>> drop_positions(const QMimeData* mime);
// Whether a drag may be dropped on the Mapping Area.
bool is_mapping_drag(const QMimeData* mime);

}  // namespace dodedir::app
