/*
 * Shows every table address in a multi-select list, where a selected item means that table is
 * included, with a search box that filters the list. Each selection change is emitted at once as
 * the full flag list, and hovering an item asks for that table to be highlighted. On close, the
 * flags are compared with those given at start. Unless OK confirmed them, any difference is undone
 * by emitting the initial flags. Every close, OK included, clears the highlight, and the window
 * deletes itself when closed.
 */
#include "components/mapping_tool/toggle_tables_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dodedir/theme/factories.h"
#include "dodedir/theme/tokens.h"
#include "vertical/source_lists.h"

namespace dodedir::app {

using namespace theme::tokens;

ToggleTablesWindow::ToggleTablesWindow(const QStringList& addresses, const QList<bool>& included, QWidget* parent)
    : QWidget(parent, Qt::Window), initial_(included) {
    setObjectName(QStringLiteral("ToggleTablesWindow"));
    setWindowModality(Qt::ApplicationModal);
    // The window is deleted on close, so a held pointer is invalid after any close path.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(400, 300);

    label_ = new QLabel(this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("lineedit_toggle_tables"));
    search_->setMaximumWidth(120);
    search_->setClearButtonEnabled(true);
    list_ = new QListWidget(this);
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setIconSize(QSize(16, 16));
    // itemEntered fires on hover without a pressed button only when mouse tracking is on.
    list_->setMouseTracking(true);
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        auto* item = new QListWidgetItem(addresses.at(i), list_);
        // An address with no matching flag starts included.
        item->setSelected(included.value(i, true));
    }
    update_box_icons(list_);
    btn_ok_ = theme::create_primary_button({}, {}, this);
    btn_cancel_ = theme::create_secondary_button({}, {}, this);

    auto* top = new QHBoxLayout;
    top->addWidget(label_, 1);
    top->addWidget(search_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_cancel_);
    buttons->addWidget(btn_ok_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SPACING_MD, SPACING_MD, SPACING_MD, SPACING_MD);
    layout->setSpacing(SPACING_SM);
    layout->addLayout(top);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(list_, &QListWidget::itemSelectionChanged, this, &ToggleTablesWindow::on_selection_changed);
    connect(list_, &QListWidget::itemEntered, this,
            [this](QListWidgetItem* item) { emit highlight_requested(item->text()); });
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { filter_items(list_, text); });
    connect(btn_ok_, &QPushButton::clicked, this, &ToggleTablesWindow::confirm);
    connect(btn_cancel_, &QPushButton::clicked, this, &ToggleTablesWindow::cancel);
    refresh_language();

    // The top-left corner at the mouse pointer.
    move(QCursor::pos());
}

QList<bool> ToggleTablesWindow::flags() const {
    QList<bool> out;
    // There is one flag per list row, in row order, which is the order of the addresses given.
    for (int i = 0; i < list_->count(); ++i) out.append(list_->item(i)->isSelected());
    return out;
}

void ToggleTablesWindow::refresh_language() {
    const auto tr = [](const char* text) { return QCoreApplication::translate("ToggleTablesWindow", text); };
    setWindowTitle(tr("Manage Tables"));
    label_->setText(tr("Toggle the tables for combination"));
    search_->setPlaceholderText(tr("Search"));
    btn_ok_->setText(tr("OK"));
    btn_cancel_->setText(tr("Cancel"));
}

void ToggleTablesWindow::on_selection_changed() {
    update_box_icons(list_);
    emit table_switch_changed(flags());
}

void ToggleTablesWindow::confirm() {
    const QList<bool> now = flags();
    // OK with no table included does nothing, and the window stays open.
    if (std::none_of(now.begin(), now.end(), [](bool b) { return b; })) return;
    // This is set before close() so that closeEvent keeps the changes instead of restoring.
    confirmed_ = true;
    close();
}

void ToggleTablesWindow::cancel() { close(); }

void ToggleTablesWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Escape and Enter go through the same paths as the Cancel and OK buttons.
        cancel();
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        confirm();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ToggleTablesWindow::closeEvent(QCloseEvent* event) {
    // Flags are restored only when something differs, so cancelling without changes sends no
    // signal; e.g. initial {true, false} and now {true, true} re-emits {true, false}.
    if (!confirmed_ && flags() != initial_) emit table_switch_changed(initial_);
    // This is sent on every close, so no highlight outlives the window.
    emit highlight_requested(QString());
    QWidget::closeEvent(event);
}

}  // namespace dodedir::app
