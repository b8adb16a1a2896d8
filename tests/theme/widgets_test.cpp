// Factories and small widgets: object names, badges, cards, the reversed spin box, the thin
// progress bar and the activity log window.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>

#include "dodedir/theme/badge.h"
#include "dodedir/theme/card.h"
#include "dodedir/theme/factories.h"
#include "dodedir/theme/log_page.h"
#include "dodedir/theme/progress_bar.h"
#include "dodedir/theme/reverse_spin_box.h"
#include "dodedir/theme/theme.h"
#include "dodedir/theme/tokens.h"
#include "theme_test_support.h"

using namespace dodedir::theme;
using namespace dodedir::theme::tokens;
using theme_test::blend;
using theme_test::describe;
using theme_test::parse_colour;

namespace {

// Re-exports the protected stepEnabled so the test can ask which arrows the reverse spin box
// offers without sending any input.
class OpenSpinBox : public ReverseSpinBox {
public:
    using ReverseSpinBox::stepEnabled;
};

// Replaces the whole file, because WriteOnly truncates it; the QFile flushes and closes when f
// leaves scope, so a later read sees the new bytes.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
private slots:
    // Applies the theme once to the whole application, with false as its second argument, so every
    // widget rendered below draws with the themed style sheets.
    void initTestCase() { apply_theme(qApp, false); }
    void button_factories();
    void input_and_label_factories();
    void link_label_escapes_its_text();
    void badges_are_pills_in_their_colour_data();
    void badges_are_pills_in_their_colour();
    void card_styles_only_itself();
    void spin_box_arrow_availability_data();
    void spin_box_arrow_availability();
    void spin_box_steps_the_other_way_data();
    void spin_box_steps_the_other_way();
    void thin_progress_bar();
    void dividers_are_one_pixel();
    void log_page_shows_and_reloads_the_file();
};

// Each button factory must keep the text, icon and parent it is given, and set the object name the
// style sheets select on; the primary button is the one left with an empty object name.
void WidgetsTest::button_factories() {
    QWidget parent;
    // An 8x8 pixmap is not null, so a null icon on a button can only mean the factory dropped it.
    const QIcon icon(QPixmap(8, 8));
    const struct {
        QPushButton* button;
        const char* name;
    } cases[] = {
        {create_primary_button("A", icon, &parent), ""},
        {create_secondary_button("A", icon, &parent), "secondaryButton"},
        {create_secondary_danger_button("A", icon, &parent), "secondaryDangerButton"},
        {create_destructive_button("A", icon, &parent), "destructiveButton"},
        {create_ghost_button("A", icon, &parent), "ghostButton"},
    };
    for (const auto& c : cases) {
        QCOMPARE(c.button->objectName(), QString(c.name));
        QCOMPARE(c.button->text(), QStringLiteral("A"));
        QVERIFY(!c.button->icon().isNull());
        QCOMPARE(c.button->parent(), &parent);
    }
    // The ghost button factory also works with no arguments, and then has no text.
    QVERIFY(create_ghost_button()->text().isEmpty());
}

// A plain input has no placeholder, a password input hides its echo, and a search input defaults
// to "Search..." with a clear button unless given its own placeholder.
void WidgetsTest::input_and_label_factories() {
    QLineEdit* plain = create_input();
    QVERIFY(plain->placeholderText().isEmpty());
    QCOMPARE(create_input("Name")->placeholderText(), QStringLiteral("Name"));
    QLineEdit* password = create_password_input("Password");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QCOMPARE(password->placeholderText(), QStringLiteral("Password"));
    QLineEdit* search = create_search_input();
    QCOMPARE(search->placeholderText(), QStringLiteral("Search..."));
    QVERIFY(search->isClearButtonEnabled());
    QCOMPARE(create_search_input(QStringLiteral("Find"))->placeholderText(), QStringLiteral("Find"));

    // The three label factories are told apart only by the object name the style sheets select on.
    QCOMPARE(create_heading_label("h")->objectName(), QStringLiteral("headingLabel"));
    QCOMPARE(create_secondary_label("s")->objectName(), QStringLiteral("secondaryLabel"));
    QCOMPARE(create_caption_label("c")->objectName(), QStringLiteral("captionLabel"));
}

