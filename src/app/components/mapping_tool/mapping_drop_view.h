#pragma once
// The Mapping Area's view: takes drops of Column Dataset cells and hands
// their positions to the tool.
#include <QMimeData>
#include <QTableView>

namespace dodedir::app {

class MappingDropView : public QTableView {
    Q_OBJECT
public:
    explicit MappingDropView(QWidget* parent = nullptr);

signals:
    // The mime data of a drop; the receiver reads the positions.
    void dropped(const QMimeData* mime);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace dodedir::app
