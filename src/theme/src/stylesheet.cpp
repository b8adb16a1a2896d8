/*
 * Produces the application-wide Qt style sheet for a light or dark variant from one template.
 * stylesheet_params picks the nine variant colours. get_stylesheet copies the shared token table,
 * adds those colours under lower-case names and passes both to fill_sheet_template. Upper-case
 * placeholders therefore come from the tokens and are the same in both variants, while lower-case
 * ones change with the variant. Widgets opt into the named button and label rules through their
 * object name, and the column-mapping dialog rules apply only beneath a widget named
 * columnMappingDialog.
 */
#include "dodedir/theme/stylesheet.h"

#include "dodedir/theme/tokens.h"
#include "sheet_template.h"

namespace dodedir::theme {

namespace {

// Upper-case placeholders are tokens, lower-case ones the nine variant parameters. The arrow
// images of combo and spin boxes come from the library's resources (":/theme/"); without them the
// sheet would leave those boxes without visible arrows.
constexpr const char* kTemplate = R"QSS(
/* Global */
QMainWindow, QWidget {
    background-color: @surface@;
    color: @text_primary@;
    font-size: @FONT_SIZE_SECONDARY@px;
}
QDialog {
    background-color: @surface@;
    color: @text_primary@;
    border-radius: @RADIUS_LG@px;
}

/* Push buttons */
QPushButton {
    background-color: @BRAND@;
    color: white;
    border: 1px solid transparent;
    border-radius: @RADIUS_SM@px;
    padding: 10px 16px;
    font-size: @FONT_SIZE_SECONDARY@px;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
}
QPushButton:hover { background-color: @BRAND_HOVER@; }
QPushButton:pressed { background-color: @BRAND_PRESSED@; }
QPushButton:disabled { background-color: @DISABLED@; color: white; }
QPushButton:focus { border: 2px solid @BRAND@; outline: none; }
QPushButton[objectName="primaryButton"] {
    background-color: @BRAND@;
    color: white;
    border: none;
    border-radius: @RADIUS_SM@px;
    padding: 10px 16px;
    font-size: @FONT_SIZE_SECONDARY@px;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
}
QPushButton[objectName="primaryButton"]:hover { background-color: @BRAND_HOVER@; }
QPushButton[objectName="primaryButton"]:pressed { background-color: @BRAND_PRESSED@; }
QPushButton[objectName="primaryButton"]:disabled { background-color: @DISABLED@; color: white; }
QPushButton[objectName="secondaryButton"] {
    background-color: transparent;
    color: @BRAND@;
    border: 2px solid @BRAND@;
    padding: 8px 14px;
}
QPushButton[objectName="secondaryButton"]:hover { background-color: @BRAND_SUBTLE@; }
QPushButton[objectName="secondaryButton"]:disabled { border-color: @DISABLED@; color: @DISABLED@; }
QPushButton[objectName="destructiveButton"] {
    background-color: @ERROR@;
    color: white;
}
QPushButton[objectName="destructiveButton"]:hover { background-color: #991B1B; }
QPushButton[objectName="destructiveButton"]:disabled { background-color: @DISABLED@; color: white; }
QPushButton[objectName="secondaryDangerButton"] {
    background-color: transparent;
    color: @ERROR@;
    border: 2px solid @ERROR@;
    padding: 8px 14px;
}
QPushButton[objectName="secondaryDangerButton"]:hover { background-color: @ERROR_SUBTLE@; }
QPushButton[objectName="secondaryDangerButton"]:disabled { border-color: @DISABLED@; color: @DISABLED@; }
QPushButton[objectName="ghostButton"] {
    background-color: transparent;
    color: @text_primary@;
    border: none;
    padding: 4px 8px;
}
QPushButton[objectName="ghostButton"]:hover {
    background-color: @BRAND_SUBTLE@;
    border-radius: @RADIUS_SM@px;
}

/* Text inputs */
QLineEdit, QTextEdit, QPlainTextEdit {
    background-color: @surface_input@;
    border: 1px solid @border@;
    border-radius: @RADIUS_SM@px;
    padding: @SPACING_SM@px 10px;
    font-size: @FONT_SIZE_SECONDARY@px;
    color: @text_primary@;
    selection-background-color: @BRAND@;
    selection-color: white;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 2px solid @BRAND@; }
QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled {
    background-color: @surface@;
    color: @text_muted@;
}
QLineEdit::placeholder { color: @text_muted@; }

/* Combo boxes and spin boxes */
QComboBox {
    background-color: @surface_input@;
    border: 1px solid @border@;
    border-radius: @RADIUS_SM@px;
    padding: 8px 10px;
    font-size: @FONT_SIZE_SECONDARY@px;
    color: @text_primary@;
    min-height: 20px;
}
QComboBox:focus { border: 2px solid @BRAND@; }
QComboBox::drop-down { border: none; width: 24px; }
QComboBox::down-arrow { width: 12px; height: 12px; image: url(:/theme/chevron_down.svg); }
QComboBox QAbstractItemView {
    background-color: @surface@;
    border: 1px solid @border@;
    border-radius: @RADIUS_SM@px;
    selection-background-color: @BRAND_SUBTLE@;
    selection-color: @text_primary@;
}
QSpinBox, QDoubleSpinBox {
    background-color: @surface_input@;
    border: 1px solid @border@;
    border-radius: @RADIUS_SM@px;
    padding: 8px 10px;
    font-size: @FONT_SIZE_SECONDARY@px;
    color: @text_primary@;
}
QSpinBox:focus, QDoubleSpinBox:focus { border: 2px solid @BRAND@; }
QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, QDoubleSpinBox::down-button {
    subcontrol-origin: border;
    width: 20px;
    border: none;
    background: transparent;
}
QSpinBox::up-button, QDoubleSpinBox::up-button { subcontrol-position: top right; }
QSpinBox::down-button, QDoubleSpinBox::down-button { subcontrol-position: bottom right; }
QSpinBox::up-arrow, QDoubleSpinBox::up-arrow { image: url(:/theme/chevron_up.svg); width: 10px; height: 10px; }
QSpinBox::down-arrow, QDoubleSpinBox::down-arrow { image: url(:/theme/chevron_down.svg); width: 10px; height: 10px; }
QSpinBox::up-arrow:disabled, QSpinBox::up-arrow:off, QDoubleSpinBox::up-arrow:disabled, QDoubleSpinBox::up-arrow:off {
    image: url(:/theme/chevron_up_off.svg);
}
QSpinBox::down-arrow:disabled, QSpinBox::down-arrow:off, QDoubleSpinBox::down-arrow:disabled, QDoubleSpinBox::down-arrow:off {
    image: url(:/theme/chevron_down_off.svg);
}

/* Item views */
QTableWidget, QTableView {
    background-color: @surface@;
    border: 1px solid @border@;
    gridline-color: @border@;
    selection-background-color: @BRAND_SUBTLE@;
    selection-color: @text_primary@;
    border-radius: 0px;
}
QTableWidget::item:hover, QTableView::item:hover { background-color: @ROW_HOVER@; }
QTableWidget::item:selected, QTableView::item:selected {
    background-color: @BRAND_SUBTLE@;
    color: @text_primary@;
}
QHeaderView { background-color: transparent; }
QHeaderView::section {
    background-color: @header_bg@;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
    border: none;
    border-bottom: 1px solid @border@;
    color: @text_primary@;
}
QListWidget, QListView {
    background-color: @surface@;
    border: 1px solid @border@;
    border-radius: @RADIUS_MD@px;
    outline: none;
}
QListWidget::item, QListView::item { padding: @SPACING_SM@px @SPACING_MD@px; border: none; }
QListWidget::item:hover, QListView::item:hover { background-color: @ROW_HOVER@; }
QListWidget::item:selected, QListView::item:selected {
    background-color: @BRAND_SUBTLE@;
    color: @text_primary@;
}
QTreeWidget, QTreeView {
    background-color: @surface@;
    border: 1px solid @border@;
    border-radius: @RADIUS_MD@px;
    outline: none;
}
QTreeWidget::item, QTreeView::item { padding: @SPACING_SM@px; border: none; }
QTreeWidget::item:hover, QTreeView::item:hover { background-color: @ROW_HOVER@; }
QTreeWidget::item:selected, QTreeView::item:selected {
    background-color: @BRAND_SUBTLE@;
    color: @text_primary@;
}

/* Containers */
QGroupBox {
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
    font-size: @FONT_SIZE_BODY@px;
    border: 1px solid @border@;
    border-radius: @RADIUS_MD@px;
    margin-top: 12px;
    padding-top: 12px;
}
QGroupBox::title {
    subcontrol-origin: margin;
    subcontrol-position: top left;
    left: 10px;
    padding: 0 5px;
    color: @text_primary@;
}
QTabWidget::pane {
    border: 1px solid @border@;
    border-radius: @RADIUS_MD@px;
    background-color: @surface@;
}
QTabBar::tab {
    background-color: transparent;
    color: @text_secondary@;
    padding: 10px 16px;
    border: none;
    border-bottom: 2px solid transparent;
}
QTabBar::tab:selected {
    color: @BRAND@;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
    border-bottom: 2px solid @BRAND@;
}
QTabBar::tab:hover:!selected {
    color: @text_primary@;
    background-color: @BRAND_SUBTLE@;
}

/* Scroll bars */
QScrollBar:vertical {
    width: 8px;
    background: transparent;
    border-radius: @RADIUS_SM@px;
    margin: 2px 0;
}
QScrollBar:horizontal {
    height: 8px;
    background: transparent;
    border-radius: @RADIUS_SM@px;
    margin: 0 2px;
}
QScrollBar::handle:vertical {
    background: @SCROLLBAR_HANDLE@;
    border-radius: @RADIUS_SM@px;
    min-height: 36px;
}
QScrollBar::handle:horizontal {
    background: @SCROLLBAR_HANDLE@;
    border-radius: @RADIUS_SM@px;
    min-width: 36px;
}
QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover { background: @SCROLLBAR_HANDLE_HOVER@; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; border: none; }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0px; border: none; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical,
QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }

/* Labels */
QLabel {
    color: @text_primary@;
    background-color: transparent;
}
QLabel[objectName="secondaryLabel"] { color: @text_secondary@; }
QLabel[objectName="mutedLabel"] { color: @text_muted@; }
QLabel[objectName="captionLabel"] { color: @text_muted@; font-size: @FONT_SIZE_CAPTION@px; }
QLabel[objectName="headingLabel"] { font-size: @FONT_SIZE_BODY@px; font-weight: @FONT_WEIGHT_SEMIBOLD@; }
QLabel[objectName="linkLabel"] { color: @link@; }

/* Other controls */
QProgressBar {
    background-color: @border@;
    border: none;
    border-radius: 4px;
    height: 8px;
    text-align: center;
}
QProgressBar::chunk {
    background-color: @BRAND@;
    border-radius: 4px;
}
QCheckBox, QRadioButton {
    color: @text_primary@;
    spacing: @SPACING_SM@px;
}
QCheckBox::indicator, QRadioButton::indicator {
    width: 18px;
    height: 18px;
    border: 2px solid @border@;
    border-radius: 3px;
    background-color: @surface_input@;
}
QRadioButton::indicator { border-radius: 9px; }
QCheckBox::indicator:checked, QRadioButton::indicator:checked {
    background-color: @BRAND@;
    border-color: @BRAND@;
}
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: @BRAND@; }
QCheckBox:disabled, QRadioButton:disabled { color: @text_muted@; }
QSlider::groove:horizontal {
    height: 4px;
    background: @border@;
    border-radius: 2px;
}
QSlider::handle:horizontal {
    width: 16px;
    height: 16px;
    margin: -6px 0;
    border-radius: 8px;
    background: @BRAND@;
}
QSlider::handle:horizontal:hover { background: @BRAND_HOVER@; }
QSlider::sub-page:horizontal {
    background: @BRAND@;
    border-radius: 2px;
}
QToolTip {
    background-color: @surface@;
    color: @text_primary@;
    border: 1px solid @border@;
    border-radius: @RADIUS_SM@px;
    padding: @SPACING_SM@px;
}
QMenu {
    background-color: @surface@;
    border: 1px solid @border@;
    border-radius: @RADIUS_SM@px;
    padding: @SPACING_XS@px 0;
}
QMenu::item {
    padding: @SPACING_SM@px @SPACING_LG@px;
    color: @text_primary@;
}
QMenu::item:selected { background-color: @BRAND_SUBTLE@; }
QMenu::separator {
    height: 1px;
    background: @border@;
    margin: @SPACING_XS@px 0;
}
QMenuBar {
    background-color: @surface@;
    color: @text_primary@;
}
QMenuBar::item { padding: @SPACING_SM@px @SPACING_MD@px; }
QMenuBar::item:selected { background-color: @BRAND_SUBTLE@; }
QStatusBar {
    background-color: @surface@;
    color: @text_secondary@;
}
QSplitter::handle { background-color: transparent; }
QSplitter::handle:horizontal { width: 1px; background-color: @border@; }
QSplitter::handle:vertical { height: 1px; background-color: @border@; }
/* Without "border: none" a line frame still draws its own line over the background. */
QFrame[frameShape="4"], QFrame[frameShape="5"] { background-color: @border@; border: none; }

/* Period grouping dialog */
#columnMappingDialog {
    background-color: @surface@;
    color: @text_primary@;
}
#columnMappingDialog #columnMappingDialogTitle {
    font-size: @FONT_SIZE_L@px;
    font-weight: @FONT_WEIGHT_BOLD@;
    color: @BRAND@;
}
#columnMappingDialog #columnMappingDialogDesc {
    color: @text_muted@;
    margin-bottom: 10px;
}
#columnMappingDialog #columnMappingDialogSectionLabel {
    font-size: @FONT_SIZE_BODY@px;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
    color: @text_primary@;
}
#columnMappingDialog #columnMappingDialogHint {
    color: @text_muted@;
    font-size: @FONT_SIZE_CAPTION@px;
}
#columnMappingDialog #statsLabel {
    font-size: @FONT_SIZE_CAPTION@px;
    color: @SUCCESS@;
    background-color: @surface_input@;
    padding: 10px;
    border-radius: @RADIUS_SM@px;
    border: none;
}
#columnMappingDialog #columnsList, #columnMappingDialog #periodsList {
    background-color: @surface_input@;
    border: none;
    border-radius: @RADIUS_MD@px;
    padding: 8px;
    font-size: @FONT_SIZE_SECONDARY@px;
    color: @text_primary@;
}
#columnMappingDialog #columnsList::item, #columnMappingDialog #periodsList::item {
    padding: 8px 12px;
    border-radius: @RADIUS_SM@px;
    margin: 2px 0;
}
#columnMappingDialog #columnsList::item:selected, #columnMappingDialog #periodsList::item:selected {
    background-color: @BRAND_SUBTLE@;
    color: @text_primary@;
}
#columnMappingDialog #filterInput {
    background-color: @surface_input@;
    border: none;
    border-radius: @RADIUS_SM@px;
    padding: 8px;
    color: @text_primary@;
}
#columnMappingDialog #filterInput:focus { background-color: @surface_elevated@; }
#columnMappingDialog #iconBtn {
    background-color: @surface_input@;
    color: @text_secondary@;
    border: none;
    border-radius: @RADIUS_SM@px;
}
#columnMappingDialog #iconBtn:hover { background-color: @BRAND_SUBTLE@; }
#columnMappingDialog #actionBtn {
    background-color: @surface_input@;
    color: @text_primary@;
    border: none;
    border-radius: @RADIUS_SM@px;
    padding: 10px 16px;
    font-size: @FONT_SIZE_CAPTION@px;
    min-width: 120px;
}
#columnMappingDialog #actionBtn:hover { background-color: @BRAND_SUBTLE@; }
#columnMappingDialog #mapBtn {
    background-color: @BRAND@;
    color: white;
    border: none;
    border-radius: @RADIUS_SM@px;
    padding: 12px 20px;
    font-size: @FONT_SIZE_CAPTION@px;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
    min-width: 120px;
}
#columnMappingDialog #mapBtn:hover { background-color: @BRAND_HOVER@; }
#columnMappingDialog #applyBtn {
    background-color: @SUCCESS@;
    color: white;
    border: none;
    border-radius: @RADIUS_SM@px;
    padding: 12px 28px;
    font-size: @FONT_SIZE_SECONDARY@px;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
}
#columnMappingDialog #applyBtn:hover { opacity: 0.9; }
#columnMappingDialog #cancelBtn {
    background-color: @surface_input@;
    color: @text_primary@;
    border: none;
    border-radius: @RADIUS_SM@px;
    padding: 12px 28px;
    font-size: @FONT_SIZE_SECONDARY@px;
}
#columnMappingDialog #cancelBtn:hover { background-color: @BRAND_SUBTLE@; }
)QSS";

}  // namespace

