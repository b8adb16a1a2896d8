/*
 * A window that edits a column mask through one MappingState, shared by two MappingModels: the
 * drag view on the left and the drop view on the right, each under its own toolbar. set_data
 * resets the state and the views. Selection changes drive which actions are enabled through the
 * can_* rules, and a right selection also selects its source cells on the left. Closing emits
 * cancelled with the composed mask and the table switch; messages go through the replaceable warn_
 * function.
 */
#include "components/mapping_tool/mapping_tool.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "components/mapping_tool/corner_label.h"
#include "components/mapping_tool/mapping_drag_view.h"
#include "components/mapping_tool/mapping_drop_view.h"
#include "components/mapping_tool/mapping_model.h"
#include "components/mapping_tool/mapping_row_header.h"
#include "components/mapping_tool/original_column_name.h"
#include "components/mapping_tool/peg_page.h"
#include "components/mapping_tool/rename_column.h"
#include "components/mapping_tool/toggle_tables_window.h"
#include "components/mapping_tool/view_raw_sheet.h"
#include "dodedir/app/resource_paths.h"
#include "dodedir/theme/factories.h"
#include "dodedir/theme/theme.h"
#include "dodedir/theme/tokens.h"

namespace dodedir::app {

using namespace theme::tokens;

namespace {

// Translates in the "MappingTool" context.
QString tr_tool(const char* text) { return QCoreApplication::translate("MappingTool", text); }

// One pane: its title, toolbar and view.
QWidget* pane(QLabel* title, QToolBar* toolbar, QTableView* view) {
    // The view gets stretch 1 so it takes any extra height of the pane.
    auto* widget = new QWidget;
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SPACING_XS);
    layout->addWidget(title);
    layout->addWidget(toolbar);
    layout->addWidget(view, 1);
    return widget;
}

void prepare_view(QTableView* view, const char* name) {
    view->setObjectName(QString::fromLatin1(name));
    // The custom header makes the tables' row colours visible.
    view->setVerticalHeader(new MappingRowHeader(view));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Cells are never edited in place; texts change only through the actions.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setDefaultSectionSize(26);
    view->horizontalHeader()->setDefaultSectionSize(140);
}

}  // namespace

MappingTool::MappingTool(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("MappingTool"));
    // WindowModal blocks input to the parent window while the tool is open.
    setWindowModality(Qt::WindowModal);
    resize(1200, 700);
    // The default warn_ shows a QMessageBox warning; since warn_ is a plain function object, it
    // can be replaced.
    warn_ = [](QWidget* parent_widget, const QString& title, const QString& text) {
        QMessageBox::warning(parent_widget, title, text);
    };
    // Order matters: build creates the widgets and models that connect_signals and the two refresh
    // calls use.
    build();
    connect_signals();
    refresh_language();
    refresh_theme();
}

MappingTool::~MappingTool() = default;

QTableView* MappingTool::tableview_left() const { return view_left_; }
QTableView* MappingTool::tableview_right() const { return view_right_; }

QAction* MappingTool::action(const char* object_name) const {
    // Looks the action up by the object name given in build_actions, such as "toolbar_peg"; gives
    // null for unknown names.
    return findChild<QAction*>(QString::fromLatin1(object_name));
}

PegPage* MappingTool::peg_page() const { return peg_page_; }
RenameColumn* MappingTool::rename_page() const { return rename_page_; }
OriginalColumnName* MappingTool::origin_window() const { return origin_window_; }
ToggleTablesWindow* MappingTool::toggle_tables_window() const { return toggle_window_; }
ViewRawSheet* MappingTool::raw_sheet_window() const { return raw_window_; }

QString MappingTool::corner_text() const { return corner_->text(); }

void MappingTool::build_actions() {
    const auto make = [this](QToolBar* bar, const char* name, const char* icon) {
        // The text stays empty here; refresh_language sets the text and tooltip.
        auto* a = new QAction(QIcon(set_svg_icon(QString::fromLatin1(icon))), QString(), this);
        a->setObjectName(QString::fromLatin1(name));
        bar->addAction(a);
        return a;
    };
    toolbar_peg_ = make(toolbar_left_, "toolbar_peg", "icon_peg.svg");
    toolbar_rename_ = make(toolbar_left_, "toolbar_rename", "icon_rename.svg");
    toolbar_origin_ = make(toolbar_left_, "toolbar_origin", "icon_origin_column.svg");
    toolbar_raw_ = make(toolbar_left_, "toolbar_raw", "icon_raw_sheet.svg");
    toolbar_toggle_tables_ = make(toolbar_left_, "toolbar_toggle_tables", "icon_remove_column.svg");
    toolbar_toggle_tables_->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    toolbar_chatgpt_mapping_ = make(toolbar_left_, "toolbar_chatgpt_mapping", "chatgpt_mapping.svg");
    toolbar_unpeg_ = make(toolbar_right_, "toolbar_unpeg", "icon_unpeg.svg");
    toolbar_remove_column_ = make(toolbar_right_, "toolbar_remove_column", "icon_remove_column.svg");
    // This action has no toolbar; adding it to the window makes Ctrl+D work anywhere in the
    // window.
    action_expand_ = new QAction(this);
    action_expand_->setObjectName(QStringLiteral("action_expand_selection"));
    action_expand_->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    action_expand_->setShortcutContext(Qt::WindowShortcut);
    addAction(action_expand_);
    // Every toolbar action starts disabled until a selection enables it.
    set_left_actions_enabled(false);
    set_right_actions_enabled(false);
}

