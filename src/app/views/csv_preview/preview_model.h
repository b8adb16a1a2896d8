#pragma once
// The CSV preview's read-only table: numbers as numbers, texts as texts,
// columns 0 to n-1 and the rows' own labels.
#include <QAbstractTableModel>

#include "services/signal_types.h"

namespace dodedir::app {

class PreviewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // None clears the preview.
    void set_frame(FramePtr frame);
    const FramePtr& frame() const { return frame_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    FramePtr frame_;
};

}  // namespace dodedir::app
