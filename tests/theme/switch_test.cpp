// Theme switching: apply_theme, the theme record, the system colour scheme, and the colours that
// rendered widgets really show in each theme.
#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QVBoxLayout>
#include <QtTest>

#include "dodedir/theme/card.h"
#include "dodedir/theme/factories.h"
#include "dodedir/theme/stylesheet.h"
#include "dodedir/theme/styled_scroll_area.h"
#include "dodedir/theme/theme.h"
#include "dodedir/theme/tokens.h"
#include "theme_test_support.h"

using namespace dodedir::theme;
using namespace dodedir::theme::tokens;
using theme_test::blend;
using theme_test::describe;
using theme_test::parse_colour;

namespace {
// Filled in by main before the QApplication exists, so it holds what is_dark_mode reports with no
// application at all; only the first slot reads it.
bool g_dark_mode_without_application = false;
}

// QtTest runs these slots in declaration order against the one qApp, so the style sheet and the
// "theme_dark" property left by one slot carry into the next; the first slot relies on nothing
// having applied a theme yet.
class SwitchTest : public QObject {
    Q_OBJECT
private slots:
    // Runs first, before anything applies a theme.
    void dark_mode_record_before_any_switch();
    void apply_sets_style_sheet_palette_and_record_data();
    void apply_sets_style_sheet_palette_and_record();
    void apply_twice_notifies_twice();
    void system_scheme_decision_data();
    void system_scheme_decision();
    void system_scheme_without_portal_is_light();
    void scroll_area_variants();
    void rendered_colours_data();
    void rendered_colours();
};

// With no "theme_dark" property, and with a property that holds a string rather than a bool (even
// "false"), is_dark_mode answers dark.
void SwitchTest::dark_mode_record_before_any_switch() {
    QVERIFY2(g_dark_mode_without_application, "without an application the theme counts as dark");
    QVERIFY(!qApp->property("theme_dark").isValid());
    QVERIFY(is_dark_mode());
    qApp->setProperty("theme_dark", QStringLiteral("false"));
    QVERIFY2(is_dark_mode(), "a property that is not a boolean counts as dark");
    // An invalid QVariant removes the dynamic property again, so the following slots start with no
    // theme record.
    qApp->setProperty("theme_dark", QVariant());
}

// The rows run in order on the same application, so "light again" checks that switching back from
// dark restores every light value.
void SwitchTest::apply_sets_style_sheet_palette_and_record_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
    QTest::newRow("light again") << false;
}

void SwitchTest::apply_sets_style_sheet_palette_and_record() {
    QFETCH(bool, dark);
    // The spy is made before apply_theme so it counts only this call's emission; exactly one per
    // row is expected.
    QSignalSpy spy(get_theme_notifier(), &ThemeNotifier::theme_changed);
    apply_theme(qApp, dark);

    QCOMPARE(qApp->styleSheet(), get_stylesheet(dark));
    // Under a style sheet the application's style is a wrapper; the style beneath shows without it.
    qApp->setStyleSheet(QString());
    QCOMPARE(qApp->style()->name(), QStringLiteral("fusion"));
    qApp->setStyleSheet(get_stylesheet(dark));
    // Compared as QVariant(bool), so the stored record must be a bool, not just something that
    // converts to one.
    QCOMPARE(qApp->property("theme_dark"), QVariant(dark));
    QCOMPARE(is_dark_mode(), dark);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), dark);

    struct Role {
        QPalette::ColorRole role;
        const char* light;
        const char* dark;
    };
    // Expected colour per palette role in each theme; some roles, such as BrightText, Highlight
    // and HighlightedText, share one value across both themes.
    const Role roles[] = {
        {QPalette::Window, "#F8FAFC", "#111827"},        {QPalette::WindowText, "#0B1220", "#F1F5F9"},
        {QPalette::Base, "#FFFFFF", "#1F2937"},          {QPalette::AlternateBase, "#F8FAFC", "#111827"},
        {QPalette::ToolTipBase, "#F8FAFC", "#F1F5F9"},   {QPalette::ToolTipText, "#0B1220", "#111827"},
        {QPalette::Text, "#0B1220", "#F1F5F9"},          {QPalette::PlaceholderText, "#475569", "#64748B"},
        {QPalette::Button, "#F8FAFC", "#111827"},        {QPalette::ButtonText, "#0B1220", "#F1F5F9"},
        {QPalette::BrightText, "#B91C1C", "#B91C1C"},    {QPalette::Link, "#1E5DB8", "#93C5FD"},
        {QPalette::Highlight, "#4E9FF0", "#4E9FF0"},     {QPalette::HighlightedText, "#FFFFFF", "#FFFFFF"},
    };
    // Every role is checked against the application-wide palette; on failure the message gives the
    // role's enum number and the colour actually set.
    const QPalette palette = QApplication::palette();
    for (const Role& r : roles)
        QVERIFY2(palette.color(r.role) == QColor(QString(dark ? r.dark : r.light)),
                 qPrintable(QString("role %1 is %2").arg(int(r.role)).arg(palette.color(r.role).name())));
}