// The braced lists below are positional, so their order must match the member order declared for
// StylesheetParams; swapping two entries would swap two colours in the sheet without any error.
StylesheetParams stylesheet_params(bool dark) {
    using namespace tokens;
    // Dark variant: each value is a dark-specific token except the elevated surface, which takes
    // SURFACE_ELEVATED unchanged.
    if (dark)
        return {SURFACE_DARK, SURFACE_INPUT_DARK, SURFACE_ELEVATED, TEXT_PRIMARY_DARK, TEXT_SECONDARY_DARK,
                TEXT_MUTED_DARK, BORDER_DARK, LINK_DARK, HEADER_BG_DARK};
    // Light variant: the input and elevated surfaces are the same literal colour string rather
    // than tokens, while the other seven come from the light tokens.
    return {SURFACE, "#FFFFFF", "#FFFFFF", TEXT_PRIMARY, TEXT_SECONDARY, TEXT_MUTED, BORDER, LINK, HEADER_BG};
}

// Each call rebuilds and refills the whole sheet with no caching, so switching variant needs only
// another call.
QString get_stylesheet(bool dark) {
    const StylesheetParams p = stylesheet_params(dark);
    // Takes a copy of the shared token table, so the variant entries added below never reach the
    // static table that other callers read.
    QHash<QString, QString> values = detail::token_values();
    // Lower-case keys cannot collide with the token names, which are all upper-case, so these
    // inserts only add entries. surface fills windows, dialogs, item views, menus, tooltips, the
    // status bar and disabled text inputs.
    values.insert(QStringLiteral("surface"), p.surface);
    // surface_input fills text, combo and spin box fields, check and radio indicators, and most
    // lists and buttons of the column-mapping dialog.
    values.insert(QStringLiteral("surface_input"), p.surface_input);
    // surface_elevated is used only by the focused filter input of the column-mapping dialog.
    values.insert(QStringLiteral("surface_elevated"), p.surface_elevated);
    // text_primary is the default text colour for widgets, labels, inputs, menus and selected
    // items.
    values.insert(QStringLiteral("text_primary"), p.text_primary);
    // text_secondary colours unselected tabs, secondaryLabel, the status bar and the dialog's icon
    // buttons.
    values.insert(QStringLiteral("text_secondary"), p.text_secondary);
    // text_muted colours disabled inputs and check boxes, line-edit placeholders, the muted and
    // caption labels, and the dialog's description and hint.
    values.insert(QStringLiteral("text_muted"), p.text_muted);
    // border draws input and view outlines, table grid lines, header underlines, the progress-bar
    // track, the slider groove, splitter handles, menu separators and line frames.
    values.insert(QStringLiteral("border"), p.border);
    // link is used only by labels named linkLabel.
    values.insert(QStringLiteral("link"), p.link);
    // header_bg is used only for table header sections. With these nine entries every placeholder
    // in the template has a value, so filling never hits the missing-name assertion; a new
    // lower-case placeholder needs an entry here as well.
    values.insert(QStringLiteral("header_bg"), p.header_bg);
    // The raw literal is decoded from UTF-8 on each call before filling.
    return detail::fill_sheet_template(QString::fromUtf8(kTemplate), values);
}

}  // namespace dodedir::theme