void MappingTool::build() {
    // Both models read the same state_, a member that lives as long as the tool.
    model_left_ = new MappingModel(&state_, MappingModel::Side::Left, this);
    model_right_ = new MappingModel(&state_, MappingModel::Side::Right, this);
    view_left_ = new MappingDragView(this);
    view_right_ = new MappingDropView(this);
    prepare_view(view_left_, "tableview_left");
    prepare_view(view_right_, "tableview_right");
    // setModel creates the selection models that connect_signals connects to.
    view_left_->setModel(model_left_);
    view_right_->setModel(model_right_);
    // The corner label sits on the left view.
    corner_ = new CornerLabel(view_left_);

    toolbar_left_ = new QToolBar(this);
    toolbar_right_ = new QToolBar(this);
    for (QToolBar* bar : {toolbar_left_, toolbar_right_}) {
        bar->setIconSize(QSize(12, 12));
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->setMovable(false);
    }
    build_actions();

    title_left_ = theme::create_heading_label({}, this);
    title_right_ = theme::create_heading_label({}, this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(pane(title_left_, toolbar_left_, view_left_));
    splitter->addWidget(pane(title_right_, toolbar_right_, view_right_));
    // The left pane takes three parts of any extra width, the right two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    btn_apply_ = theme::create_primary_button({}, {}, this);
    btn_apply_->setObjectName(QStringLiteral("btn_apply"));
    btn_return_ = theme::create_secondary_button({}, {}, this);
    btn_return_->setObjectName(QStringLiteral("btn_return"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn_return_);
    buttons->addWidget(btn_apply_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SPACING_LG, SPACING_LG, SPACING_LG, SPACING_LG);
    layout->setSpacing(SPACING_MD);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
}

void MappingTool::connect_signals() {
    // Both selection models exist only after setModel, which is why build runs first.
    connect(view_left_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MappingTool::on_left_selection_changed);
    connect(view_right_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MappingTool::on_right_selection_changed);
    // The two grids scroll together.
    connect(view_left_->verticalScrollBar(), &QScrollBar::valueChanged, view_right_->verticalScrollBar(),
            &QScrollBar::setValue);
    // setValue does not emit valueChanged when the value is unchanged, so the two-way link settles
    // after one echo.
    connect(view_right_->verticalScrollBar(), &QScrollBar::valueChanged, view_left_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(view_right_, &MappingDropView::dropped, this, &MappingTool::on_drop);
    connect(view_left_, &QTableView::customContextMenuRequested, this, &MappingTool::show_left_menu);
    connect(view_right_, &QTableView::customContextMenuRequested, this, &MappingTool::show_right_menu);
    // A double-click on a cell with text opens the rename page for that text; empty cells do
    // nothing.
    connect(view_left_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const QString text = model_left_->data(index).toString();
        if (!text.isEmpty()) open_rename(text, true);
    });

    connect(toolbar_peg_, &QAction::triggered, this, &MappingTool::open_peg);
    connect(toolbar_rename_, &QAction::triggered, this, [this] { open_rename(); });
    connect(toolbar_origin_, &QAction::triggered, this, [this] { open_origin(); });
    connect(toolbar_raw_, &QAction::triggered, this, &MappingTool::open_raw_sheet);
    connect(toolbar_toggle_tables_, &QAction::triggered, this, &MappingTool::open_toggle_tables);
    // Sends the mask as it would be applied now, with mapped texts written back.
    connect(toolbar_chatgpt_mapping_, &QAction::triggered, this, [this] { emit chatgpt_requested(composed_mask()); });
    connect(toolbar_unpeg_, &QAction::triggered, this, &MappingTool::unpeg);
    connect(toolbar_remove_column_, &QAction::triggered, this, &MappingTool::remove_columns);
    connect(action_expand_, &QAction::triggered, this, &MappingTool::expand_selection);
    connect(btn_apply_, &QPushButton::clicked, this, &MappingTool::submit);
    // Return closes the window, which goes through closeEvent and emits cancelled.
    connect(btn_return_, &QPushButton::clicked, this, &QWidget::close);
}

void MappingTool::refresh_language() {
    setWindowTitle(tr_tool("Mapping Tool"));
    title_left_->setText(tr_tool("Column Dataset"));
    title_right_->setText(tr_tool("Mapping Area"));
    btn_apply_->setText(tr_tool("Apply"));
    btn_return_->setText(tr_tool("Return"));
    corner_->set_text(tr_tool("File|Sheet|Table"));
    view_left_->setToolTip(tr_tool("Press \"Ctrl + D\" to select the duplicated cells."));
    const auto set = [](QAction* a, const QString& text, const QString& tip) {
        a->setText(text);
        a->setToolTip(tip);
    };
    set(toolbar_peg_, tr_tool("Peg"), tr_tool("Peg to mapping area"));
    set(toolbar_rename_, tr_tool("Rename"), tr_tool("Rename the column name"));
    set(toolbar_origin_, tr_tool("Origin"), tr_tool("View original value"));
    set(toolbar_raw_, tr_tool("Raw"), tr_tool("View the raw sheet"));
    set(toolbar_toggle_tables_, tr_tool("Manage Tables"), tr_tool("Manage targeted tables \"Ctrl + T\""));
    set(toolbar_chatgpt_mapping_, tr_tool("ChatGPT"), tr_tool("AI Mapping"));
    set(toolbar_unpeg_, tr_tool("Unpeg"), tr_tool("Unpeg the column name"));
    set(toolbar_remove_column_, tr_tool("Remove"), tr_tool("Remove the column"));
    // The sub-windows may not exist yet; only those already created are refreshed.
    if (peg_page_) peg_page_->refresh_language();
    if (rename_page_) rename_page_->refresh_language();
    if (origin_window_) origin_window_->refresh_language();
    if (toggle_window_) toggle_window_->refresh_language();
}

void MappingTool::refresh_theme() {
    const bool dark = theme::is_dark_mode();
    // The two-argument arg fills %1 with the primary text colour and %2 with the muted one for
    // disabled buttons; the next arg fills %3 with SPACING_XS.
    const QString sheet = QStringLiteral(
                              "QToolBar { border: none; background: transparent; spacing: %3px; }\n"
                              "QToolBar QToolButton { color: %1; padding: 2px %3px; }\n"
                              "QToolBar QToolButton:disabled { color: %2; }")
                              .arg(get_text_primary(dark), get_text_muted(dark))
                              .arg(SPACING_XS);
    toolbar_left_->setStyleSheet(sheet);
    toolbar_right_->setStyleSheet(sheet);
    // Only the peg and rename pages are re-themed here.
    if (peg_page_) peg_page_->refresh_theme();
    if (rename_page_) rename_page_->refresh_theme();
}

void MappingTool::set_data(const DatasetAllPtr& dataset_all, const FramePtr& df_origin, const Frame& df_mask,
                           const Frame& df_toggle_tables, const QString& key, int key_upper_limit,
                           int key_lower_limit, int level) {
    dataset_all_ = dataset_all;
    df_origin_ = df_origin;
    key_ = key;
    key_upper_limit_ = key_upper_limit;
    key_lower_limit_ = key_lower_limit;
    level_ = level;
    // Reset drops any earlier mapping; peg_cells_ is cleared with it.
    state_.reset(df_mask, df_toggle_tables);
    peg_cells_.clear();
    // Runs after the reset so both models re-read shown rows and columns from the new state.
    refresh_views();
}

// Each call builds a new shared const frame from the current state.
FramePtr MappingTool::composed_mask() const { return std::make_shared<const Frame>(state_.composed_mask()); }
FramePtr MappingTool::table_switch() const { return std::make_shared<const Frame>(state_.table_switch()); }

void MappingTool::refresh_views() {
    // Both models reset first, then the selection handlers run again so the enabled actions follow
    // the selection after the reset.
    model_left_->refresh();
    model_right_->refresh();
    on_left_selection_changed();
    on_right_selection_changed();
}

// ---- selections and the enabling rules ----------------------------------------

namespace {

// In row and column order, whatever order they were selected in.
std::vector<MappingCell> cells_of(const MappingModel* model, const QModelIndexList& indexes) {
    std::vector<MappingCell> out;
    for (const QModelIndex& i : indexes)
        if (i.isValid() && i.row() < model->rowCount() && i.column() < model->columnCount()) out.push_back(model->cell_at(i));
    // Sorted by row, then column, so later steps see one order whatever the selection order.
    std::sort(out.begin(), out.end(), [](const MappingCell& a, const MappingCell& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    return out;
}

void select_cells(QTableView* view, const MappingModel* model, const std::vector<MappingCell>& cells) {
    QItemSelection selection;
    for (const MappingCell& cell : cells) {
        const auto row = model->view_row(cell.row);
        // Hidden tables and columns beyond the model are skipped.
        if (!row || static_cast<int>(cell.col) >= model->columnCount()) continue;
        const QModelIndex index = model->index(*row, static_cast<int>(cell.col));
        selection.select(index, index);
    }
    // ClearAndSelect replaces the selection; an empty list clears it.
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

std::vector<MappingCell> MappingTool::selected_left() const {
    return cells_of(model_left_, view_left_->selectionModel()->selectedIndexes());
}

std::vector<MappingCell> MappingTool::selected_right() const {
    return cells_of(model_right_, view_right_->selectionModel()->selectedIndexes());
}

void MappingTool::select_left(const std::vector<MappingCell>& cells) { select_cells(view_left_, model_left_, cells); }
void MappingTool::select_right(const std::vector<MappingCell>& cells) { select_cells(view_right_, model_right_, cells); }

bool MappingTool::can_peg(const std::vector<MappingCell>& cells) const {
    std::set<std::size_t> rows;
    bool text = false;
    for (const MappingCell& c : cells) {
        // At most one cell per table: (0,1),(2,1) can peg if either holds text, while (0,1),(0,2)
        // never can.
        if (!rows.insert(c.row).second) return false;
        text = text || !state_.left(c.row, c.col).empty();
    }
    return text;
}

bool MappingTool::can_rename(const std::vector<MappingCell>& cells) const {
    std::set<std::string> values;
    for (const MappingCell& c : cells)
        if (!state_.left(c.row, c.col).empty()) values.insert(state_.left(c.row, c.col));
    // Exactly one distinct non-empty text: "Date" in three rows plus empty cells passes, "Date"
    // with "Qty" fails.
    return values.size() == 1;
}

bool MappingTool::can_origin(const std::vector<MappingCell>& cells) const {
    std::size_t with_text = 0;
    // Exactly one cell with text; empty cells around it do not count.
    for (const MappingCell& c : cells) with_text += state_.left(c.row, c.col).empty() ? 0 : 1;
    return with_text == 1;
}

bool MappingTool::can_raw(const std::vector<MappingCell>& cells) const {
    if (cells.empty()) return false;
    // All selected cells must belong to one table.
    for (const MappingCell& c : cells)
        if (c.row != cells.front().row) return false;
    return true;
}

bool MappingTool::can_unpeg(const std::vector<MappingCell>& cells) const {
    for (const MappingCell& c : cells)
        if (!state_.right(c.row, c.col).empty()) return true;
    return false;
}

QString MappingTool::first_left_text(const std::vector<MappingCell>& cells) const {
    // First text in the given order, which cells_of sorts by row and then column.
    for (const MappingCell& c : cells)
        if (!state_.left(c.row, c.col).empty()) return QString::fromStdString(state_.left(c.row, c.col));
    return {};
}

void MappingTool::on_left_selection_changed() {
    const auto cells = selected_left();
    toolbar_peg_->setEnabled(can_peg(cells));
    toolbar_rename_->setEnabled(can_rename(cells));
    toolbar_origin_->setEnabled(can_origin(cells));
    toolbar_raw_->setEnabled(can_raw(cells));
}

void MappingTool::on_right_selection_changed() {
    const auto cells = selected_right();
    toolbar_unpeg_->setEnabled(can_unpeg(cells));
    // Remove needs only a right selection, even of empty cells.
    toolbar_remove_column_->setEnabled(!cells.empty());
    // The cells' sources become the left selection.
    const auto sources = state_.sources_of(cells);
    // Selecting the sources fires the left selection handler, so the left actions follow as well;
    // with no sources the left selection is left as it was.
    if (!sources.empty()) select_left(sources);
}

void MappingTool::set_left_actions_enabled(bool enabled) {
    // The four left-side actions switch together.
    for (QAction* a : {toolbar_peg_, toolbar_rename_, toolbar_origin_, toolbar_raw_}) a->setEnabled(enabled);
}

void MappingTool::set_right_actions_enabled(bool enabled) {
    for (QAction* a : {toolbar_unpeg_, toolbar_remove_column_}) a->setEnabled(enabled);
}

void MappingTool::warn(const QString& title, const QString& text) {
    // Does nothing when warn_ is empty.
    if (warn_) warn_(this, title, text);
}

void MappingTool::closeEvent(QCloseEvent* event) {
    // The base handler accepts the close; cancelled then goes out on every close, the Return
    // button included, with the current mask and switch.
    QWidget::closeEvent(event);
    emit cancelled(composed_mask(), table_switch());
}

}  // namespace dodedir::app