// Applying the same theme twice still emits twice, so listeners must not assume a signal means the
// theme changed.
void SwitchTest::apply_twice_notifies_twice() {
    QSignalSpy spy(get_theme_notifier(), &ThemeNotifier::theme_changed);
    apply_theme(qApp, true);
    apply_theme(qApp, true);
    QCOMPARE(spy.count(), 2);
    QVERIFY(is_dark_mode());
}

// Portal answers 1 and 2 decide on their own; 0, an unrecognised value such as 7, or no answer
// (-1) fall back to the palette's window colour; with neither, the result is light.
void SwitchTest::system_scheme_decision_data() {
    QTest::addColumn<int>("portal");  // -1: no answer
    QTest::addColumn<QString>("window");  // empty: no palette
    QTest::addColumn<bool>("dark");
    QTest::newRow("portal dark beats light palette") << 1 << "#EFEFEF" << true;
    QTest::newRow("portal light beats dark palette") << 2 << "#202020" << false;
    QTest::newRow("no preference, dark palette") << 0 << "#202020" << true;
    QTest::newRow("no preference, light palette") << 0 << "#EFEFEF" << false;
    QTest::newRow("unknown answer, light palette") << 7 << "#EFEFEF" << false;
    QTest::newRow("no portal, dark palette") << -1 << "#111827" << true;
    QTest::newRow("no portal, light palette") << -1 << "#F8FAFC" << false;
    QTest::newRow("neither") << -1 << "" << false;
}

void SwitchTest::system_scheme_decision() {
    QFETCH(int, portal);
    QFETCH(QString, window);
    QFETCH(bool, dark);
    // -1 becomes "no answer"; every other row value is passed on as an unsigned answer.
    const std::optional<unsigned> answer = portal < 0 ? std::nullopt : std::optional<unsigned>(portal);
    const std::optional<QColor> colour = window.isEmpty() ? std::nullopt : std::optional<QColor>(QColor(window));
    // system_dark_from takes both inputs as arguments, so every decision can be checked without a
    // desktop portal.
    QCOMPARE(system_dark_from(answer, colour), dark);
}

void SwitchTest::system_scheme_without_portal_is_light() {
    // The offscreen platform's own palette is light, and no portal is reachable here; the
    // program's dark palette applied meanwhile must not be taken for the desktop's.
    apply_theme(qApp, true);
    // is_system_dark must judge from the platform's palette, not from the application palette that
    // apply_theme just made dark.
    QVERIFY(!is_system_dark());
}

