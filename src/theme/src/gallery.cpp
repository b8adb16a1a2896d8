/*
 * A window that lays out a sample of each themed widget so the theme can be inspected in one
 * place. Each helper builds one QGroupBox section from widgets created without a parent. Handing a
 * layout to the group box reparents those widgets, and the constructor places the boxes in a grid
 * on this window, which then owns them all. Sections that call theme-dependent style functions
 * receive the constructor's dark flag. The others show light variants or widgets that carry only
 * object names.
 */
#include "dodedir/theme/gallery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dodedir/theme/badge.h"
#include "dodedir/theme/card.h"
#include "dodedir/theme/component_styles.h"
#include "dodedir/theme/factories.h"
#include "dodedir/theme/fonts.h"
#include "dodedir/theme/log_page.h"
#include "dodedir/theme/progress_bar.h"
#include "dodedir/theme/reverse_spin_box.h"
#include "dodedir/theme/styled_scroll_area.h"
#include "dodedir/theme/theme.h"
#include "dodedir/theme/water_progress.h"

namespace dodedir::theme {

using namespace tokens;

namespace {

// The box has no parent yet. setLayout reparents the layout's widgets to the box, and the box is
// reparented when the constructor adds it to its grid.
QGroupBox* section(const QString& title, QLayout* content) {
    auto* box = new QGroupBox(title);
    box->setLayout(content);
    return box;
}

// The trailing stretch packs the widgets to the left instead of spreading them across the whole
// row.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    auto* layout = new QHBoxLayout;
    for (QWidget* w : widgets) layout->addWidget(w);
    layout->addStretch();
    return layout;
}

// There are three rows. The first holds the factory buttons, enabled. The second holds the same
// kinds again, disabled. The third pairs a button carrying the primary object name with plain
// buttons styled directly by the sheet functions, so that object-name styling and inline sheets
// can be compared.
QGroupBox* buttons_section() {
    auto* layout = new QVBoxLayout;
    layout->addLayout(row({create_primary_button("Primary"), create_secondary_button("Secondary"),
                           create_secondary_danger_button("Reset"), create_destructive_button("Delete"),
                           create_ghost_button("Ghost")}));
    // A second set is built because a widget can sit in only one layout. These copies are disabled
    // to show each variant's disabled state.
    QPushButton* off[] = {create_primary_button("Primary"), create_secondary_button("Secondary"),
                          create_secondary_danger_button("Reset"), create_destructive_button("Delete"),
                          create_ghost_button("Ghost")};
    for (QPushButton* b : off) b->setEnabled(false);
    layout->addLayout(row({off[0], off[1], off[2], off[3], off[4]}));
    // The text repeats the object name, so the button shows on screen which name it exercises.
    auto* named_primary = new QPushButton("primaryButton");
    named_primary->setObjectName("primaryButton");
    auto* s1 = new QPushButton("Primary sheet");
    // The sheet functions are called without arguments and rely on the header's defaults.
    s1->setStyleSheet(get_primary_button_style());
    auto* s2 = new QPushButton("Secondary sheet");
    s2->setStyleSheet(get_secondary_button_style());
    auto* s3 = new QPushButton("Destructive sheet");
    s3->setStyleSheet(get_destructive_button_style());
    auto* s4 = new QPushButton("Ghost sheet");
    s4->setStyleSheet(get_ghost_button_style());
    layout->addLayout(row({named_primary, s1, s2, s3, s4}));
    return section("Buttons", layout);
}

// A two-column grid. The first two rows hold factory inputs: plain, password, search and disabled.
// The last two rows hold a combo box, a field with the inline input sheet for this theme, a plain
// spin box and a ReverseSpinBox for comparison.
QGroupBox* inputs_section(bool dark) {
    auto* grid = new QGridLayout;
    grid->addWidget(create_input("Plain input"), 0, 0);
    auto* password = create_password_input("Password");
    // The text is set so that the masked echo characters are visible.
    password->setText("secret");
    grid->addWidget(password, 0, 1);
    grid->addWidget(create_search_input(), 1, 0);
    auto* disabled = create_input();
    disabled->setText("Disabled input");
    // Disabling a field that holds text shows the disabled text colour rather than the placeholder
    // colour.
    disabled->setEnabled(false);
    grid->addWidget(disabled, 1, 1);
    auto* combo = new QComboBox;
    combo->addItems({"utf_8_sig", "gbk", "latin_1"});
    grid->addWidget(combo, 2, 0);
    // Mixed Latin and Chinese text shows how both scripts render inside the styled field.
    auto* sheet_input = new QLineEdit("Input sheet 输入");
    sheet_input->setStyleSheet(get_input_style(dark));
    grid->addWidget(sheet_input, 2, 1);
    auto* spin = new QSpinBox;
    spin->setValue(3);
    grid->addWidget(spin, 3, 0);
    // With range 1 to 99 at value 1, stepEnabled sets only StepDownEnabled because the value
    // equals the minimum. The down control is live and raises the value to 2, while the up control
    // is greyed.
    auto* reverse = new ReverseSpinBox;
    reverse->setRange(1, 99);
    reverse->setValue(1);
    grid->addWidget(reverse, 3, 1);
    return section("Inputs", grid);
}

// Heading styles are set from get_heading_style for this theme. The other labels carry only object
// names, followed by a link and a line in the data font.
QGroupBox* labels_section(bool dark) {
    auto* layout = new QVBoxLayout;
    auto* xl = new QLabel("Heading XL");
    // "XL" selects the bold XL size. "M" keeps semibold but uses size M.
    xl->setStyleSheet(get_heading_style("XL", dark));
    auto* m = new QLabel("Heading M");
    m->setStyleSheet(get_heading_style("M", dark));
    layout->addWidget(xl);
    layout->addWidget(m);
    layout->addWidget(create_heading_label("Heading label 标题"));
    layout->addWidget(new QLabel("Plain label with body text 正文"));
    layout->addWidget(create_secondary_label("Secondary label"));
    auto* muted = new QLabel("Muted label");
    // mutedLabel has no factory function, so the name is set by hand.
    muted->setObjectName("mutedLabel");
    layout->addWidget(muted);
    layout->addWidget(create_caption_label("Caption label"));
    // The URL is sample text. The link opens it in the desktop browser when clicked.
    layout->addWidget(create_link_label("Link label", "https://example.org"));
    auto* data = new QLabel("1,234,567.89  0.000123");
    // Passing "base" takes the default size branch of get_data_font_css.
    data->setStyleSheet(get_data_font_css("base"));
    layout->addWidget(data);
    return section("Labels", layout);
}

// The first row holds Badge widgets, which re-round on resize. The Purple badge gives only a
// background and takes the header's default text colour. The second row applies the four snippet
// sheets to plain QLabels, which keep badge_style's default radius.
QGroupBox* badges_section() {
    auto* layout = new QVBoxLayout;
    layout->addLayout(row({new SuccessBadge("Done"), new ErrorBadge("3 errors"), new WarningBadge("Unmapped"),
                           new InfoBadge("Info"), new Badge("Purple", ACCENT_PURPLE)}));
    auto* snippets = new QHBoxLayout;
    const QString styles[] = {get_success_badge_style(), get_error_badge_style(), get_warning_badge_style(),
                              get_info_badge_style()};
    // Each snippet gets its own new label, because one label can hold only one sheet.
    for (const QString& style : styles) {
        auto* label = new QLabel("Snippet");
        label->setStyleSheet(style);
        snippets->addWidget(label);
    }
    snippets->addStretch();
    layout->addLayout(snippets);
    return section("Badges", layout);
}

// One Card per theme shows light and dark side by side whatever the gallery's own flag. A bare
// QFrame using get_card_style follows for comparison.
QGroupBox* cards_section() {
    auto* layout = new QHBoxLayout;
    for (bool dark : {false, true}) {
        auto* card = new Card(nullptr, dark);
        auto* title = new QLabel(dark ? "Dark card" : "Light card");
        // The title uses the theme's primary text colour and the body below uses its secondary
        // colour, so the text matches the card's background.
        title->setStyleSheet(get_font_css(FONT_SIZE_BODY, FONT_WEIGHT_SEMIBOLD, FONT_FAMILY, std::nullopt,
                                          get_text_primary(dark)));
        card->addWidget(title);
        auto* body = new QLabel("Content placed on the card");
        body->setStyleSheet(QStringLiteral("color: %1;").arg(get_text_secondary(dark)));
        card->addWidget(body);
        layout->addWidget(card);
    }
    // The snippet frame holds no content, so a minimum size is set to keep it visible.
    auto* snippet = new QFrame;
    snippet->setStyleSheet(get_card_style());
    snippet->setMinimumSize(120, 60);
    layout->addWidget(snippet);
    return section("Cards", layout);
}

// Factory dividers appear above a plain QFrame line, so the token-coloured 1px lines can be
// compared with the style's own drawing.
QGroupBox* dividers_section() {
    auto* layout = new QVBoxLayout;
    layout->addWidget(new QLabel("Above the horizontal divider"));
    layout->addWidget(create_horizontal_divider());
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel("Left"));
    line->addWidget(create_vertical_divider());
    line->addWidget(new QLabel("Right"));
    line->addStretch();
    layout->addLayout(line);
    auto* plain_line = new QFrame;
    plain_line->setFrameShape(QFrame::HLine);
    layout->addWidget(new QLabel("A plain line frame:"));
    layout->addWidget(plain_line);
    return section("Dividers", layout);
}

