// Tokens, font helpers, the application style sheet and the component snippets.
#include <QSet>
#include <QtTest>

#include "dodedir/theme/component_styles.h"
#include "dodedir/theme/fonts.h"
#include "dodedir/theme/stylesheet.h"
#include "dodedir/theme/tokens.h"
#include "theme_test_support.h"

using namespace dodedir::theme;
using namespace dodedir::theme::tokens;
using theme_test::declaration;
using theme_test::parse_sheet;

// A Qt Test class: each *_data slot fills rows for the slot of the same name, which then runs once
// per row.
class StyleTest : public QObject {
    Q_OBJECT
private slots:
    void getters_data();
    void getters();
    void font_css_data();
    void font_css();
    void qfont_family_data();
    void qfont_family();
    void sheet_values_data();
    void sheet_values();
    void sheets_differ_only_in_parameters();
    void snippets_data();
    void snippets();
};

// Each row holds a getter's light result (the default argument) and its dark result, with the
// expected colour strings.
void StyleTest::getters_data() {
    QTest::addColumn<QString>("light_value");
    QTest::addColumn<QString>("dark_value");
    QTest::addColumn<QString>("expected_light");
    QTest::addColumn<QString>("expected_dark");
    QTest::newRow("text_primary") << get_text_primary() << get_text_primary(true) << "#0B1220" << "#F1F5F9";
    QTest::newRow("text_secondary") << get_text_secondary() << get_text_secondary(true) << "#334155" << "#94A3B8";
    QTest::newRow("text_muted") << get_text_muted() << get_text_muted(true) << "#475569" << "#64748B";
    QTest::newRow("surface") << get_surface() << get_surface(true) << "#F8FAFC" << "#111827";
    QTest::newRow("border") << get_border() << get_border(true) << "rgba(11, 18, 32, 0.12)"
                            << "rgba(241, 245, 249, 0.12)";
    QTest::newRow("link") << get_link() << get_link(true) << "#1E5DB8" << "#93C5FD";
    QTest::newRow("surface_input") << get_surface_input() << get_surface_input(true) << "#FFFFFF" << "#1F2937";
    QTest::newRow("surface_elevated") << get_surface_elevated() << get_surface_elevated(true) << "#FFFFFF"
                                      << "#1E293B";
    // get_color returns its first argument for light and its second for dark.
    QTest::newRow("get_color") << get_color("a", "b", false) << get_color("a", "b", true) << "a" << "b";
}

void StyleTest::getters() {
    QFETCH(QString, light_value);
    QFETCH(QString, dark_value);
    QFETCH(QString, expected_light);
    QFETCH(QString, expected_dark);
    QCOMPARE(light_value, expected_light);
    QCOMPARE(dark_value, expected_dark);
}

void StyleTest::font_css_data() {
    const QString family =
        "Inter, -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, 'Helvetica Neue', Arial, sans-serif";
    const QString mono = "'SF Mono', 'Consolas', 'JetBrains Mono', 'Monaco', 'Courier New', monospace";
    const QString tabular = "'SF Mono', 'IBM Plex Mono', 'Consolas', 'JetBrains Mono', monospace";
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("expected");
    // With the defaults there is no line-height and no color, only size, weight and the family
    // stack.
    QTest::newRow("defaults") << get_font_css() << "font-size: 15px; font-weight: 400; font-family: " + family + ";";
    // The parts come in a fixed order: size, weight, family, then the optional line-height and
    // color.
    QTest::newRow("line height and colour")
        << get_font_css(22, 600, "Arial", 1.5, QString("#FFFFFF"))
        << "font-size: 22px; font-weight: 600; font-family: Arial; line-height: 1.5; color: #FFFFFF;";
    // A nullopt line height drops only the line-height part.
    QTest::newRow("colour only") << get_font_css(11, 700, "Arial", std::nullopt, QString("red"))
                                 << "font-size: 11px; font-weight: 700; font-family: Arial; color: red;";
    // Heading levels: XL is 28px/700, L is 22px/600 and M is 18px/600, all with line height 1.2
    // and the primary text colour of the chosen theme.
    QTest::newRow("heading XL light") << get_heading_style("XL", false)
                                      << "font-size: 28px; font-weight: 700; font-family: " + family +
                                             "; line-height: 1.2; color: #0B1220;";
    QTest::newRow("heading L dark") << get_heading_style("L", true)
                                    << "font-size: 22px; font-weight: 600; font-family: " + family +
                                           "; line-height: 1.2; color: #F1F5F9;";
    QTest::newRow("heading M light") << get_heading_style("M", false)
                                     << "font-size: 18px; font-weight: 600; font-family: " + family +
                                            "; line-height: 1.2; color: #0B1220;";
    // An unknown level gets the values for L.
    QTest::newRow("heading XXL counts as L") << get_heading_style("XXL", false)
                                             << "font-size: 22px; font-weight: 600; font-family: " + family +
                                                    "; line-height: 1.2; color: #0B1220;";
    // Data sizes: large is 14px, small is 12px and anything else is 13px. The tabular flag picks
    // the tabular stack; otherwise the mono stack is used.
    QTest::newRow("data large tabular") << get_data_font_css("large", true)
                                        << "font-size: 14px; font-weight: 400; font-family: " + tabular + ";";
    QTest::newRow("data small mono") << get_data_font_css("small", false)
                                     << "font-size: 12px; font-weight: 400; font-family: " + mono + ";";
    QTest::newRow("data unknown size") << get_data_font_css("huge", false)
                                       << "font-size: 13px; font-weight: 400; font-family: " + mono + ";";
}

