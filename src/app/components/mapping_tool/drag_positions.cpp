/*
 * Turns a list of cell positions into "row,column" text and back, and wraps that text in mime data
 * twice: as plain text and under MAPPING_TOOL_MIME. The drag view builds the mime data with
 * make_drag_mime, and the drop side reads it with drop_positions, which prefers the tool's own
 * type and falls back to the text. is_mapping_drag accepts any text, so a foreign text drag still
 * reaches parsing and can come back as none there.
 */
#include "components/mapping_tool/drag_positions.h"

#include <QMimeData>
#include <QStringList>

namespace dodedir::app {

QString drag_positions_text(const QList<QPoint>& positions) {
    QStringList pairs;
    // x is the column and y the row, so y is written first: {(1,0),(1,2)} becomes "0,1;2,1".
    for (const QPoint& p : positions) pairs.append(QStringLiteral("%1,%2").arg(p.y()).arg(p.x()));
    return pairs.join(QLatin1Char(';'));
}

std::optional<QList<QPoint>> parse_drag_positions(const QString& text) {
    // Blank text gives none rather than an empty list; a stray ';' such as "0,1;" leaves an empty
    // pair, which has one part and also gives none.
    if (text.trimmed().isEmpty()) return std::nullopt;
    QList<QPoint> out;
    for (const QString& pair : text.split(QLatin1Char(';'))) {
        const QStringList parts = pair.split(QLatin1Char(','));
        if (parts.size() != 2) return std::nullopt;
        bool row_ok = false, col_ok = false;
        const int row = parts[0].trimmed().toInt(&row_ok);
        const int col = parts[1].trimmed().toInt(&col_ok);
        // Any bad number or any negative value rejects the whole list, not just that pair.
        if (!row_ok || !col_ok || row < 0 || col < 0) return std::nullopt;
        // The row goes back into y and the column into x, matching how the text was written.
        out.append(QPoint(col, row));
    }
    return out;
}

QMimeData* make_drag_mime(const QList<QPoint>& positions) {
    auto* mime = new QMimeData;
    const QString text = drag_positions_text(positions);
    mime->setText(text);
    mime->setData(QString::fromLatin1(MAPPING_TOOL_MIME), text.toUtf8());
    return mime;
}

std::optional<QList<QPoint>> drop_positions(const QMimeData* mime) {
    if (!mime) return std::nullopt;
    const QString type = QString::fromLatin1(MAPPING_TOOL_MIME);
    if (mime->hasFormat(type)) return parse_drag_positions(QString::fromUtf8(mime->data(type)));
    if (mime->hasText()) return parse_drag_positions(mime->text());
    return std::nullopt;
}

bool is_mapping_drag(const QMimeData* mime) {
    return mime && (mime->hasText() || mime->hasFormat(QString::fromLatin1(MAPPING_TOOL_MIME)));
}

}  // namespace dodedir::app
