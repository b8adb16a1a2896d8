/*
 * Serves the sample sheet to a table view as a Qt table model. set_sample holds at most
 * SAMPLE_ROWS rows, set_header_rows shades the header rows, and set_marked_cells puts one shared
 * icon on chosen cells. A new sample resets the whole model, while the other two setters send
 * dataChanged for only the role they alter, so the view repaints only backgrounds or decorations.
 * Cell text comes from sample_display_text, the same form the keyword check compares.
 */
#include "vertical/header_model.h"

#include <QColor>
#include <algorithm>

#include "dodedir/theme/tokens.h"
#include "vertical/keyword_check.h"

namespace dodedir::app {

HeaderModel::HeaderModel(QObject* parent) : QAbstractTableModel(parent) {}

void HeaderModel::set_sample(const Frame& sheet) {
    beginResetModel();
    // The marks are cleared because they name cells of the old sheet. The header rows are kept.
    sample_ = sheet.slice_rows(0, std::min<std::size_t>(sheet.rows(), SAMPLE_ROWS));
    marked_.clear();
    endResetModel();
}

void HeaderModel::set_header_rows(int head_start, int head_end) {
    head_start_ = head_start;
    head_end_ = head_end;
    // Nothing is emitted for an empty sample, because index(0, 0) would be invalid there.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void HeaderModel::set_marked_cells(const QList<QPoint>& cells, const QIcon& icon) {
    marked_.clear();
    // QPoint holds x = column and y = row. They are stored as (row, column) to match cell_icon's
    // lookup.
    for (const QPoint& p : cells) marked_.insert({p.y(), p.x()});
    mark_icon_ = icon;
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DecorationRole});
}

QIcon HeaderModel::cell_icon(int row, int column) const {
    return marked_.contains({row, column}) ? mark_icon_ : QIcon();
}

int HeaderModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(sample_.rows());
}

int HeaderModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(sample_.cols());
}

QVariant HeaderModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    switch (role) {
        case Qt::DisplayRole:
            return sample_display_text(sample_.at(static_cast<std::size_t>(row), static_cast<std::size_t>(index.column())));
        case Qt::BackgroundRole:
            // Header rows get the disabled colour at alpha 90 (out of 255).
            if (row >= head_start_ && row <= head_end_) {
                QColor grey(QString::fromLatin1(theme::tokens::DISABLED));
                grey.setAlpha(90);
                return grey;
            }
            return {};
        case Qt::DecorationRole: {
            const QIcon icon = cell_icon(row, index.column());
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        default: return {};
    }
}

QVariant HeaderModel::headerData(int section, Qt::Orientation, int role) const {
    // Sections are numbered from 1 in both orientations, matching the 1-based spin boxes.
    if (role == Qt::DisplayRole) return section + 1;
    return {};
}

}  // namespace dodedir::app
