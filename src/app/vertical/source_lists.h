#pragma once
// What the file and sheet lists of the sources panel (and the deselect-files
// window) share: icons by state, search filtering and selecting what shows.
#include <QIcon>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;
class QWidget;

namespace dodedir::app {

// The icon of a selectable item: a checked or an unchecked box.
QIcon box_icon(bool checked);
QIcon broken_file_icon();

// A sheet's exclusion state: none of its files excluded, some, or all.
enum class Exclusion { None, Some, All };
// `excluded` of the `total` files that have the sheet and are selected.
Exclusion exclusion_of(int excluded, int total);
// The icon and tooltip of a sheet item; with no exclusion the box as selected.
QIcon sheet_icon(Exclusion state, bool selected);
QString sheet_tooltip(Exclusion state);

// Whether an item may be selected at all (a broken file may not).
bool is_selectable(const QListWidgetItem* item);

// Hides the items whose text does not contain `text` (letter case ignored);
// an empty text shows them all. Selection is not touched.
void filter_items(QListWidget* list, const QString& text);

// Selects or deselects, in one step, every selectable item the search shows.
void select_shown(QListWidget* list, bool select);

// The texts of the selected items in list order.
QStringList selected_texts_in_list_order(const QListWidget* list);
// The texts of the selected items in the order the list reports them (the
// order in which they were selected).
QStringList selected_texts_in_selection_order(const QListWidget* list);

// Gives every selectable item the box that matches its selection.
void update_box_icons(QListWidget* list);

// The vertical page's lists: a search box with a clear button, a list with
// multi-selection (a click toggles an item), 16x16 icons and its own context
// menu, and the column of a title with its search box above the list.
QLineEdit* make_search_box(const char* name, QWidget* parent);
QListWidget* make_list(const char* name, QWidget* parent);
QVBoxLayout* list_column(QLabel* title, QLineEdit* search, QListWidget* list);

}  // namespace dodedir::app