// The link label builds rich text from a caption and a URL, so both must be HTML-escaped: "&" and
// "<" in the caption, and "&" in the URL's query, which must appear as "&amp;" inside href.
void WidgetsTest::link_label_escapes_its_text() {
    QLabel* link = create_link_label("Terms & <Conditions>", "https://example.org/a?x=1&y=2");
    QCOMPARE(link->objectName(), QStringLiteral("linkLabel"));
    QVERIFY(link->openExternalLinks());
    QCOMPARE(link->textFormat(), Qt::RichText);
    // Parsing the label's HTML turns entities back into characters, so the plain text matches the
    // caption only if the label escaped it before wrapping it in markup.
    QTextDocument doc;
    doc.setHtml(link->text());
    QCOMPARE(doc.toPlainText(), QStringLiteral("Terms & <Conditions>"));
    QVERIFY(link->text().contains("href=\"https://example.org/a?x=1&amp;y=2\""));
    QVERIFY(link->text().contains(QString("color: %1").arg(BRAND)));
    QVERIFY(link->text().contains("text-decoration: none"));
}

// Each badge kind is paired with the token its fill must match: info uses BRAND, and the custom
// row builds a plain Badge given ACCENT_PURPLE.
void WidgetsTest::badges_are_pills_in_their_colour_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("colour");
    QTest::newRow("success") << "success" << SUCCESS;
    QTest::newRow("error") << "error" << ERROR;
    QTest::newRow("warning") << "warning" << WARNING;
    QTest::newRow("info") << "info" << BRAND;
    QTest::newRow("custom") << "custom" << ACCENT_PURPLE;
}

void WidgetsTest::badges_are_pills_in_their_colour() {
    QFETCH(QString, kind);
    QFETCH(QString, colour);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    // The static_casts give the nested conditional branches a common Badge* type.
    Badge* badge = kind == "success" ? new SuccessBadge("Done")
                   : kind == "error" ? new ErrorBadge("Done")
                   : kind == "warning" ? static_cast<Badge*>(new WarningBadge("Done"))
                   : kind == "info" ? static_cast<Badge*>(new InfoBadge("Done"))
                                    : new Badge("Done", ACCENT_PURPLE);
    // Left alignment keeps the badge at its own width instead of stretching it across the page, so
    // the sampled box has the badge's rounded ends at its edges.
    layout->addWidget(badge, 0, Qt::AlignLeft);
    const QImage image = theme_test::render(&page);
    const QRect box = badge->geometry();
    QVERIFY(box.height() > 10);
    // One pixel below the top edge at the horizontal centre lies inside the fill and away from the
    // rounded ends.
    const QColor fill = image.pixelColor(box.center().x(), box.top() + 1);
    QVERIFY2(theme_test::near(fill, parse_colour(colour)), qPrintable(describe(fill)));
    // Rounded ends: the corner shows the page, the middle of the left end shows the badge.
    const QColor corner = image.pixelColor(box.topLeft());
    // A pill's corner pixel falls outside the rounding, so it must show the page's SURFACE colour.
    QVERIFY2(theme_test::near(corner, parse_colour(SURFACE)), qPrintable("corner " + describe(corner)));
    const QColor end = image.pixelColor(box.left() + 1, box.center().y());
    // The left end pixel sits on the curve, so a wider margin of 40 is passed to near than the
    // default used for the centre.
    QVERIFY2(theme_test::near(end, parse_colour(colour), 40), qPrintable("end " + describe(end)));
}

