/*
 * Puts a RawSheetModel in a margin-free table view inside its own top-level window, which takes
 * the model and deletes itself on close. Each time the window is shown, the view scrolls so the
 * header band's first row sits at the top.
 */
#include "components/mapping_tool/view_raw_sheet.h"

#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "components/mapping_tool/raw_sheet_model.h"

namespace dodedir::app {

ViewRawSheet::ViewRawSheet(const QString& title, RawSheetModel* model, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), model_(model), view_(new QTableView(this)) {
    setObjectName(QStringLiteral("ViewRawSheet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(800, 600);
    // Reparenting ties the model's lifetime to the window, so it is destroyed with it.
    model_->setParent(this);
    view_->setModel(model_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

void ViewRawSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Once laid out, the band's first row comes into view.
    QTimer::singleShot(0, this, [this] {
        const int row = static_cast<int>(model_->band().first);
        // A band starting beyond the rows kept, or a model with no columns, skips the scroll and
        // leaves the view at the top.
        if (row < model_->rowCount() && model_->columnCount() > 0)
            view_->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
    });
}

}  // namespace dodedir::app
