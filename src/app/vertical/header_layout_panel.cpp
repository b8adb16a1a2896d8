// The header layout panel's construction, texts, looks and resets.
#include "vertical/header_layout_panel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "dodedir/app/resource_paths.h"
#include "dodedir/theme/component_styles.h"
#include "dodedir/theme/reverse_spin_box.h"
#include "dodedir/theme/theme.h"
#include "dodedir/theme/tokens.h"
#include "vertical/header_layout_styles.h"
#include "components/mapping_tool/mapping_tool.h"
#include "vertical/header_model.h"
#include "vertical/source_lists.h"
#include "vertical/sources_panel.h"

namespace dodedir::app {

using namespace theme::tokens;

namespace {

// Two translation contexts: "MainWindow" for the form's fixed texts and "main" for texts set at
// run time. Each string must be looked up in the context its translation is stored under.
QString tr_form(const char* text) { return QCoreApplication::translate("MainWindow", text); }
QString tr_main(const char* text) { return QCoreApplication::translate("main", text); }

// All headings share a single object name, unlike the other widgets, which each get their own.
QLabel* heading(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("headingLabel"));
    return label;
}

// Creates a button with the given object name and a pointing-hand cursor.
QPushButton* button(const char* name, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QProgressBar* progress_bar(const char* name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    // The 0–100 range matches the percentages set elsewhere, such as 90% at the end of combining
    // and 100% after saving.
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

// Puts a row's layout into its section frame, whose own layout is empty.
void mount(QFrame* frame, QLayout* content) {
    // The frame must already carry a box layout; its margins are zeroed so that only the row's own
    // margins count.
    auto* layout = qobject_cast<QBoxLayout*>(frame->layout());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(content);
}

QComboBox* combo(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Width follows a minimum of 12 characters rather than the longest entry, so long file or
    // sheet names do not widen the row.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

}  // namespace

// Order matters here. The timer and the model must exist before the header row, which attaches the
// model to its table view. Signals are connected only once all widgets exist. The language and
// theme refreshes come last because they also touch the mapping tool.
HeaderLayoutPanel::HeaderLayoutPanel(QThreadPool* pool, SourcesPanel* sources, QFrame* header_frame,
                                     QFrame* columns_frame, QFrame* output_frame, QObject* parent)
    : QObject(parent), pool_(pool), sources_(sources), dialogs_(std::make_unique<PanelDialogs>()) {
    // A single-shot 300 ms timer whose timeout runs the keyword check. Restarting it postpones the
    // check, and check_pending reports whether a check is still waiting.
    check_timer_ = new QTimer(this);
    check_timer_->setSingleShot(true);
    check_timer_->setInterval(300);
    header_model_ = new HeaderModel(this);
    build_header_row(header_frame);
    build_columns_row(columns_frame);
    build_output_row(output_frame);
    build_mapping_tool(columns_frame);
    connect_signals();
    refresh_language();
    refresh_theme();
}

HeaderLayoutPanel::~HeaderLayoutPanel() = default;

void HeaderLayoutPanel::set_dialogs(std::unique_ptr<PanelDialogs> dialogs) { dialogs_ = std::move(dialogs); }

bool HeaderLayoutPanel::check_pending() const { return check_timer_->isActive(); }

// Dialogs and raw sheet windows are parented to the top-level window that holds the header table.
QWidget* HeaderLayoutPanel::dialog_parent() const { return tableview_header_->window(); }

void HeaderLayoutPanel::build_header_row(QFrame* frame) {
    title_header_ = heading(frame);
    label_start_row_ = new QLabel(frame);
    label_end_row_ = new QLabel(frame);
    spinbox_header_start_ = new theme::ReverseSpinBox(frame);
    spinbox_header_start_->setObjectName(QStringLiteral("spinbox_header_start"));
    spinbox_header_end_ = new theme::ReverseSpinBox(frame);
    spinbox_header_end_->setObjectName(QStringLiteral("spinbox_header_end"));
    // Start Row from 1; End Row keeps the default maximum of 99.
    spinbox_header_start_->setRange(1, 3);
    spinbox_header_end_->setRange(1, 99);
    // head_start_ and head_end_ count rows from 0, while the spin boxes show them from 1. For
    // example, the reset values 0 and 2 display as 1 and 3.
    spinbox_header_start_->setValue(head_start_ + 1);
    spinbox_header_end_->setValue(head_end_ + 1);

    lineedit_common_word_ = new QLineEdit(frame);
    lineedit_common_word_->setObjectName(QStringLiteral("lineedit_common_word"));
    lineedit_common_word_->setClearButtonEnabled(true);
    label_common_word_info_ = new QLabel(frame);
    label_common_word_info_->setObjectName(QStringLiteral("label_common_word_info"));
    label_common_word_info_->setWordWrap(true);

    tableview_header_ = new QTableView(frame);
    tableview_header_->setObjectName(QStringLiteral("tableview_header"));
    tableview_header_->setModel(header_model_);
    // Right-clicks on the sample go to show_sample_menu instead of a default menu.
    tableview_header_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The sample is only looked at; its cells are picked through the menu.
    tableview_header_->setSelectionMode(QAbstractItemView::NoSelection);
    tableview_header_->setMinimumHeight(280);
    tableview_header_->setIconSize(QSize(16, 16));
    tableview_header_->horizontalHeader()->setDefaultSectionSize(120);
    tableview_header_->verticalHeader()->setDefaultSectionSize(26);
    combobox_file_selection_ = combo("combobox_file_selection", frame);
    combobox_sheet_selection_ = combo("combobox_sheet_selection", frame);

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(SPACING_MD);
    rows->setVerticalSpacing(SPACING_SM);
    rows->addWidget(label_start_row_, 0, 0);
    rows->addWidget(spinbox_header_start_, 0, 1);
    rows->addWidget(label_end_row_, 1, 0);
    rows->addWidget(spinbox_header_end_, 1, 1);
    rows->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->setSpacing(SPACING_MD);
    left->addWidget(title_header_);
    left->addLayout(rows);
    left->addWidget(lineedit_common_word_);
    left->addWidget(label_common_word_info_);
    left->addStretch(1);

    auto* selectors = new QHBoxLayout;
    selectors->setSpacing(SPACING_SM);
    // File and sheet selectors share the width 3:2.
    selectors->addWidget(combobox_file_selection_, 3);
    selectors->addWidget(combobox_sheet_selection_, 2);
    auto* right = new QVBoxLayout;
    right->setSpacing(SPACING_SM);
    right->addLayout(selectors);
    right->addWidget(tableview_header_, 1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(SPACING_LG, SPACING_LG, SPACING_LG, SPACING_LG);
    row->setSpacing(SPACING_LG);
    row->addLayout(left, 2);
    // The settings column and the sample table share the row 2:5.
    row->addLayout(right, 5);
    mount(frame, row);
}

void HeaderLayoutPanel::build_columns_row(QFrame* frame) {
    btn_render_ = button("btn_render", frame);
    label_render_summary_ = new QLabel(frame);
    label_render_summary_->setObjectName(QStringLiteral("label_render_summary"));
    progbar_render_ = progress_bar("progbar_render", frame);
    // The render bar is a thin line without text, unlike the combining bar below, which shows its
    // percentage.
    progbar_render_->setFixedHeight(8);
    progbar_render_->setTextVisible(false);
    btn_mapping_tool_ = button("btn_mapping_tool", frame);
    btn_chatgpt_ = button("btn_chatgpt", frame);
    btn_chatgpt_->setIcon(QIcon(set_svg_icon(QStringLiteral("chatgpt_mapping.svg"))));
    // The mapping and AI buttons stay disabled until a render has produced columns.
    set_mapping_buttons_enabled(false);
    label_miss_ = new QLabel(frame);
    label_miss_->setObjectName(QStringLiteral("label_miss"));
    combobox_miss_ = combo("combobox_miss", frame);
    // The missing-keyword label and chooser start hidden.
    label_miss_->hide();
    combobox_miss_->hide();

    title_shared_ = heading(frame);
    title_other_ = heading(frame);
    lineedit_shared_columns_ = make_search_box("lineedit_shared_columns", frame);
    lineedit_other_columns_ = make_search_box("lineedit_other_columns", frame);
    listwidget_shared_columns_ = make_list("listwidget_shared_columns", frame);
    listwidget_shared_columns_->setMinimumHeight(220);
    listwidget_other_columns_ = make_list("listwidget_other_columns", frame);
    listwidget_other_columns_->setMinimumHeight(220);

    auto* left = new QVBoxLayout;
    left->setSpacing(SPACING_MD);
    left->addWidget(btn_render_);
    left->addWidget(label_render_summary_);
    left->addWidget(progbar_render_);
    left->addWidget(btn_mapping_tool_);
    left->addWidget(btn_chatgpt_);
    left->addWidget(label_miss_);
    left->addWidget(combobox_miss_);
    left->addStretch(1);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(SPACING_LG, SPACING_LG, SPACING_LG, SPACING_LG);
    row->setSpacing(SPACING_LG);
    row->addLayout(left, 2);
    row->addLayout(list_column(title_shared_, lineedit_shared_columns_, listwidget_shared_columns_), 5);
    row->addLayout(list_column(title_other_, lineedit_other_columns_, listwidget_other_columns_), 5);
    mount(frame, row);
}

void HeaderLayoutPanel::build_output_row(QFrame* frame) {
    title_output_ = heading(frame);
    btn_append_ = button("btn_append", frame);
    btn_open_result_file_ = button("btn_open_result_file", frame);
    // Open stays disabled until a save succeeds.
    btn_open_result_file_->setEnabled(false);
    progbar_append_ = progress_bar("progbar_append", frame);
    progbar_append_->setTextVisible(true);
    label_output_ = new QLabel(frame);
    label_output_->setObjectName(QStringLiteral("label_output"));
    label_output_->setWordWrap(true);
    // The output label is selectable so the saved file's path can be copied.
    label_output_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btn_reset_ = button("btn_reset", frame);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(SPACING_MD);
    actions->addWidget(btn_append_);
    actions->addWidget(btn_open_result_file_);
    actions->addWidget(progbar_append_, 1);
    actions->addSpacing(SPACING_XL);
    actions->addWidget(btn_reset_);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(SPACING_LG, SPACING_LG, SPACING_LG, SPACING_LG);
    column->setSpacing(SPACING_MD);
    column->addWidget(title_output_);
    column->addLayout(actions);
    column->addWidget(label_output_);
    mount(frame, column);
}

void HeaderLayoutPanel::connect_signals() {
    connect(check_timer_, &QTimer::timeout, this, &HeaderLayoutPanel::run_keyword_check);
    connect(spinbox_header_start_, &QSpinBox::valueChanged, this, &HeaderLayoutPanel::on_header_start_changed);
    connect(spinbox_header_end_, &QSpinBox::valueChanged, this, &HeaderLayoutPanel::on_header_end_changed);
    connect(lineedit_common_word_, &QLineEdit::textChanged, this, &HeaderLayoutPanel::on_common_word_edited);
    // currentIndexChanged also fires when a combo box is cleared, which is why reset_state blocks
    // these boxes' signals while emptying them.
    connect(combobox_file_selection_, &QComboBox::currentIndexChanged, this, &HeaderLayoutPanel::on_sample_file_chosen);
    connect(combobox_sheet_selection_, &QComboBox::currentIndexChanged, this,
            &HeaderLayoutPanel::on_sample_sheet_chosen);
    connect(tableview_header_, &QWidget::customContextMenuRequested, this, &HeaderLayoutPanel::show_sample_menu);

    connect(btn_render_, &QPushButton::clicked, this, &HeaderLayoutPanel::on_render);
    for (QListWidget* list : {listwidget_shared_columns_, listwidget_other_columns_}) {
        // Both lists share one handler each; the captured pointer tells the handler which list
        // sent the signal.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] { on_list_selection_changed(list); });
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& pos) { show_list_menu(list, pos); });
    }
    connect(lineedit_shared_columns_, &QLineEdit::textChanged, this,
            [this](const QString& text) { filter_items(listwidget_shared_columns_, text); });
    connect(lineedit_other_columns_, &QLineEdit::textChanged, this,
            [this](const QString& text) { filter_items(listwidget_other_columns_, text); });
    connect(btn_mapping_tool_, &QPushButton::clicked, this, &HeaderLayoutPanel::open_mapping_tool);
    connect(btn_chatgpt_, &QPushButton::clicked, this, &HeaderLayoutPanel::open_ai_mapping);
    // activated fires only on a user's choice, not when the index is changed in code.
    connect(combobox_miss_, &QComboBox::activated, this, &HeaderLayoutPanel::on_missing_keyword_chosen);

    connect(btn_append_, &QPushButton::clicked, this, &HeaderLayoutPanel::on_append);
    connect(btn_open_result_file_, &QPushButton::clicked, this, &HeaderLayoutPanel::open_result_file);
    // Reset is not handled here; the click is forwarded as the panel's reset_requested signal.
    connect(btn_reset_, &QPushButton::clicked, this, &HeaderLayoutPanel::reset_requested);
}

void HeaderLayoutPanel::refresh_language() {
    title_header_->setText(tr_form("Set Table Header"));
    label_start_row_->setText(tr_form("Start Row"));
    label_end_row_->setText(tr_form("End Row"));
    lineedit_common_word_->setPlaceholderText(tr_main("Common Word..."));
    btn_render_->setText(tr_form("Render Columns"));
    btn_render_->setToolTip(tr_form("Extract column names"));
    title_shared_->setText(tr_form("Shared Columns"));
    title_other_->setText(tr_form("Other Columns"));
    lineedit_shared_columns_->setPlaceholderText(tr_main("Search"));
    lineedit_other_columns_->setPlaceholderText(tr_main("Search"));
    // The star for uncommitted mapping changes is kept across a language change.
    btn_mapping_tool_->setText(mapping_tool_uncommitted_ ? tr_main("Mapping Tool*") : tr_main("Mapping Tool"));
    btn_chatgpt_->setText(tr_form("AI Mapping"));
    label_miss_->setText(tr_form("Missing common word"));
    title_output_->setText(tr_form("Output"));
    btn_append_->setText(tr_form("Start"));
    btn_append_->setToolTip(tr_form("Append the tables with selected columns"));
    btn_open_result_file_->setText(tr_form("Open"));
    btn_open_result_file_->setToolTip(tr_form("Open result file"));
    btn_reset_->setText(tr_form("Reset"));
    btn_reset_->setToolTip(tr_form("Reset app"));
    // Texts set by the panel's steps follow the language too.
    show_keyword_message(keyword_state_);
    // The summary is rewritten only if one is currently shown, so an empty label stays empty.
    if (!label_render_summary_->text().isEmpty()) show_summary();
    mapping_tool_->refresh_language();
}

void HeaderLayoutPanel::refresh_theme() {
    // Filled style goes on the main actions and outlined style on the secondary ones, with the
    // error outline on Reset.
    const bool dark = theme::is_dark_mode();
    const QString filled = filled_brand_button_style(dark);
    btn_render_->setStyleSheet(filled);
    btn_append_->setStyleSheet(filled);
    btn_mapping_tool_->setStyleSheet(filled);
    btn_chatgpt_->setStyleSheet(outlined_brand_button_style(dark));
    btn_open_result_file_->setStyleSheet(outlined_brand_button_style(dark));
    btn_reset_->setStyleSheet(outlined_error_button_style(dark));
    const QString bar = theme::get_progress_bar_style(dark);
    progbar_render_->setStyleSheet(bar);
    progbar_append_->setStyleSheet(bar);
    // This label's style depends on keyword_state_, so it has to be refreshed whenever that state
    // changes, not only on a theme change.
    label_common_word_info_->setStyleSheet(keyword_message_style(keyword_state_, dark));
    mapping_tool_->refresh_theme();
    label_render_summary_->setStyleSheet(panel_note_style(dark));
    label_output_->setStyleSheet(panel_note_style(dark));
    // The missing-keyword label always takes the style of the outside-header keyword state.
    label_miss_->setStyleSheet(keyword_message_style(KeywordState::OutsideHeader, dark));
}

// ---- resets ---------------------------------------------------------------

void HeaderLayoutPanel::on_header_settings_reset() {
    // The start first: at 1 it lets the end go down to 3 whatever both were.
    spinbox_header_start_->setValue(1);
    spinbox_header_end_->setValue(3);
    // The spin boxes' change handlers run during the setValue calls above; the fields and the
    // model are then set directly, so the end result does not depend on those handlers.
    head_start_ = 0;
    head_end_ = 2;
    header_model_->set_header_rows(head_start_, head_end_);
    com_word_.clear();
    com_word_anchor_row_ = 0;
    lineedit_common_word_->clear();
    // A keyword check still waiting on the timer is cancelled so that it does not run against the
    // cleared word.
    check_timer_->stop();
    keyword_state_ = KeywordState::None;
    header_model_->set_marked_cells({}, {});
    label_common_word_info_->clear();
}

void HeaderLayoutPanel::reset_render_area() {
    // The area is cleared only if a render filled it, and the flag is lowered afterwards, so a
    // second call does nothing.
    if (!render_switch_) return;
    label_render_summary_->clear();
    progbar_render_->setValue(0);
    fill_list(listwidget_shared_columns_, {}, lineedit_shared_columns_);
    fill_list(listwidget_other_columns_, {}, lineedit_other_columns_);
    set_mapping_buttons_enabled(false);
    clear_missing_keyword();
    render_switch_ = false;
}

void HeaderLayoutPanel::reset_state() {
    render_switch_ = true;  // so that the render area is emptied whatever its state
    reset_render_area();
    drop_render_data();
    on_header_settings_reset();
    {
        // The blockers last only until the closing brace, so clearing the combo boxes does not
        // trigger the file and sheet selection handlers.
        const QSignalBlocker block_files(combobox_file_selection_);
        const QSignalBlocker block_sheets(combobox_sheet_selection_);
        combobox_file_selection_->clear();
        combobox_sheet_selection_->clear();
    }
    // An empty frame empties the sample table.
    header_model_->set_sample(Frame());
    progbar_append_->setValue(0);
    btn_open_result_file_->setEnabled(false);
    result_path_.clear();
    label_output_->clear();
    // The uncommitted mark is cleared, and the button loses its star to match.
    mapping_tool_uncommitted_ = false;
    btn_mapping_tool_->setText(tr_main("Mapping Tool"));
}

}  // namespace dodedir::app