// The card, built with true, must pad its layout by SPACING_MD on every side with SPACING_SM
// between children, adopt added widgets, and style only itself: a label inside must show the
// card's fill, while the card's own edge must not.
void WidgetsTest::card_styles_only_itself() {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* card = new Card(&page, true);
    auto* label = new QLabel("Inside");
    label->setMinimumSize(60, 20);
    card->addWidget(label);
    layout->addWidget(card);
    QCOMPARE(card->card_layout()->contentsMargins(), QMargins(SPACING_MD, SPACING_MD, SPACING_MD, SPACING_MD));
    QCOMPARE(card->card_layout()->spacing(), SPACING_SM);
    QCOMPARE(label->parentWidget(), card);
    const QImage image = theme_test::render(&page);
    const QColor card_fill = parse_colour(SURFACE_INPUT_DARK);
    // The label's geometry is in card coordinates; mapping it to the page gives its position in
    // the image rendered from the page.
    const QPoint label_corner = card->mapTo(&page, label->geometry().topLeft());
    const QColor got = image.pixelColor(label_corner);
    QVERIFY2(theme_test::near(got, card_fill), qPrintable("a widget on the card got a frame: " + describe(got)));
    const QColor edge = image.pixelColor(card->geometry().left(), card->geometry().center().y());
    // A margin of 1 makes any visible border colour fail the match with the fill.
    QVERIFY2(!theme_test::near(edge, card_fill, 1), "the card has no border");
}

// The arrows are reversed: up lowers the value, so up is disabled at the minimum 1 and down at the
// maximum 10; wrapping enables both at the minimum, and read-only disables both.
void WidgetsTest::spin_box_arrow_availability_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("wrapping");
    QTest::addColumn<bool>("read_only");
    QTest::addColumn<bool>("up");
    QTest::addColumn<bool>("down");
    // The range is 1..10 throughout.
    QTest::newRow("at minimum") << 1 << false << false << false << true;
    QTest::newRow("at maximum") << 10 << false << false << true << false;
    QTest::newRow("between") << 5 << false << false << true << true;
    QTest::newRow("wrapping at minimum") << 1 << true << false << true << true;
    QTest::newRow("read-only") << 5 << false << true << false << false;
}

void WidgetsTest::spin_box_arrow_availability() {
    QFETCH(int, value);
    QFETCH(bool, wrapping);
    QFETCH(bool, read_only);
    QFETCH(bool, up);
    QFETCH(bool, down);
    OpenSpinBox box;
    box.setRange(1, 10);
    box.setValue(value);
    box.setWrapping(wrapping);
    box.setReadOnly(read_only);
    // stepEnabled returns a flag set, so each arrow is tested by masking its own bit.
    QCOMPARE(bool(box.stepEnabled() & QAbstractSpinBox::StepUpEnabled), up);
    QCOMPARE(bool(box.stepEnabled() & QAbstractSpinBox::StepDownEnabled), down);
}

// Keys move the value the opposite way: 5 goes to 4 on Up and 6 on Down, the page keys move by ten
// (50 to 40 or 60), and values at 1 or 100 stay clamped.
void WidgetsTest::spin_box_steps_the_other_way_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    // The range is 1..100 throughout.
    QTest::newRow("up lowers") << 5 << int(Qt::Key_Up) << 4;
    QTest::newRow("down raises") << 5 << int(Qt::Key_Down) << 6;
    QTest::newRow("up at minimum does nothing") << 1 << int(Qt::Key_Up) << 1;
    QTest::newRow("down at maximum does nothing") << 100 << int(Qt::Key_Down) << 100;
    QTest::newRow("page up lowers by ten") << 50 << int(Qt::Key_PageUp) << 40;
    QTest::newRow("page down raises by ten") << 50 << int(Qt::Key_PageDown) << 60;
}

