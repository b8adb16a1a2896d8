#pragma once
// The sample sheet of the header layout: its first rows, the header rows
// shaded, and the keyword cells marked with the check's icon.
#include <QAbstractTableModel>
#include <QIcon>
#include <QPoint>
#include <QSet>

#include "dodedir/core/frame.h"

namespace dodedir::app {

class HeaderModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The number of sheet rows the sample shows.
    static constexpr int SAMPLE_ROWS = 50;

    explicit HeaderModel(QObject* parent = nullptr);

    // Shows the first SAMPLE_ROWS rows of the sheet; an empty frame empties the view.
    void set_sample(const Frame& sheet);
    const Frame& sample() const { return sample_; }

    // 0-based first and last header row; their rows are shaded.
    void set_header_rows(int head_start, int head_end);
    // The common-word text as typed.
    void set_common_word(const QString& text) { common_word_ = text; }
    const QString& common_word() const { return common_word_; }
    // The cells that show `icon`; an empty list shows none.
    void set_marked_cells(const QList<QPoint>& cells, const QIcon& icon);
    // The icon a cell shows, or a null icon.
    QIcon cell_icon(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Frame sample_;
    int head_start_ = 0, head_end_ = 2;
    QString common_word_;
    QSet<QPair<int, int>> marked_;  // (row, column)
    QIcon mark_icon_;
};

}  // namespace dodedir::app
