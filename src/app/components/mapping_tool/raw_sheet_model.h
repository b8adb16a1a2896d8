#pragma once
// The raw-sheet view's model: the first rows of a loaded sheet as they are,
// the header band grey and the keyword cells marked with a key.
#include <QAbstractTableModel>
#include <set>
#include <string>
#include <vector>

#include "components/mapping_tool/raw_sheet_band.h"
#include "dodedir/core/frame.h"

namespace dodedir::app {

class RawSheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `entries`: the keyword entries whose cells get the key (none for no keys).
    RawSheetModel(Frame rows, std::vector<std::string> entries, RowBand band, QObject* parent = nullptr);

    const RowBand& band() const { return band_; }
    // The text a cell shows: missing values and blank texts empty, '|' as '~',
    // other values in their text form.
    static QString shown_text(const CellValue& v);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool is_keyword(const CellValue& v) const;

    Frame rows_;
    std::set<std::string> entries_;
    RowBand band_;
};

}  // namespace dodedir::app
