#pragma once
// The row header of the mapping tool's grids: a section whose table has its
// own colour is filled with it, which the style sheet would otherwise hide.
#include <QHeaderView>

namespace dodedir::app {

class MappingRowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit MappingRowHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;
};

}  // namespace dodedir::app
