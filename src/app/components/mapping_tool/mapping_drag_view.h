#pragma once
// The Column Dataset's view: pressing on a selected cell keeps the whole
// selection, and moving the pressed mouse 4 pixels drags the selected cells.
#include <QItemSelection>
#include <QPoint>
#include <QTableView>

namespace dodedir::app {

class MappingDragView : public QTableView {
    Q_OBJECT
public:
    explicit MappingDragView(QWidget* parent = nullptr);

    // The drag image: "{n} items" in white, centred on a transparent 200×50 image.
    static QPixmap drag_pixmap(int count);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint press_point_;
    QItemSelection pressed_selection_;
};

}  // namespace dodedir::app
