/*
 * Helpers shared by the file and sheet lists. They pick an item's icon and tooltip from its
 * selection and exclusion state, hide items by a case-insensitive search, and select or deselect
 * the shown items in one step. They also build the search box, the list and the column that holds
 * them. Icons come from a process-wide cache of SVG icons keyed by file name, so the calls made on
 * every selection change reuse one icon per name. Apart from that cache, the helpers keep no state
 * and act only on the list they are given.
 */
#include "vertical/source_lists.h"

#include <QCoreApplication>
#include <QHash>
#include <QItemSelection>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "dodedir/app/resource_paths.h"
#include "dodedir/theme/tokens.h"

namespace dodedir::app {

namespace {

// Each icon is made once and shared by every item, so its pixmaps are drawn
// once; it is never destroyed, so it cannot outlive the application object.
const QIcon& svg(const char* name) {
    static QHash<QByteArray, const QIcon*> made;
    // operator[] inserts a null pointer for a name not seen before, so the reference is filled in
    // place on the first call only.
    const QIcon*& icon = made[QByteArray(name)];
    if (!icon) icon = new QIcon(set_svg_icon(QString::fromLatin1(name)));
    return *icon;
}

}  // namespace

QIcon box_icon(bool checked) {
    return checked ? svg("check_square_regular.svg") : svg("square_regular.svg");
}

QIcon broken_file_icon() {
    return svg("icon_file_broken.svg");
}

// Example: 0 of 3 gives None, 2 of 3 gives Some and 3 of 3 gives All. With a total of 0 and 1
// excluded, excluded >= total gives All. A negative count counts as None.
Exclusion exclusion_of(int excluded, int total) {
    if (excluded <= 0) return Exclusion::None;
    return excluded >= total ? Exclusion::All : Exclusion::Some;
}

// Only the None state shows the selection box; Some and All replace it whatever the selection is.
QIcon sheet_icon(Exclusion state, bool selected) {
    switch (state) {
        case Exclusion::Some: return svg("icon_not_full_circle.svg");
        case Exclusion::All: return svg("icon_empty.svg");
        case Exclusion::None: break;
    }
    return box_icon(selected);
}

QString sheet_tooltip(Exclusion state) {
    switch (state) {
        case Exclusion::Some:
            return QCoreApplication::translate("main", "This sheet is dis-associated with some file(s)");
        case Exclusion::All:
            return QCoreApplication::translate("main", "This sheet is dis-associated with all file(s)");
        case Exclusion::None: break;
    }
    return QCoreApplication::translate("main", "Select the sheet to combine");
}

bool is_selectable(const QListWidgetItem* item) { return item->flags().testFlag(Qt::ItemIsSelectable); }

void filter_items(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        item->setHidden(!text.isEmpty() && !item->text().contains(text, Qt::CaseInsensitive));
    }
}

// Hidden and unselectable items are skipped, so a filtered list changes only what the user sees
// and broken files stay unselected. Gathering everything into one QItemSelection means the
// selection model gets a single call rather than one per item.
void select_shown(QListWidget* list, bool select) {
    QItemSelection selection;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (item->isHidden() || !is_selectable(item)) continue;
        const QModelIndex index = list->model()->index(i, 0);
        selection.select(index, index);
    }
    // With nothing to act on, nothing is passed to the selection model.
    if (selection.isEmpty()) return;
    list->selectionModel()->select(selection, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

QStringList selected_texts_in_list_order(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) out.append(list->item(i)->text());
    return out;
}

QStringList selected_texts_in_selection_order(const QListWidget* list) {
    QStringList out;
    for (const QListWidgetItem* item : list->selectedItems()) out.append(item->text());
    return out;
}

// Unselectable items keep the icon they were given, such as the broken-file icon.
void update_box_icons(QListWidget* list) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        if (is_selectable(item)) item->setIcon(box_icon(item->isSelected()));
    }
}

QLineEdit* make_search_box(const char* name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setClearButtonEnabled(true);
    box->setMaximumWidth(180);
    return box;
}

QListWidget* make_list(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setIconSize(QSize(16, 16));
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    list->setMinimumHeight(180);
    list->setUniformItemSizes(true);
    return list;
}

QVBoxLayout* list_column(QLabel* title, QLineEdit* search, QListWidget* list) {
    using namespace theme::tokens;
    auto* head = new QHBoxLayout;
    head->setSpacing(SPACING_SM);
    head->addWidget(title);
    head->addStretch(1);
    head->addWidget(search);
    auto* column = new QVBoxLayout;
    column->setSpacing(SPACING_SM);
    column->addLayout(head);
    // Stretch factor 1 gives the list all the spare height of the column.
    column->addWidget(list, 1);
    return column;
}

}  // namespace dodedir::app
