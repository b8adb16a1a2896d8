// The header layout row: header rows, the common word and its check, the
// sample selectors and the sample's context menu.
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <set>

#include "dodedir/app/resource_paths.h"
#include "dodedir/theme/reverse_spin_box.h"
#include "dodedir/theme/theme.h"
#include "dodedir/vertical/dataset_all.h"
#include "mainwindow/menu_icon.h"
#include "vertical/header_layout_panel.h"
#include "vertical/header_layout_styles.h"
#include "vertical/header_model.h"
#include "vertical/sources_panel.h"

namespace dodedir::app {

namespace {

// Looks up the text in the "main" translation context, which is the context every visible string
// of this file uses.
QString tr_main(const char* text) { return QCoreApplication::translate("main", text); }

QIcon resource_icon(const char* name) { return QIcon(set_svg_icon(QString::fromLatin1(name))); }

// Returns null if there is no dataset, the file is not in it, or it has no sheet with exactly that
// name. When several sheets share the name, the first one wins.
const vertical::LoadedSheet* find_sheet(const DatasetAllPtr& data, const QString& file, const QString& sheet) {
    if (!data) return nullptr;
    const vertical::LoadedFile* f = vertical::find_file(*data, file.toStdString());
    if (!f) return nullptr;
    const std::string name = sheet.toStdString();
    for (const vertical::LoadedSheet& s : f->sheets)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace

// ---- header rows and common word --------------------------------------------

void HeaderLayoutPanel::on_header_start_changed(int value) {
    // The spin box value is 1-based and head_start_ is 0-based, so a value of 3 gives head_start_
    // 2. The sample then scrolls so the row above the header (index 1) is at the top. Raising the
    // end's minimum keeps end from falling below start.
    spinbox_header_end_->setMinimum(value);
    head_start_ = value - 1;
    header_model_->set_header_rows(head_start_, head_end_);
    scroll_sample_to(value - 2);
    // Restarting the timer puts off the keyword check again on each change.
    check_timer_->start();
}

void HeaderLayoutPanel::on_header_end_changed(int value) {
    // The floor of 1 keeps the start's maximum at 1 or more even when the end value is below 1.
    spinbox_header_start_->setMaximum(std::max(value, 1));
    head_end_ = value - 1;
    header_model_->set_header_rows(head_start_, head_end_);
    scroll_sample_to(value - 2);
    check_timer_->start();
}

// The row is clamped into the sample, so with 50 rows, -1 scrolls to row 0 and 80 to row 49. An
// empty sample does not scroll.
void HeaderLayoutPanel::scroll_sample_to(int row) {
    if (header_model_->rowCount() == 0) return;
    const int target = std::clamp(row, 0, header_model_->rowCount() - 1);
    tableview_header_->scrollTo(header_model_->index(target, 0), QAbstractItemView::PositionAtTop);
}

void HeaderLayoutPanel::on_common_word_edited(const QString& text) {
    // The accepted keyword and its message are cleared at once, so an old keyword is not used
    // while the new text waits for the timed check.
    com_word_.clear();
    show_keyword_message(KeywordState::None);
    header_model_->set_common_word(text);
    check_timer_->start();
}

// Stopping the timer keeps a pending check from running a second time. The viewport update
// repaints the sample's shading and icons.
void HeaderLayoutPanel::run_keyword_check() {
    check_timer_->stop();
    tableview_header_->viewport()->update();
    const KeywordCheck check = check_keyword(header_model_->sample(), HeaderModel::SAMPLE_ROWS, head_start_, head_end_,
                                             header_model_->common_word());
    switch (check.state) {
        case KeywordState::Set:
            // com_word_ and the anchor row are set only here. With header rows 0..2 and the
            // keyword in row 1, key_upper_limit is 1 and key_lower_limit is 1.
            com_word_ = header_model_->common_word();
            com_word_anchor_row_ = check.anchor_row;
            header_model_->set_marked_cells(check.marked_cells, resource_icon("icon_key.svg"));
            break;
        case KeywordState::NotUnique:
            com_word_.clear();
            header_model_->set_marked_cells(check.marked_cells, resource_icon("icon_exclamation_mark.svg"));
            break;
        // In both these states no cell is marked.
        case KeywordState::OutsideHeader:
        case KeywordState::None:
            com_word_.clear();
            header_model_->set_marked_cells({}, {});
            break;
    }
    show_keyword_message(check.state);
}

void HeaderLayoutPanel::show_keyword_message(KeywordState state) {
    QString text;
    switch (state) {
        case KeywordState::Set: text = tr_main("Common Word is Set"); break;
        case KeywordState::NotUnique: text = tr_main("Not vertically unique."); break;
        case KeywordState::OutsideHeader: text = tr_main("Must be within header."); break;
        case KeywordState::None: break;
    }
    // The style sheet is only applied again when the state changes, and the text only when it
    // differs from the current one.
    if (state != keyword_state_) {
        keyword_state_ = state;
        label_common_word_info_->setStyleSheet(keyword_message_style(state, theme::is_dark_mode()));
    }
    if (label_common_word_info_->text() != text) label_common_word_info_->setText(text);
}

// ---- sample selectors ---------------------------------------------------------

void HeaderLayoutPanel::on_sheet_selection_changed() {
    reset_render_area();
    // The file list is rebuilt from the sources panel's selected file names. It stays empty when
    // no sheet is selected.
    combobox_file_selection_->clear();
    if (!sources_->sheetnames_selected().isEmpty()) combobox_file_selection_->addItems(sources_->filenames_selected());
}

void HeaderLayoutPanel::on_sample_file_chosen(int index) {
    combobox_sheet_selection_->clear();
    // When the index is negative, the sheet list stays empty.
    if (index < 0) return;
    const DatasetAllPtr& data = sources_->dataset_all();
    const vertical::LoadedFile* file = data ? vertical::find_file(*data, combobox_file_selection_->itemText(index).toStdString())
                                            : nullptr;
    if (!file) return;
    std::set<QString> names;  // plain character order
    const QStringList& selected = sources_->sheetnames_selected();
    for (const vertical::LoadedSheet& s : file->sheets) {
        const QString name = QString::fromStdString(s.name);
        // Only the file's sheets that are among the selected sheet names are offered.
        if (selected.contains(name)) names.insert(name);
    }
    for (const QString& name : names) combobox_sheet_selection_->addItem(name);
}

void HeaderLayoutPanel::on_sample_sheet_chosen(int index) {
    // A negative index or a sheet that cannot be found leaves an empty frame, which empties the
    // sample.
    const vertical::LoadedSheet* sheet =
        index < 0 ? nullptr
                  : find_sheet(sources_->dataset_all(), combobox_file_selection_->currentText(),
                               combobox_sheet_selection_->itemText(index));
    header_model_->set_sample(sheet ? sheet->frame : Frame());
    header_model_->set_header_rows(head_start_, head_end_);
    // A new sample is checked at once, not through the timer.
    run_keyword_check();
}

// ---- sample context menu ------------------------------------------------------

QStringList HeaderLayoutPanel::sample_menu_entries(int row, int column) const {
    QStringList entries;
    // Cells outside the sample get no entries.
    if (row < 0 || column < 0 || row >= header_model_->rowCount() || column >= header_model_->columnCount())
        return entries;
    // Start is offered only at or above the header end, and End only at or below the header start.
    // For example, with header rows 0..2, row 5 offers only "Set Header End".
    if (row <= head_end_) entries << QStringLiteral("Set Header Start");
    if (row >= head_start_) entries << QStringLiteral("Set Header End");
    const CellValue& v = header_model_->sample().at(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
    // Common-word entries are offered only for non-empty text cells inside the header rows, the
    // same cells check_keyword can mark.
    if (v.is_text() && !v.as_text().empty() && row >= head_start_ && row <= head_end_)
        entries << QStringLiteral("Set Common Word") << QStringLiteral("Add Common Word");
    return entries;
}

void HeaderLayoutPanel::show_sample_menu(const QPoint& pos) {
    const QModelIndex index = tableview_header_->indexAt(pos);
    if (!index.isValid()) return;
    const int row = index.row(), column = index.column();
    QMenu menu(tableview_header_);
    // The entries are untranslated keys, turned here into translated actions. The last branch
    // takes the only remaining key, "Add Common Word".
    for (const QString& entry : sample_menu_entries(row, column)) {
        if (entry == QLatin1String("Set Header Start")) {
            menu.addAction(menu_icon(set_svg_icon(QStringLiteral("icon_top_alignment.svg"))), tr_main("Set Header Start"),
                           this, [this, row] { set_header_start_from(row); });
        } else if (entry == QLatin1String("Set Header End")) {
            menu.addAction(menu_icon(set_svg_icon(QStringLiteral("icon_bottom_alignment.svg"))),
                           tr_main("Set Header End"), this, [this, row] { set_header_end_from(row); });
        } else if (entry == QLatin1String("Set Common Word")) {
            menu.addAction(menu_icon(set_svg_icon(QStringLiteral("icon_blue_key.svg"))), tr_main("Set Common Word"),
                           this, [this, row, column] { set_common_word_from(row, column); });
        } else {
            menu.addAction(menu_icon(set_svg_icon(QStringLiteral("icon_add_sign.svg"))), tr_main("Add Common Word"),
                           this, [this, row, column] { add_common_word_from(row, column); });
        }
    }
    // pos is relative to the viewport, as both indexAt and mapToGlobal expect. An empty menu is
    // not shown.
    if (!menu.isEmpty()) menu.exec(tableview_header_->viewport()->mapToGlobal(pos));
}

void HeaderLayoutPanel::set_header_start_from(int row) {
    // The row is 0-based and the spin box 1-based, so row 4 sets 5.
    spinbox_header_start_->setValue(row + 1);
    spinbox_header_start_->setFocus();
}

void HeaderLayoutPanel::set_header_end_from(int row) {
    spinbox_header_end_->setValue(row + 1);
    spinbox_header_end_->setFocus();
}

void HeaderLayoutPanel::set_common_word_from(int row, int column) {
    // The displayed text is used (with '|' shown as '~'), so the word matches the form
    // check_keyword compares against.
    lineedit_common_word_->setText(header_model_->data(header_model_->index(row, column), Qt::DisplayRole).toString());
    lineedit_common_word_->setFocus();
}

void HeaderLayoutPanel::add_common_word_from(int row, int column) {
    const QString word = header_model_->data(header_model_->index(row, column), Qt::DisplayRole).toString();
    const QString current = lineedit_common_word_->text();
    // An entry already present is not added twice. "Name" plus "ID" gives "Name|ID", and an empty
    // field becomes just "ID".
    if (!common_word_entries(current).contains(word))
        lineedit_common_word_->setText(current.isEmpty() ? word : current + QLatin1Char('|') + word);
    lineedit_common_word_->setFocus();
}

}  // namespace dodedir::app