void StyleTest::font_css() {
    QFETCH(QString, css);
    QFETCH(QString, expected);
    QCOMPARE(css, expected);
}

// pick_qfont_family ranks the installed families by its own preference order. When none of its
// five known families is installed, it falls back to "Helvetica Neue".
void StyleTest::qfont_family_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none of the five") << QStringList{"DejaVu Sans", "WenQuanYi Micro Hei"} << "Helvetica Neue";
    QTest::newRow("nothing installed") << QStringList{} << "Helvetica Neue";
    // Roboto beats Inter and Arial even though it is listed last, so the order of the installed
    // list does not matter.
    QTest::newRow("first in order wins, not first listed") << QStringList{"Inter", "Arial", "Roboto"} << "Roboto";
    QTest::newRow("only the last") << QStringList{"DejaVu Sans", "Inter"} << "Inter";
    QTest::newRow("Segoe UI before Arial") << QStringList{"Arial", "Segoe UI"} << "Segoe UI";
}

void StyleTest::qfont_family() {
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QCOMPARE(pick_qfont_family(installed), expected);
}

// Each row names a selector and a property, with the expected light and dark values;
// theme-dependent values come from the token constants.
void StyleTest::sheet_values_data() {
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("light");
    QTest::addColumn<QString>("dark");
    const auto row = [](const char* name, const char* selector, const char* property, const QString& light,
                        const QString& dark) { QTest::newRow(name) << selector << property << light << dark; };
    row("window surface", "QMainWindow, QWidget", "background-color", SURFACE, SURFACE_DARK);
    row("window text", "QMainWindow, QWidget", "color", TEXT_PRIMARY, TEXT_PRIMARY_DARK);
    row("window font", "QMainWindow, QWidget", "font-size", "13px", "13px");
    row("dialog radius", "QDialog", "border-radius", "12px", "12px");
    row("button fill", "QPushButton", "background-color", BRAND, BRAND);
    row("button padding", "QPushButton", "padding", "10px 16px", "10px 16px");
    // Focus rings use the same colour in both themes.
    row("button focus", "QPushButton:focus", "border", "2px solid #4E9FF0", "2px solid #4E9FF0");
    row("primary by name", "QPushButton[objectName=\"primaryButton\"]", "border", "none", "none");
    row("secondary outline", "QPushButton[objectName=\"secondaryButton\"]", "border", "2px solid #4E9FF0",
        "2px solid #4E9FF0");
    row("danger outline", "QPushButton[objectName=\"secondaryDangerButton\"]", "border", "2px solid #B91C1C",
        "2px solid #B91C1C");
    row("danger text", "QPushButton[objectName=\"secondaryDangerButton\"]", "color", ERROR, ERROR);
    row("danger hover", "QPushButton[objectName=\"secondaryDangerButton\"]:hover", "background-color",
        ERROR_SUBTLE, ERROR_SUBTLE);
    row("destructive hover", "QPushButton[objectName=\"destructiveButton\"]:hover", "background-color", "#991B1B",
        "#991B1B");
    row("ghost text", "QPushButton[objectName=\"ghostButton\"]", "color", TEXT_PRIMARY, TEXT_PRIMARY_DARK);
    // Light inputs use a literal white, while dark inputs use the input surface token.
    row("input surface", "QLineEdit, QTextEdit, QPlainTextEdit", "background-color", "#FFFFFF",
        SURFACE_INPUT_DARK);
    row("input padding", "QLineEdit, QTextEdit, QPlainTextEdit", "padding", "8px 10px", "8px 10px");
    row("input disabled", "QLineEdit:disabled, QTextEdit:disabled, QPlainTextEdit:disabled", "color", TEXT_MUTED,
        TEXT_MUTED_DARK);
    row("combo popup", "QComboBox QAbstractItemView", "selection-background-color", BRAND_SUBTLE, BRAND_SUBTLE);
    row("table radius", "QTableWidget, QTableView", "border-radius", "0px", "0px");
    row("table grid", "QTableWidget, QTableView", "gridline-color", BORDER, BORDER_DARK);
    row("header wash", "QHeaderView::section", "background-color", HEADER_BG, HEADER_BG_DARK);
    row("list radius", "QListWidget, QListView", "border-radius", "10px", "10px");
    row("list item padding", "QListWidget::item, QListView::item", "padding", "8px 12px", "8px 12px");
    row("tree radius", "QTreeWidget, QTreeView", "border-radius", "10px", "10px");
    row("tree item padding", "QTreeWidget::item, QTreeView::item", "padding", "8px", "8px");
    row("group radius", "QGroupBox", "border-radius", "10px", "10px");
    row("tab pane radius", "QTabWidget::pane", "border-radius", "10px", "10px");
    row("tab text", "QTabBar::tab", "color", TEXT_SECONDARY, TEXT_SECONDARY_DARK);
    row("selected tab", "QTabBar::tab:selected", "border-bottom", "2px solid #4E9FF0", "2px solid #4E9FF0");
    row("vertical handle", "QScrollBar::handle:vertical", "min-height", "36px", "36px");
    row("horizontal handle", "QScrollBar::handle:horizontal", "min-width", "36px", "36px");
    row("horizontal bar margin", "QScrollBar:horizontal", "margin", "0 2px", "0 2px");
    row("link label", "QLabel[objectName=\"linkLabel\"]", "color", LINK, LINK_DARK);
    row("caption label", "QLabel[objectName=\"captionLabel\"]", "font-size", "11px", "11px");
    row("progress track", "QProgressBar", "background-color", BORDER, BORDER_DARK);
    row("radio indicator", "QRadioButton::indicator", "border-radius", "9px", "9px");
    row("menu item padding", "QMenu::item", "padding", "8px 16px", "8px 16px");
    row("status text", "QStatusBar", "color", TEXT_SECONDARY, TEXT_SECONDARY_DARK);
    row("line frames", "QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"]", "background-color", BORDER,
        BORDER_DARK);
    row("dialog title", "#columnMappingDialog #columnMappingDialogTitle", "font-size", "22px", "22px");
    row("dialog stats", "#columnMappingDialog #statsLabel", "color", SUCCESS, SUCCESS);
    // The focused filter in light uses the same literal white as light inputs; dark uses the
    // elevated surface.
    row("dialog filter focus", "#columnMappingDialog #filterInput:focus", "background-color", "#FFFFFF",
        SURFACE_ELEVATED);
    row("dialog apply", "#columnMappingDialog #applyBtn", "padding", "12px 28px", "12px 28px");
}

