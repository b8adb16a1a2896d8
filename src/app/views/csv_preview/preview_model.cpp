/*
 * Serves a shared, read-only frame to a Qt view. set_frame swaps the frame inside a model reset.
 * The count, cell and header methods read whatever frame is current and answer empty when there is
 * none. Only the display role is served.
 */
#include "views/csv_preview/preview_model.h"

namespace dodedir::app {

void PreviewModel::set_frame(FramePtr frame) {
    beginResetModel();
    frame_ = std::move(frame);
    endResetModel();
}

int PreviewModel::rowCount(const QModelIndex& parent) const {
    // A table model has no children, so a valid parent gets zero rows, and so does a null frame.
    return parent.isValid() || !frame_ ? 0 : static_cast<int>(frame_->rows());
}

int PreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !frame_ ? 0 : static_cast<int>(frame_->cols());
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !frame_ || role != Qt::DisplayRole) return {};
    const CellValue& v = frame_->at(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
    // Integers and reals go out as numbers so the view can format them. Text is decoded as UTF-8,
    // and any other type uses its text form.
    switch (v.type()) {
    case CellType::Integer:
        return QVariant::fromValue<qlonglong>(v.as_integer());
    case CellType::Real:
        return v.as_real();
    case CellType::Text:
        return QString::fromUtf8(v.as_text().data(), static_cast<qsizetype>(v.as_text().size()));
    case CellType::Missing:
        return {};
    default:
        return QString::fromStdString(to_text(v));
    }
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || !frame_ || section < 0) return {};
    const auto& labels = orientation == Qt::Horizontal ? frame_->columns() : frame_->index();
    if (static_cast<std::size_t>(section) >= labels.size()) return {};
    return QString::fromStdString(label_text(labels[static_cast<std::size_t>(section)]));
}

}  // namespace dodedir::app
