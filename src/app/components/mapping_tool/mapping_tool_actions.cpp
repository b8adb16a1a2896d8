// What the mapping tool's toolbars, menus, shortcuts and drops do.
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QTableView>
#include <algorithm>
#include <set>

#include "components/mapping_tool/drag_positions.h"
#include "components/mapping_tool/mapping_drag_view.h"
#include "components/mapping_tool/mapping_drop_view.h"
#include "components/mapping_tool/mapping_model.h"
#include "components/mapping_tool/mapping_tool.h"
#include "components/mapping_tool/original_column_name.h"
#include "components/mapping_tool/peg_page.h"
#include "components/mapping_tool/raw_sheet_band.h"
#include "components/mapping_tool/raw_sheet_model.h"
#include "components/mapping_tool/rename_column.h"
#include "components/mapping_tool/toggle_tables_window.h"
#include "components/mapping_tool/view_raw_sheet.h"
#include "dodedir/app/resource_paths.h"
#include "dodedir/vertical/keywords.h"

namespace dodedir::app {

namespace {

// Translates in the shared "main" context rather than in a context of this class, so these strings
// are looked up under the same entries as the other main-window texts.
QString tr_main(const char* text) { return QCoreApplication::translate("main", text); }

// Joins the table addresses of the given state rows with commas for the warnings; for example,
// state rows {0, 2} give "address0,address2".
QString addresses_of(const MappingState& state, const std::vector<std::size_t>& rows) {
    QStringList out;
    for (std::size_t r : rows) out.append(QString::fromStdString(state.address(r)));
    return out.join(QLatin1Char(','));
}

// Centred on the mouse pointer.
void centre_on_pointer(QWidget* w) {
    // The size is settled first so that the half width and half height used for centring match the
    // content the dialog will show.
    w->adjustSize();
    w->move(QCursor::pos() - QPoint(w->width() / 2, w->height() / 2));
}

}  // namespace

// ---- peg -------------------------------------------------------------------------

void MappingTool::open_peg() {
    // The selection is copied into peg_cells_ because apply_peg works on these cells and not on
    // whatever is selected when the dialog answers.
    const auto cells = selected_left();
    if (!can_peg(cells)) return;
    peg_cells_ = cells;
    // The left actions are switched off so the selection cannot start another dialog while this
    // one is open.
    set_left_actions_enabled(false);
    QStringList names;
    for (const std::string& n : state_.mapping_names()) names.append(QString::fromStdString(n));
    // The dialog receives the current mapping column names, the level and the first selected text.
    auto* page = new PegPage(names, level_, first_left_text(cells), this);
    // The window deletes itself on close and peg_page_ is a QPointer, so peg_page() returns null
    // once the dialog is gone.
    page->setAttribute(Qt::WA_DeleteOnClose);
    connect(page, &PegPage::peg_applied, this, &MappingTool::apply_peg);
    peg_page_ = page;
    page->show();
}

void MappingTool::apply_peg(const QString& column) {
    // peg() returns the state rows it did not assign. peg_cells_ is then cleared so a later signal
    // cannot reuse a stale set of cells.
    const std::vector<std::size_t> missed = state_.peg(peg_cells_, column.toStdString());
    peg_cells_.clear();
    refresh_views();
    // The placeholder is replaced after translation, so translators keep {column_name} unchanged
    // in their text.
    if (!missed.empty())
        warn(tr_main("Duplicated Cells are not allowed in the same row!"),
             tr_main("{column_name} is not assigned on").replace(QStringLiteral("{column_name}"), column) +
                 QStringLiteral("\n ") + addresses_of(state_, missed));
}

void MappingTool::on_drop(const QMimeData* mime) {
    // Data that carries no positions yields nothing, and the drop is ignored.
    const auto positions = drop_positions(mime);
    if (!positions) return;
    std::vector<MappingCell> cells;
    std::set<int> rows;
    for (const QPoint& p : *positions) {
        // A single position outside the current model cancels the whole drop without a message. A
        // QPoint holds the column in x and the view row in y.
        if (p.y() >= model_left_->rowCount() || p.x() >= model_left_->columnCount()) return;
        cells.push_back(model_left_->cell_at(model_left_->index(p.y(), p.x())));
        rows.insert(p.y());
    }
    // A valid drop becomes the left selection and then takes the toolbar path, so open_peg reads
    // it back and checks it again.
    if (can_peg(cells)) {
        select_left(cells);
        open_peg();
        return;
    }
    QString text;
    // Fewer distinct rows than cells means several cells share a row. For example, cells on view
    // rows 1, 1 and 4 give the rows {1, 4}, which shows "[1, 4]" and "1 duplicate row(s)".
    if (rows.size() < cells.size()) {
        QStringList shown;
        for (int r : rows) shown.append(QString::number(r));
        text = tr_main("Please select unique rows with data to peg. Each row can only be selected once.") +
               QStringLiteral("\n") + tr_main("Selected rows: ") + QStringLiteral("[") + shown.join(QStringLiteral(", ")) +
               QStringLiteral("]") + tr_main(", but ") + QString::number(cells.size() - rows.size()) +
               tr_main(" duplicate row(s) found.");
    } else {
        // Any other way of failing can_peg gets this general message.
        text = tr_main("Please select cells with data to peg.");
    }
    warn(tr_main("Invalid Selection"), text);
}

// ---- rename, origin, raw sheet -------------------------------------------------

void MappingTool::open_rename(const QString& value, bool at_pointer) {
    const auto cells = selected_left();
    // An explicit value wins over the first selected text. If both are empty, no dialog opens.
    const QString shown = value.isEmpty() ? first_left_text(cells) : value;
    if (shown.isEmpty()) return;
    set_left_actions_enabled(false);
    auto* page = new RenameColumn(shown, this);
    page->setAttribute(Qt::WA_DeleteOnClose);
    connect(page, &RenameColumn::renamed, this, &MappingTool::apply_rename);
    rename_page_ = page;
    if (at_pointer) centre_on_pointer(page);
    page->show();
}

void MappingTool::apply_rename(const QString& name) {
    // Unlike peg, the rename applies to the selection at the moment of the answer. The rows it
    // returns already hold the new name and are left unchanged.
    const std::vector<std::size_t> missed = state_.rename(selected_left(), name.toStdString());
    // Only the cell texts change, so the left model refreshes its cells instead of resetting. The
    // selection handler then re-evaluates which actions are enabled.
    model_left_->refresh_cells();
    on_left_selection_changed();
    if (!missed.empty())
        warn(tr_main("Duplicated Cells are not allowed in the same row!"),
             tr_main("{new_value} has already existed on").replace(QStringLiteral("{new_value}"), name) +
                 QStringLiteral("\n ") + addresses_of(state_, missed));
}

void MappingTool::open_origin(bool at_pointer) {
    if (!df_origin_) return;
    // Only the first selected non-empty cell counts. Its table address is searched in the original
    // frame's index, and the value is read from the same column.
    for (const MappingCell& c : selected_left()) {
        if (state_.left(c.row, c.col).empty()) continue;
        const Label address(state_.address(c.row));
        const auto& index = df_origin_->index();
        const auto it = std::find(index.begin(), index.end(), address);
        // An address that is not found, or a column beyond the original frame, ends the call
        // without trying the remaining cells.
        if (it == index.end() || c.col >= df_origin_->cols()) return;
        const CellValue& v = df_origin_->at(static_cast<std::size_t>(it - index.begin()), c.col);
        set_left_actions_enabled(false);
        auto* window = new OriginalColumnName(QString::fromStdString(to_text(v)), this);
        origin_window_ = window;
        if (at_pointer) centre_on_pointer(window);
        window->show();
        return;
    }
}

void MappingTool::open_raw_sheet() {
    const auto cells = selected_left();
    // The first selected cell gives the row. Without a selection, the current index is used, with
    // its view row translated to a state row.
    std::optional<std::size_t> row;
    if (!cells.empty()) row = cells.front().row;
    else if (const QModelIndex current = view_left_->currentIndex(); current.isValid())
        row = model_left_->state_row(current.row());
    if (!row || !dataset_all_) return;
    const std::string address = state_.address(*row);
    // The table address is resolved to its file, sheet and table number. An unknown address opens
    // nothing.
    const auto where = find_table_address(*dataset_all_, address);
    if (!where) return;
    const vertical::LoadedFile* file = vertical::find_file(*dataset_all_, where->file);
    const auto sheet = std::find_if(file->sheets.begin(), file->sheets.end(),
                                    [&](const vertical::LoadedSheet& s) { return s.name == where->sheet; });
    Frame rows = raw_sheet_rows(sheet->frame);
    const std::vector<std::string> entries = vertical::keyword_entries(key_.toStdString());
    // The header band of the table is searched in the raw rows using the key's keyword entries,
    // the table number and the key limits. If no band is found, the window does not open.
    const auto band = table_header_band(rows, entries, where->number, static_cast<std::size_t>(key_upper_limit_),
                                        static_cast<std::size_t>(key_lower_limit_));
    if (!band) return;
    set_left_actions_enabled(false);
    // Any open raw-sheet window is closed first, so raw_window_ only ever tracks one.
    if (raw_window_) raw_window_->close();
    auto* window = new ViewRawSheet(QString::fromStdString(address), new RawSheetModel(std::move(rows), entries, *band), this);
    raw_window_ = window;
    window->show();
}

// ---- tables --------------------------------------------------------------------

void MappingTool::open_toggle_tables() {
    QStringList addresses;
    QList<bool> flags;
    // One address and one include flag are collected per table in state order, including tables
    // that are currently switched off.
    for (std::size_t r = 0; r < state_.tables(); ++r) {
        addresses.append(QString::fromStdString(state_.address(r)));
        flags.append(state_.included(r));
    }
    // As with the raw sheet, reopening replaces the existing window instead of adding another one.
    if (toggle_window_) toggle_window_->close();
    auto* window = new ToggleTablesWindow(addresses, flags, this);
    connect(window, &ToggleTablesWindow::table_switch_changed, this, &MappingTool::on_table_switch_changed);
    connect(window, &ToggleTablesWindow::highlight_requested, this, &MappingTool::on_highlight);
    toggle_window_ = window;
    window->show();
}

void MappingTool::on_table_switch_changed(const QList<bool>& flags) {
    const std::vector<bool> next(flags.begin(), flags.end());
    // An unchanged switch returns early, so both selections survive.
    if (next == state_.included_flags()) return;
    state_.set_included(next);
    // Switching tables changes which view row shows which table, so old selections would point at
    // other tables.
    view_left_->clearSelection();
    view_right_->clearSelection();
    refresh_views();
}

void MappingTool::on_highlight(const QString& address) {
    // The highlight is set even for an empty address before the early return.
    model_left_->set_highlighted(address);
    if (address.isEmpty()) return;
    // Scrolling happens only if the table is shown (view_row gives nothing otherwise) and the
    // model has a column at which a valid index can be built.
    if (const auto r = state_.row_of(address.toStdString()))
        if (const auto shown = model_left_->view_row(*r); shown && model_left_->columnCount() > 0)
            view_left_->scrollTo(model_left_->index(*shown, 0));
}

// ---- the Mapping Area -------------------------------------------------------------

void MappingTool::unpeg() {
    const auto cells = selected_right();
    if (!can_unpeg(cells)) return;
    set_right_actions_enabled(false);
    // Both models reset because unpeg changes the state behind both grids. Recomputing the left
    // selection's actions follows from that.
    state_.unpeg(cells);
    model_left_->refresh();
    model_right_->refresh();
    on_left_selection_changed();
}

void MappingTool::remove_columns() {
    const auto cells = selected_right();
    if (cells.empty()) return;
    set_right_actions_enabled(false);
    std::vector<std::size_t> columns;
    // One entry is added per selected cell, so a column selected in several rows is listed several
    // times.
    for (const MappingCell& c : cells) columns.push_back(c.col);
    state_.remove_columns(columns);
    model_left_->refresh();
    model_right_->refresh();
    on_left_selection_changed();
}

void MappingTool::expand_selection() { select_left(state_.expand_selection(selected_left())); }

// The signal fires before close(). The close then reports the mask and the switch once more, so a
// listener receives both.
void MappingTool::submit() {
    emit submitted(composed_mask(), table_switch());
    close();
}

// ---- context menus -------------------------------------------------------------

QStringList MappingTool::left_menu_entries() const {
    // The order is fixed as peg, rename, origin, raw. "toggle_tables" is appended every time, so
    // the left menu is never empty.
    const auto cells = selected_left();
    QStringList out;
    if (can_peg(cells)) out.append(QStringLiteral("peg"));
    if (can_rename(cells)) out.append(QStringLiteral("rename"));
    if (can_origin(cells)) out.append(QStringLiteral("origin"));
    if (can_raw(cells)) out.append(QStringLiteral("raw"));
    out.append(QStringLiteral("toggle_tables"));
    return out;
}

QStringList MappingTool::right_menu_entries() const {
    const auto cells = selected_right();
    QStringList out;
    if (can_unpeg(cells)) out.append(QStringLiteral("unpeg"));
    // Removing only needs a selection. With nothing selected the list is empty and show_right_menu
    // opens no menu.
    if (!cells.empty()) out.append(QStringLiteral("remove_column"));
    return out;
}

void MappingTool::show_left_menu(const QPoint& pos) {
    QMenu menu(this);
    const auto icon = [](const char* name) { return QIcon(set_svg_icon(QString::fromLatin1(name))); };
    for (const QString& entry : left_menu_entries()) {
        // Context-menu rename and origin open at the pointer, unlike the toolbar defaults.
        if (entry == QLatin1String("peg"))
            menu.addAction(icon("icon_peg.svg"), tr_main("Peg to Mapping"), this, &MappingTool::open_peg);
        else if (entry == QLatin1String("rename"))
            menu.addAction(icon("icon_rename.svg"), tr_main("Rename"), this, [this] { open_rename({}, true); });
        else if (entry == QLatin1String("origin"))
            menu.addAction(icon("icon_origin_column.svg"), tr_main("View Origin"), this, [this] { open_origin(true); });
        else if (entry == QLatin1String("raw"))
            menu.addAction(icon("icon_raw_sheet.svg"), tr_main("View Raw Sheet"), this, &MappingTool::open_raw_sheet);
        else {
            // Every entry not matched above lands here, which today means only "toggle_tables".
            QAction* a = menu.addAction(icon("icon_remove_column.svg"), tr_main("Manage Tables"), this,
                                        &MappingTool::open_toggle_tables);
            a->setToolTip(tr_main("Manage targeted tables"));
        }
    }
    // QMenu hides tooltips by default. Enabling them is needed for the Manage Tables tooltip to
    // appear.
    menu.setToolTipsVisible(true);
    // The position arrives in viewport coordinates. exec blocks until an entry is chosen or the
    // menu is dismissed.
    menu.exec(view_left_->viewport()->mapToGlobal(pos));
}

void MappingTool::show_right_menu(const QPoint& pos) {
    const QStringList entries = right_menu_entries();
    if (entries.isEmpty()) return;
    QMenu menu(this);
    const auto icon = [](const char* name) { return QIcon(set_svg_icon(QString::fromLatin1(name))); };
    if (entries.contains(QStringLiteral("unpeg")))
        menu.addAction(icon("icon_unpeg.svg"), tr_main("Unpeg"), this, &MappingTool::unpeg);
    if (entries.contains(QStringLiteral("remove_column")))
        menu.addAction(icon("icon_remove_column.svg"), tr_main("Remove Column"), this, &MappingTool::remove_columns);
    menu.exec(view_right_->viewport()->mapToGlobal(pos));
}

}  // namespace dodedir::app