// Each row is checked against both generated sheets after parsing, using the value that
// declaration finds for the selector and property.
void StyleTest::sheet_values() {
    QFETCH(QString, selector);
    QFETCH(QString, property);
    QFETCH(QString, light);
    QFETCH(QString, dark);
    QCOMPARE(declaration(parse_sheet(get_stylesheet(false)), selector, property), light);
    QCOMPARE(declaration(parse_sheet(get_stylesheet(true)), selector, property), dark);
}

// Requires both sheets to have the same rules and declarations in the same order. Every value that
// differs must turn from light into dark by replacing one parameter's light value with its dark
// value.
void StyleTest::sheets_differ_only_in_parameters() {
    const QString light_sheet = get_stylesheet(false);
    const QString dark_sheet = get_stylesheet(true);
    // An '@' in the output would be a template placeholder that was left unfilled.
    QVERIFY2(!light_sheet.contains('@') && !dark_sheet.contains('@'), "a placeholder was left unfilled");

    const StylesheetParams lp = stylesheet_params(false);
    const StylesheetParams dp = stylesheet_params(true);
    // The light and dark values of each theme parameter that may differ between the sheets.
    const QList<QPair<QString, QString>> pairs = {
        {lp.surface, dp.surface},         {lp.surface_input, dp.surface_input},
        {lp.surface_elevated, dp.surface_elevated}, {lp.text_primary, dp.text_primary},
        {lp.text_secondary, dp.text_secondary}, {lp.text_muted, dp.text_muted},
        {lp.border, dp.border},           {lp.link, dp.link},
        {lp.header_bg, dp.header_bg}};

    const auto light = parse_sheet(light_sheet);
    const auto dark = parse_sheet(dark_sheet);
    // Rules are compared by position, so both sheets need the same count.
    QCOMPARE(light.size(), dark.size());
    QSet<int> used;
    for (qsizetype r = 0; r < light.size(); ++r) {
        QCOMPARE(light[r].selector, dark[r].selector);
        QCOMPARE(light[r].declarations.size(), dark[r].declarations.size());
        for (qsizetype d = 0; d < light[r].declarations.size(); ++d) {
            const auto& [lname, lvalue] = light[r].declarations[d];
            const auto& [dname, dvalue] = dark[r].declarations[d];
            QCOMPARE(lname, dname);
            // Equal values need no parameter to explain them.
            if (lvalue == dvalue) continue;
            int matched = -1;
            for (int p = 0; p < pairs.size(); ++p)
                if (QString(lvalue).replace(pairs[p].first, pairs[p].second) == dvalue) matched = p;
            QVERIFY2(matched >= 0, qPrintable(QString("%1 { %2 } differs outside the parameters: %3 / %4")
                                                  .arg(light[r].selector, lname, lvalue, dvalue)));
            used.insert(matched);
        }
    }
    // Every pair must explain at least one differing declaration, so each parameter is really used
    // somewhere.
    QCOMPARE(used.size(), pairs.size());
}