// A StyledScrollArea built with an explicit false stays light; a default-built one follows the
// theme record whenever refresh_theme is called.
void SwitchTest::scroll_area_variants() {
    apply_theme(qApp, false);
    StyledScrollArea fixed_light(nullptr, false);
    StyledScrollArea following;
    QVERIFY(!following.shows_dark());
    QVERIFY(following.widgetResizable());
    // A default area resizes its widget, never shows a horizontal scroll bar and has no frame.
    QCOMPARE(following.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(following.frameShape(), QFrame::NoFrame);

    apply_theme(qApp, true);
    fixed_light.refresh_theme();
    following.refresh_theme();
    QVERIFY2(!fixed_light.shows_dark(), "an area made light stays light");
    // The dark input surface token appearing in the area's own style sheet is what marks the dark
    // variant.
    QVERIFY(!fixed_light.styleSheet().contains(SURFACE_INPUT_DARK));
    QVERIFY(following.shows_dark());
    QVERIFY(following.styleSheet().contains(SURFACE_INPUT_DARK));

    // With the record removed, the following area turns light, unlike is_dark_mode, which counts a
    // missing record as dark.
    qApp->setProperty("theme_dark", QVariant());
    following.refresh_theme();
    QVERIFY2(!following.shows_dark(), "an unset theme gives the light variant");
    // An area built with true is dark even while no theme record exists.
    QVERIFY(StyledScrollArea(nullptr, true).shows_dark());
}

void SwitchTest::rendered_colours_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// A page of factory-made widgets is rendered, and single pixels are compared with token colours
// composited over the theme's surface.
void SwitchTest::rendered_colours() {
    QFETCH(bool, dark);
    apply_theme(qApp, dark);
    const QColor surface = parse_colour(get_surface(dark));

    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    QPushButton* danger = create_secondary_danger_button("Reset", {}, &page);
    QPushButton* primary = create_primary_button("Go", {}, &page);
    QFrame* divider = create_horizontal_divider(&page);
    auto* line = new QFrame(&page);
    line->setFrameShape(QFrame::HLine);
    // The card gets the theme as an argument rather than reading the record.
    auto* card = new Card(&page, dark);
    card->setMinimumSize(80, 40);
    for (QWidget* w : std::initializer_list<QWidget*>{danger, primary, divider, line, card}) layout->addWidget(w);
    page.resize(240, 300);
    // render polishes, shows and processes events first, so the widget geometries read below match
    // the pixels in the image.
    const QImage image = theme_test::render(&page);

    struct Sample {
        const char* what;
        QPoint at;
        QColor expected;
    };
    // The border token may be translucent, so the expected line colour is that token blended over
    // the surface, not the raw token.
    const QColor line_colour = blend(parse_colour(get_border(dark)), surface);
    const QRect line_box = line->geometry();
    // Outlines are sampled 1 px inside the top edge at half width; fills 4 or 6 px in from the
    // left at half height, clear of the border.
    const Sample samples[] = {
        {"window background", QPoint(1, 1), surface},
        {"danger button outline", danger->geometry().topLeft() + QPoint(danger->width() / 2, 1), parse_colour(ERROR)},
        {"danger button inside", danger->geometry().topLeft() + QPoint(4, danger->height() / 2), surface},
        {"primary button fill", primary->geometry().topLeft() + QPoint(4, primary->height() / 2), parse_colour(BRAND)},
        // A divider keeps the light border colour in either theme until its owner recolours it.
        {"divider", divider->geometry().center(), blend(parse_colour(BORDER), surface)},
        {"line frame top", QPoint(line_box.center().x(), line_box.top()), line_colour},
        {"line frame middle", line_box.center(), line_colour},
        {"line frame bottom", QPoint(line_box.center().x(), line_box.bottom()), line_colour},
        {"card inside", card->geometry().topLeft() + QPoint(6, card->height() / 2),
         parse_colour(dark ? SURFACE_INPUT_DARK : SURFACE)},
    };
    // The divider must be exactly 1 px tall, so its centre point falls on the drawn line itself.
    QCOMPARE(divider->height(), 1);
    for (const Sample& s : samples) {
        const QColor got = image.pixelColor(s.at);
        // near allows 3 per channel by default, which absorbs rounding in blending and drawing.
        QVERIFY2(theme_test::near(got, s.expected),
                 qPrintable(QString("%1: %2, expected %3").arg(s.what, describe(got), describe(s.expected))));
    }
}

// A hand-written main replaces QTEST_MAIN because is_dark_mode has to be sampled before any
// QApplication is constructed.
int main(int argc, char** argv) {
    g_dark_mode_without_application = is_dark_mode();
    QApplication app(argc, argv);
    SwitchTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "switch_test.moc"
