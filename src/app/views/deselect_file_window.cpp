/*
 * Shows an application-modal window that lists files for one sheet, each selected unless it is in
 * the excluded list. Every change to the selection rebuilds the selected and unselected lists from
 * the whole list. They are then emitted with the sheet name through the window's own
 * SignalsManager. The search box filters the list through filter_items. refresh_language sets the
 * texts and can be called again after a language change.
 */
#include "views/deselect_file_window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "dodedir/theme/tokens.h"
#include "services/signals_manager.h"
#include "vertical/source_lists.h"

namespace dodedir::app {

DeselectFileWindow::DeselectFileWindow(const QString& sheet, const QStringList& files, const QStringList& excluded,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window),
      sheet_(sheet),
      signals_(new SignalsManager(this)),
      label_(new QLabel(this)),
      search_(new QLineEdit(this)),
      list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("DeselectFileWindow"));
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(sheet);
    resize(400, 300);

    search_->setObjectName(QStringLiteral("lineedit_deselect_file"));
    search_->setMaximumWidth(120);
    search_->setClearButtonEnabled(true);
    // MultiSelection lets a click toggle one item without clearing the others.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setIconSize(QSize(16, 16));

    auto* top = new QHBoxLayout;
    top->addWidget(label_, 1);
    top->addWidget(search_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(theme::tokens::SPACING_MD, theme::tokens::SPACING_MD, theme::tokens::SPACING_MD,
                               theme::tokens::SPACING_MD);
    layout->setSpacing(theme::tokens::SPACING_SM);
    layout->addLayout(top);
    layout->addWidget(list_, 1);

    // Selection is set before itemSelectionChanged is connected below, so filling the list emits
    // no signal.
    for (const QString& f : files) {
        auto* item = new QListWidgetItem(f, list_);
        item->setSelected(!excluded.contains(f));
    }
    // The icons follow the selection, so they are redrawn here and again on each selection change.
    update_box_icons(list_);
    refresh_language();

    connect(list_, &QListWidget::itemSelectionChanged, this, &DeselectFileWindow::on_selection_changed);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { filter_items(list_, text); });

    // Centred on the mouse pointer.
    move(QCursor::pos() - QPoint(width() / 2, height() / 2));
}

void DeselectFileWindow::refresh_language() {
    label_->setText(QCoreApplication::translate("main", "Deselect file to dissociate with sheet"));
    search_->setPlaceholderText(QCoreApplication::translate("main", "Search"));
}

void DeselectFileWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Both lists are built from every item in list order. For example, with a, b, c and only b
// deselected, the signal carries (sheet, [b], [a, c]).
void DeselectFileWindow::on_selection_changed() {
    update_box_icons(list_);
    QStringList unselected, selected;
    for (int i = 0; i < list_->count(); ++i)
        (list_->item(i)->isSelected() ? selected : unselected).append(list_->item(i)->text());
    emit signals_->sheet_exl_files_signal(sheet_, unselected, selected);
}

}  // namespace dodedir::app