// The left column holds four bars: factory default colour at 60, factory SUCCESS at 85, the thin
// ProgressBar at 40, and an unstyled QProgressBar at 70 that keeps its text. The right column
// holds three water gauges.
QGroupBox* progress_section() {
    auto* layout = new QGridLayout;
    auto* bar = create_progress_bar();
    bar->setValue(60);
    bar->setTextVisible(false);
    auto* green = create_progress_bar(nullptr, SUCCESS);
    green->setValue(85);
    green->setTextVisible(false);
    auto* thin = new ProgressBar;
    // ProgressBar's sheet applies only under the object name BlueProgressBar. Setting the name
    // here triggers its repolish, so the thin style takes effect.
    thin->setObjectName("BlueProgressBar");
    thin->setValue(40);
    thin->setTextVisible(false);
    auto* plain = new QProgressBar;
    plain->setValue(70);
    layout->addWidget(bar, 0, 0);
    layout->addWidget(green, 1, 0);
    layout->addWidget(thin, 2, 0);
    layout->addWidget(plain, 3, 0);
    auto* waters = new QHBoxLayout;
    // 0, 45 and 100 show the empty, partial and full states.
    for (int value : {0, 45, 100}) {
        auto* water = new DWaterProgress;
        water->setFixedSize(110, 110);
        water->setValue(value);
        for (int i = 0; i < 40; ++i) water->tick();
        waters->addWidget(water);
    }
    // The gauge row spans rows 0 to 3 of column 1, beside all four bars.
    layout->addLayout(waters, 0, 1, 4, 1);
    return section("Progress", layout);
}