void WidgetsTest::spin_box_steps_the_other_way() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    ReverseSpinBox box;
    box.setRange(1, 100);
    box.setValue(start);
    // keyClick sends a key press and release to the box, so the widget's own key handling moves
    // the value rather than a direct setValue.
    QTest::keyClick(&box, Qt::Key(key));
    QCOMPARE(box.value(), expected);
}

// A new bar starts at 0; at 100 with its text hidden its chunk fills the bar, and the rendered bar
// must be 5 pixels high with a BRAND chunk at its centre.
void WidgetsTest::thin_progress_bar() {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* bar = new ProgressBar;
    QCOMPARE(bar->value(), 0);
    bar->setObjectName("BlueProgressBar");
    bar->setTextVisible(false);
    bar->setValue(100);
    layout->addWidget(bar);
    // The height is read after rendering because the layout sizes the bar only once the page is
    // laid out.
    page.resize(200, 60);
    const QImage image = theme_test::render(&page);
    QCOMPARE(bar->height(), 5);
    const QColor chunk = image.pixelColor(bar->geometry().center());
    QVERIFY2(theme_test::near(chunk, parse_colour(BRAND)), qPrintable(describe(chunk)));

    // A bar built by the factory with a colour must carry that colour and the BORDER token in its
    // style sheet.
    QProgressBar* green = create_progress_bar(nullptr, SUCCESS);
    QVERIFY(green->styleSheet().contains(SUCCESS));
    QVERIFY(green->styleSheet().contains(BORDER));
}

// Each divider has its line shape and a fixed thickness of 1 pixel across its line, painted in the
// BORDER colour through its style sheet.
void WidgetsTest::dividers_are_one_pixel() {
    QFrame* h = create_horizontal_divider();
    QFrame* v = create_vertical_divider();
    QCOMPARE(h->frameShape(), QFrame::HLine);
    QCOMPARE(v->frameShape(), QFrame::VLine);
    QCOMPARE(h->maximumHeight(), 1);
    QCOMPARE(h->minimumHeight(), 1);
    QCOMPARE(v->maximumWidth(), 1);
    QCOMPARE(v->minimumWidth(), 1);
    for (QFrame* f : {h, v}) {
        QVERIFY(f->styleSheet().contains(QString("background-color: %1").arg(BORDER)));
        // The dividers are deleted here once checked.
        delete f;
    }
}

// The log page starts at 500x500 with its title; update_data loads an HTML file into its browser,
// and each later call loads the file again.
void WidgetsTest::log_page_shows_and_reloads_the_file() {
    LogPage page;
    QCOMPARE(page.windowTitle(), QStringLiteral("Activity Log"));
    QCOMPARE(page.size(), QSize(500, 500));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("activity_log.html");
    // The entry mixes markup, an escaped "&lt;B7&gt;" and multi-byte UTF-8 text, so one check
    // covers rendering, entity decoding and UTF-8 decoding together.
    const QByteArray first =
        "<h4 style=\"yellow\">Mar 07 2025 02:15PM</h4>"
        "<div style=\"border: 1px solid grey; border-radius: 6px\">ValueError: cell &lt;B7&gt; in \xe6\x95\xb0\xe6\x8d\xae"
        "</div>";
    write_file(path, first);
    page.update_data(path);
    const QString shown = page.browser()->toPlainText();
    QVERIFY2(shown.contains("Mar 07 2025 02:15PM"), qPrintable(shown));
    QVERIFY2(!shown.contains("<h4"), "the file's markup is rendered, not shown");
    QVERIFY2(shown.contains(QString::fromUtf8("ValueError: cell <B7> in \xe6\x95\xb0\xe6\x8d\xae")),
             qPrintable(shown));

    // The file is rewritten with a second entry appended; the second update_data must read the
    // file again, not keep the earlier text.
    write_file(path, first + "<h4>Mar 08 2025 09:00AM</h4><div>OSError: second</div>");
    page.update_data(path);
    QVERIFY2(page.browser()->toPlainText().contains("OSError: second"), "reopening shows what was appended");
}

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
