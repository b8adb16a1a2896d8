#pragma once
// The table model over one side of the mapping tool: the Column Dataset on
// the left, the Mapping Area on the right, showing the included tables only.
#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <vector>

#include "components/mapping_tool/mapping_state.h"

namespace dodedir::app {

class MappingModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Side { Left, Right };

    MappingModel(const MappingState* state, Side side, QObject* parent = nullptr);

    Side side() const { return side_; }
    // Re-reads the state: the shown tables and every cell.
    void refresh();
    // Re-reads the cells' texts only (the shape has not changed), keeping the selection.
    void refresh_cells();
    // The table whose cells are drawn orange (none when empty).
    void set_highlighted(const QString& address);
    const QString& highlighted() const { return vertical_item_highlighted_; }

    // A view row's table among all tables, and back.
    std::size_t state_row(int view_row) const { return shown_[static_cast<std::size_t>(view_row)]; }
    std::optional<int> view_row(std::size_t state_row) const;
    MappingCell cell_at(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The row-header colour of a table by its number: none for table 1 (or a
    // number that cannot be read), darker reds for the later ones.
    static std::optional<QColor> table_colour(const QString& address);

private:
    const MappingState* state_;
    Side side_;
    std::vector<std::size_t> shown_;
    QString vertical_item_highlighted_;
};

}  // namespace dodedir::app