// Default-styled table, list, tree and tabs appear next to a table using get_table_style for this
// theme. A StyledScrollArea holds twelve labels.
QGroupBox* views_section(bool dark) {
    auto* layout = new QGridLayout;
    auto* table = new QTableWidget(3, 3);
    table->setHorizontalHeaderLabels({"File", "Sheet", "Row"});
    // One cell holds Chinese text. fromUtf8 decodes the UTF-8 source literals, so the cell shows
    // the characters rather than mojibake.
    const char* cells[3][3] = {{"a.xlsx", "Sheet1", "2"}, {"b.xlsx", "数据", "5"}, {"c.csv", "c", "9"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) table->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(cells[r][c])));
    // The selected table row and the current list row make the selection colours visible.
    table->selectRow(1);
    table->setFixedHeight(140);
    layout->addWidget(table, 0, 0);
    auto* list = new QListWidget;
    list->addItems({"Revenue", "Cost of sales", "Gross profit"});
    list->setCurrentRow(1);
    list->setFixedHeight(140);
    layout->addWidget(list, 0, 1);
    auto* tree = new QTreeWidget;
    tree->setHeaderLabel("Sources");
    auto* top = new QTreeWidgetItem(tree, {"2024.xlsx"});
    new QTreeWidgetItem(top, {"Sheet1"});
    new QTreeWidgetItem(top, {"Sheet2"});
    tree->expandAll();
    tree->setFixedHeight(140);
    layout->addWidget(tree, 0, 2);
    auto* tabs = new QTabWidget;
    tabs->addTab(new QLabel("  First tab content"), "First");
    tabs->addTab(new QLabel("  Second"), "Second");
    tabs->setFixedHeight(120);
    layout->addWidget(tabs, 1, 0);
    auto* styled = new QTableWidget(2, 2);
    styled->setHorizontalHeaderLabels({"Table", "Sheet"});
    styled->setItem(0, 0, new QTableWidgetItem("snippet"));
    styled->setStyleSheet(get_table_style(dark));
    // The vertical header is hidden so only the styled horizontal header sections show.
    styled->verticalHeader()->hide();
    styled->setFixedHeight(120);
    layout->addWidget(styled, 1, 1);
    auto* area = new StyledScrollArea;
    auto* content = new QWidget;
    auto* content_layout = new QVBoxLayout(content);
    // Twelve lines are more than the fixed 120px height can show, so the scroll bar appears.
    for (int i = 1; i <= 12; ++i) content_layout->addWidget(new QLabel(QStringLiteral("Scrolled line %1").arg(i)));
    area->setWidget(content);
    area->setFixedHeight(120);
    layout->addWidget(area, 1, 2);
    return section("Item views and scroll area", layout);
}

