/*
 * Read-only table model over one side of a shared MappingState: the Column Dataset on the left,
 * the Mapping Area on the right. shown_ maps view rows to state rows for the included tables only.
 * There are as many columns as the mask width on the left and as many as the mapping columns on
 * the right. refresh resets the model when rows or columns change, while refresh_cells only
 * repaints. Row headers carry each table's address and its colour from table_colour, and a
 * highlighted address paints that table's cells.
 */
#include "components/mapping_tool/mapping_model.h"

#include <QColor>
#include <algorithm>

#include "dodedir/theme/tokens.h"

namespace dodedir::app {

MappingModel::MappingModel(const MappingState* state, Side side, QObject* parent)
    : QAbstractTableModel(parent), state_(state), side_(side) {
    // shown_ is a snapshot; after the state's tables or include flags change, refresh() must run,
    // or view rows would point at the wrong tables.
    shown_ = state_->shown_rows();
}

void MappingModel::refresh() {
    beginResetModel();
    shown_ = state_->shown_rows();
    endResetModel();
}

void MappingModel::refresh_cells() {
    // Skipped on an empty model, where index(0,0) would be invalid.
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void MappingModel::set_highlighted(const QString& address) {
    // Setting the same address again repaints nothing.
    if (address == vertical_item_highlighted_) return;
    vertical_item_highlighted_ = address;
    refresh_cells();
}

std::optional<int> MappingModel::view_row(std::size_t state_row) const {
    // Linear search; a hidden table has no view row and gives none.
    const auto it = std::find(shown_.begin(), shown_.end(), state_row);
    if (it == shown_.end()) return std::nullopt;
    return static_cast<int>(it - shown_.begin());
}

MappingCell MappingModel::cell_at(const QModelIndex& index) const {
    return {state_row(index.row()), static_cast<std::size_t>(index.column())};
}

int MappingModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int MappingModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return static_cast<int>(side_ == Side::Left ? state_->width() : state_->mapping_columns());
}

QVariant MappingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const MappingCell cell = cell_at(index);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // The tooltip repeats the cell text so that text cut off in the cell can still be read.
        const std::string& text = side_ == Side::Left ? state_->left(cell.row, cell.col) : state_->right(cell.row, cell.col);
        return QString::fromStdString(text);
    }
    // Compares the whole address string, so every cell in the matching table's row gets the
    // WARNING colour.
    if (role == Qt::BackgroundRole && !vertical_item_highlighted_.isEmpty() &&
        QString::fromStdString(state_->address(cell.row)) == vertical_item_highlighted_)
        return QColor(QString::fromLatin1(theme::tokens::WARNING));
    return {};
}

QVariant MappingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
        // Left columns are headed by their mask position number, right columns by their mapping
        // name.
        if (side_ == Side::Left) return QString::number(section);
        return QString::fromStdString(state_->mapping_names()[static_cast<std::size_t>(section)]);
    }
    if (section < 0 || section >= rowCount()) return {};
    const QString address = QString::fromStdString(state_->address(state_row(section)));
    switch (role) {
    case Qt::DisplayRole:
        // Only the left side displays the address; the right row header stays blank but keeps the
        // tooltip and colour.
        return side_ == Side::Left ? QVariant(address) : QVariant(QString());
    case Qt::ToolTipRole:
        return address;
    case Qt::BackgroundRole:
        if (const auto colour = table_colour(address)) return *colour;
        return {};
    case Qt::ForegroundRole:
        // Light text on the darker reds.
        if (table_colour(address)) return QColor(Qt::white);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags MappingModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Left cells can only be dragged, right cells only take drops.
    f |= side_ == Side::Left ? Qt::ItemIsDragEnabled : Qt::ItemIsDropEnabled;
    return f;
}

std::optional<QColor> MappingModel::table_colour(const QString& address) {
    bool ok = false;
    // The table number is the last '|' section: "book|Sheet1|3" gives 3; a missing or non-numeric
    // last section fails toInt.
    const int n = address.section(QLatin1Char('|'), -1).toInt(&ok);
    if (!ok || n <= 1) return std::nullopt;
    // Each channel is clamped at 0: n=2 gives (65,61,57), n=3 gives (65,57,49), n=10 gives
    // (65,29,0), and green reaches 0 at n=17.
    return QColor(65, std::max(0, 65 - 4 * (n - 1)), std::max(0, 65 - 8 * (n - 1)));
}

}  // namespace dodedir::app
