#pragma once
// The raw-sheet window: the first rows of a loaded sheet with a table's
// header band, scrolled to the band once shown.
#include <QWidget>

class QTableView;

namespace dodedir::app {

class RawSheetModel;

class ViewRawSheet : public QWidget {
    Q_OBJECT
public:
    // Takes the model; stays on top of its parent.
    ViewRawSheet(const QString& title, RawSheetModel* model, QWidget* parent = nullptr);

    QTableView* table_view() const { return view_; }
    RawSheetModel* model() const { return model_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    RawSheetModel* model_;
    QTableView* view_;
};

}  // namespace dodedir::app