// Checked, unchecked and disabled states of check and radio buttons share one row, with a slider
// below at 40.
QGroupBox* controls_section() {
    auto* layout = new QVBoxLayout;
    auto* checked = new QCheckBox("Checked");
    checked->setChecked(true);
    auto* radio = new QRadioButton("Radio on");
    radio->setChecked(true);
    auto* off = new QCheckBox("Disabled");
    off->setEnabled(false);
    // Two radio buttons sharing one parent are auto-exclusive, so "Radio off" stays unchecked
    // while "Radio on" is checked.
    layout->addLayout(row({checked, new QCheckBox("Unchecked"), radio, new QRadioButton("Radio off"), off}));
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setValue(40);
    layout->addWidget(slider);
    return section("Checks and slider", layout);
}

// A QFrame stands in for a dialog using object names alone. No sheet is set here, so its look
// comes only from whatever rules match names such as columnMappingDialog, statsLabel or mapBtn.
QGroupBox* dialog_section() {
    auto* dialog = new QFrame;
    dialog->setObjectName("columnMappingDialog");
    auto* layout = new QVBoxLayout(dialog);
    auto* title = new QLabel("Group columns by period");
    title->setObjectName("columnMappingDialogTitle");
    auto* desc = new QLabel("Choose value columns and the period they belong to.");
    desc->setObjectName("columnMappingDialogDesc");
    auto* stats = new QLabel("4 columns mapped");
    stats->setObjectName("statsLabel");
    auto* filter = new QLineEdit;
    filter->setObjectName("filterInput");
    filter->setPlaceholderText("Filter");
    auto* columns = new QListWidget;
    columns->setObjectName("columnsList");
    columns->addItems({"2023 Q1", "2023 Q2"});
    columns->setCurrentRow(0);
    columns->setFixedHeight(90);
    auto* map = new QPushButton("Map");
    map->setObjectName("mapBtn");
    auto* apply = new QPushButton("Apply");
    apply->setObjectName("applyBtn");
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("cancelBtn");
    // The element type is spelled out because a braced list of different pointer types cannot
    // deduce one type for the loop.
    for (QWidget* w : std::initializer_list<QWidget*>{title, desc, stats, filter, columns}) layout->addWidget(w);
    layout->addLayout(row({map, apply, cancel}));
    auto* outer = new QVBoxLayout;
    outer->addWidget(dialog);
    return section("Period grouping dialog", outer);
}

// The HTML is fixed sample content. &lt; and &gt; are entities, so the angle brackets show
// literally in the browser.
QGroupBox* log_section() {
    auto* log = new LogPage;
    log->browser()->setHtml(
        "<h4 style=\"yellow\">Mar 07 2025 02:15PM</h4>"
        "<div style=\"border: 1px solid grey; border-radius: 6px\">ReadError: a.xlsx, Sheet1!B7: "
        "&lt;unreadable&gt;</div>");
    // A fixed height keeps the log sample compact next to the dialog sample.
    log->setFixedHeight(110);
    auto* layout = new QVBoxLayout;
    layout->addWidget(log);
    layout->addStretch();
    return section("Activity log", layout);
}

}  // namespace

// The window title names the variant. In the grid, buttons span both columns of row 0, labels take
// column 1 over rows 1 and 2 beside inputs and badges, and the views span both columns of row 5.
ThemeGallery::ThemeGallery(bool dark, QWidget* parent) : QWidget(parent) {
    setWindowTitle(dark ? "Theme gallery (dark)" : "Theme gallery (light)");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(SPACING_LG, SPACING_LG, SPACING_LG, SPACING_LG);
    grid->setSpacing(SPACING_MD);
    grid->addWidget(buttons_section(), 0, 0, 1, 2);
    grid->addWidget(inputs_section(dark), 1, 0);
    grid->addWidget(labels_section(dark), 1, 1, 2, 1);
    grid->addWidget(badges_section(), 2, 0);
    grid->addWidget(cards_section(), 3, 0);
    grid->addWidget(dividers_section(), 3, 1);
    grid->addWidget(progress_section(), 4, 0);
    grid->addWidget(controls_section(), 4, 1);
    grid->addWidget(views_section(dark), 5, 0, 1, 2);
    grid->addWidget(dialog_section(), 6, 0);
    grid->addWidget(log_section(), 6, 1);
}

}  // namespace dodedir::theme