// Each component style function's output is parsed like the main sheet, and one declaration is
// checked.
void StyleTest::snippets_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const QString& sheet, const char* selector, const char* property,
                        const QString& expected) { QTest::newRow(name) << sheet << selector << property << expected; };
    row("primary no border", get_primary_button_style(), "QPushButton", "border", "none");
    row("primary disabled", get_primary_button_style(), "QPushButton:disabled", "background-color", DISABLED);
    // Hover and pressed share one rule in the secondary snippet.
    row("secondary pressed", get_secondary_button_style(), "QPushButton:hover, QPushButton:pressed",
        "background-color", BRAND_SUBTLE);
    row("destructive pressed", get_destructive_button_style(), "QPushButton:pressed", "background-color", "#7F1D1D");
    row("destructive disabled", get_destructive_button_style(), "QPushButton:disabled", "background-color",
        DISABLED);
    row("ghost text", get_ghost_button_style(), "QPushButton", "color", BRAND);
    row("ghost padding", get_ghost_button_style(), "QPushButton", "padding", "8px 12px");
    row("success badge", get_success_badge_style(), "QLabel", "background-color", SUCCESS);
    row("warning badge", get_warning_badge_style(), "QLabel", "background-color", "#F59E0B");
    row("info badge", get_info_badge_style(), "QLabel", "background-color", BRAND);
    row("badge pill", get_error_badge_style(), "QLabel", "border-radius", "9999px");
    row("input light", get_input_style(false), "QLineEdit", "background-color", "#FFFFFF");
    row("input dark", get_input_style(true), "QLineEdit", "background-color", SURFACE_INPUT_DARK);
    // The dark input border is built from "1px solid " and the dark border token.
    row("input dark border", get_input_style(true), "QLineEdit", "border", QString("1px solid ") + BORDER_DARK);
    row("card light", get_card_style(false), "QFrame, QWidget", "background-color", SURFACE);
    // Dark cards use the dark input surface, not the dark window surface.
    row("card dark", get_card_style(true), "QFrame, QWidget", "background-color", SURFACE_INPUT_DARK);
    row("card radius", get_card_style(true), "QFrame, QWidget", "border-radius", "10px");
    row("dialog dark", get_dialog_style(true), "QDialog", "background-color", SURFACE_DARK);
    row("progress track dark", get_progress_bar_style(true), "QProgressBar", "background-color", BORDER_DARK);
    // The chunk colour defaults to the brand colour; a second argument overrides it.
    row("progress chunk default", get_progress_bar_style(false), "QProgressBar::chunk", "background-color", BRAND);
    row("progress chunk given", get_progress_bar_style(false, SUCCESS), "QProgressBar::chunk", "background-color",
        SUCCESS);
    row("table header light", get_table_style(false), "QHeaderView::section", "background-color", BRAND_SUBTLE);
    // The dark table header uses a literal rgba wash instead of a token.
    row("table header dark", get_table_style(true), "QHeaderView::section", "background-color",
        "rgba(78, 159, 240, 0.2)");
    row("table items", get_table_style(true), "QTableWidget::item", "padding", "12px");
}

void StyleTest::snippets() {
    QFETCH(QString, sheet);
    QFETCH(QString, selector);
    QFETCH(QString, property);
    QFETCH(QString, expected);
    QCOMPARE(declaration(parse_sheet(sheet), selector, property), expected);
}

// QTEST_MAIN supplies main() and runs every private slot. The included .moc file carries the
// meta-object code for this Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(StyleTest)
#include "style_test.moc"
