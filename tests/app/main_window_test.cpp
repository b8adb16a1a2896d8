// The main window and the sources panel of the vertical page (Qt Test,
// offscreen). The process's application folder lives in a temporary home.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTranslator>
#include <QtTest>
#include <memory>
#include <stdexcept>

#include "dodedir/app/config.h"
#include "dodedir/theme/theme.h"
#include "dodedir/theme/tokens.h"
#include "dodedir/vertical/source_loading.h"
#include "main_window_fixtures.h"
#include "mainwindow/activity_log.h"
#include "mainwindow/main_window.h"
#include "mainwindow/refresh_walk.h"
#include "services/signals_manager.h"
#include "vertical/source_lists.h"
#include "vertical/sources_panel.h"
#include "views/deselect_file_window.h"

using namespace dodedir;
using namespace dodedir::app;

namespace {

// The application folder comes from the configuration that run_in_own_home builds under a
// temporary home, so every path derived here lies inside that home.
QString app_folder() { return CONF->APP_FOLDER; }
QString settings_path() { return QDir(app_folder()).filePath("settings.json"); }

// Returns an empty array when the file cannot be opened, so a missing log or settings file reads
// as empty text and the helper itself never fails.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A missing or non-JSON settings file gives an empty object, whose lookups then convert to empty
// strings.
QJsonObject read_settings_object() { return QJsonDocument::fromJson(read_all(settings_path())).object(); }

// Collects the texts in row order, so a test can compare a whole list, order included, with one
// QStringList.
QStringList item_texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out.append(list->item(i)->text());
    return out;
}

// The first map is left empty; the second is the user map, which web_page_urls fills with an
// email.
std::unique_ptr<MainWindow> make_window(const QString& lang = "en", QVariantMap user = {}) {
    return std::make_unique<MainWindow>(QVariantMap(), std::move(user), lang);
}

// Waits until the panel's load (if any) is over.
bool wait_loaded(SourcesPanel* panel) {
    // Polls every 10 ms for at most 20 s, turning the event loop so the load's results can arrive.
    // The result is true only if loading has really stopped, so a timeout fails the QVERIFY around
    // the call.
    QElapsedTimer t;
    t.start();
    while (panel->is_loading() && t.elapsed() < 20000) QTest::qWait(10);
    return !panel->is_loading();
}

// Removes the translator kept in the application property, if there is one, and clears the
// property, so a test that switched to Chinese leaves no translation behind for the next one.
void drop_translator() {
    auto* old = qApp->property("brindle_translator").value<QTranslator*>();
    if (old) QCoreApplication::removeTranslator(old);
    qApp->setProperty("brindle_translator", QVariant());
}

}  // namespace

// A widget whose refreshes are counted, and that may fail while refreshing.
class CountingWidget : public QWidget {
    Q_OBJECT
public:
    // With fail set, refresh_theme counts the call and then throws; the refresh walk test uses
    // this to show that one failing target does not stop the others.
    explicit CountingWidget(bool fail = false) : fail_(fail) {}
    int themes = 0;
    int languages = 0;
public slots:
    void refresh_theme() {
        ++themes;
        if (fail_) throw std::runtime_error("refresh failed");
    }
    void refresh_language() { ++languages; }

private:
    bool fail_;
};

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function. It wipes the application folder, which holds the settings
    // and the activity log, drops any translator and reapplies the dark theme, so each test starts
    // from the same state whatever the order.
    void init() {
        QDir(app_folder()).removeRecursively();
        drop_translator();
        theme::apply_theme(qApp, true);
    }

    // ---- activity log --------------------------------------------------

    void activity_entry_escapes_the_report_data() {
        // Each row gives a message, a text the entry must contain and a text it must not, covering
        // markup, ampersands, script tags, and line breaks that must become br tags.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("never");
        QTest::newRow("markup in a file name") << "<b>x</b>.xlsx cannot be opened" << "&lt;b&gt;x&lt;/b&gt;.xlsx"
                                               << "<b>x</b>";
        QTest::newRow("ampersand") << "a & b.csv" << "a &amp; b.csv" << "a & b";
        QTest::newRow("script") << "<script>alert(1)</script>" << "&lt;script&gt;" << "<script>";
        QTest::newRow("line breaks") << "first\nsecond" << "first<br>second" << "first\nsecond";
    }
    void activity_entry_escapes_the_report() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, never);
        // The origin field holds markup too, so the check covers more than the message alone.
        const QString html = activity_log_entry({"Error", message, "<origin>"}, QDateTime::currentDateTime());
        QVERIFY2(html.contains(shown), qPrintable(html));
        QVERIFY2(!html.contains(never), qPrintable(html));
        QVERIFY(html.contains("&lt;origin&gt;"));
        QVERIFY(html.startsWith("<h4 style=\"yellow\">"));
        QVERIFY(html.contains("<div style=\"border: 1px solid grey; border-radius: 6px\">"));
    }

    // Covers the edges of the twelve-hour clock: 14:15 becomes 02:15PM, 00:05 becomes 12:05AM and
    // 12:00 stays 12:00PM, with the day and hour zero-padded.
    void activity_time_is_month_day_year_and_twelve_hour_clock_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon") << QDateTime(QDate(2025, 3, 7), QTime(14, 15)) << "Mar 07 2025 02:15PM";
        QTest::newRow("midnight") << QDateTime(QDate(2024, 12, 31), QTime(0, 5)) << "Dec 31 2024 12:05AM";
        QTest::newRow("noon") << QDateTime(QDate(2024, 1, 2), QTime(12, 0)) << "Jan 02 2024 12:00PM";
    }
    void activity_time_is_month_day_year_and_twelve_hour_clock() {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(activity_log_time(when), text);
    }

    // With no log file yet, showing the log only reports this in the status bar and makes no
    // window. Errors are then appended to the file as escaped entries, in arrival order, one
    // heading each; the window shows the unescaped text and is reused when opened again.
    void activity_log_is_appended_and_shown() {
        auto w = make_window();
        w->show_activity_log();
        QCOMPARE(w->statusBar()->currentMessage(), QString("There is no activity log yet"));
        QVERIFY(w->activity_log_window() == nullptr);

        w->on_general_error("first <failure>");
        w->on_general_error("second failure");
        const QString log = QString::fromUtf8(read_all(activity_log_path(app_folder())));
        QVERIFY(log.indexOf("first &lt;failure&gt;") < log.indexOf("second failure"));
        QCOMPARE(log.count("<h4 style=\"yellow\">"), 2);
        w->show_activity_log();
        QVERIFY(w->activity_log_window() != nullptr);
        QVERIFY(w->activity_log_window()->browser()->toPlainText().contains("first <failure>"));
        // A later error shows on the next opening, in the same window.
        auto* first = w->activity_log_window();
        w->on_general_error("third failure");
        w->show_activity_log();
        QCOMPARE(w->activity_log_window(), first);
        QVERIFY(first->browser()->toPlainText().contains("third failure"));
    }

    // ---- theme -----------------------------------------------------------

    void theme_switch_writes_settings_and_flag_data() {
        // The system row expects dark only if the platform reports a dark system theme, which
        // expect_dark works out below.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("start_dark");
        QTest::newRow("light from dark") << "light" << true;
        QTest::newRow("dark from light") << "dark" << false;
        QTest::newRow("system") << "system" << true;
    }
    void theme_switch_writes_settings_and_flag() {
        QFETCH(QString, mode);
        QFETCH(bool, start_dark);
        theme::apply_theme(qApp, start_dark);
        auto w = make_window();
        // For example, mode system on a light platform gives false, so the light text colour is
        // expected even though the test started dark.
        const bool expect_dark = mode == "dark" || (mode == "system" && theme::is_system_dark());
        w->theme_action(mode)->trigger();
        QCOMPARE(read_settings_object().value("theme").toString(), mode);
        QCOMPARE(qApp->property("theme_dark").toBool(), expect_dark);
        QCOMPARE(w->checked_theme(), mode);
        // The window's own styles follow on the next turn of the event loop.
        QTRY_VERIFY(w->radio_vertical()->styleSheet().contains(theme::tokens::get_text_secondary(expect_dark)));
    }

    // Making settings.json a folder makes the write fail. The theme must then stay dark in the
    // application property, the check mark and the styles, and the failure must reach the activity
    // log with the file's name.
    void unwritable_settings_leave_the_theme_unchanged() {
        // A settings "file" that is a folder cannot be read or replaced.
        QVERIFY(QDir().mkpath(settings_path()));
        theme::apply_theme(qApp, true);
        auto w = make_window();
        QCOMPARE(w->checked_theme(), QString("dark"));
        const QString before = w->radio_vertical()->styleSheet();
        w->theme_action("light")->trigger();
        QCOMPARE(qApp->property("theme_dark").toBool(), true);
        QCOMPARE(w->checked_theme(), QString("dark"));
        // Gives any queued style refresh time to run, so an unchanged style sheet is not merely
        // one that has not updated yet.
        QTest::qWait(20);
        QCOMPARE(w->radio_vertical()->styleSheet(), before);
        const QString log = QString::fromUtf8(read_all(activity_log_path(app_folder())));
        QVERIFY2(log.contains("settings.json"), qPrintable(log));
    }

    // Rows with no theme key, or with text that is not JSON, expect dark; a readable but unknown
    // value expects system.
    void theme_check_mark_comes_from_settings_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("checked");
        QTest::newRow("light") << QByteArray(R"({"theme": "light"})") << "light";
        QTest::newRow("dark") << QByteArray(R"({"theme": "dark"})") << "dark";
        QTest::newRow("no key") << QByteArray(R"({"display_lang": "en"})") << "dark";
        QTest::newRow("not JSON") << QByteArray("{theme") << "dark";
        QTest::newRow("unknown value") << QByteArray(R"({"theme": "purple"})") << "system";
    }
    void theme_check_mark_comes_from_settings() {
        QFETCH(QByteArray, file);
        QFETCH(QString, checked);
        QVERIFY(testing::write_file(app_folder(), "settings.json", file));
        QCOMPARE(make_window()->checked_theme(), checked);
    }

    // ---- language ----------------------------------------------------------

    void choosing_the_current_language_writes_nothing() {
        // Picking the language already shown must not create settings.json. Picking another writes
        // display_lang, and picking that one again leaves the file byte for byte the same.
        auto w = make_window("en");
        w->language_action("en")->trigger();
        QVERIFY(!QFile::exists(settings_path()));
        QCOMPARE(w->display_lang(), QString("en"));
        w->language_action("zh")->trigger();
        QCOMPARE(read_settings_object().value("display_lang").toString(), QString("zh"));
        const QByteArray written = read_all(settings_path());
        w->language_action("zh")->trigger();
        QCOMPARE(read_all(settings_path()), written);
    }

    // Switching to Chinese installs a translator kept in the brindle_translator property, and the
    // labels change on a later turn of the event loop, hence QTRY_COMPARE. The Chinese entry keeps
    // its native name in both languages. Switching back removes the translator, and the Japanese
    // action stays hidden.
    void chinese_keeps_its_native_name_after_retranslation() {
        auto w = make_window("en");
        w->language_action("zh")->trigger();
        QCOMPARE(w->display_lang(), QString("zh"));
        QVERIFY(qApp->property("brindle_translator").value<QTranslator*>() != nullptr);
        const QString english_in_chinese = QCoreApplication::translate("MainWindow", "English");
        // This guards the test itself: without this catalogue entry, the comparisons below would
        // pass without showing any retranslation.
        QVERIFY2(english_in_chinese != "English", "the Chinese catalogue translates the English entry");
        QTRY_COMPARE(w->language_action("en")->text(), english_in_chinese);
        QCOMPARE(w->language_action("zh")->text(), QString("中文"));
        QCOMPARE(w->radio_vertical()->text(), QCoreApplication::translate("main", "Vertical"));
        QVERIFY(w->radio_vertical()->text() != "Vertical");

        w->language_action("en")->trigger();
        QVERIFY(!qApp->property("brindle_translator").isValid()
                || qApp->property("brindle_translator").value<QTranslator*>() == nullptr);
        QTRY_COMPARE(w->language_action("en")->text(), QString("English"));
        QCOMPARE(w->language_action("zh")->text(), QString("中文"));
        QCOMPARE(w->language_action("ja")->text(), QString("日本語"));
        QVERIFY(!w->language_action("ja")->isVisible());
    }

    // The targets list a and b twice, plus a plain object and a null pointer. Each widget is
    // refreshed once. The theme count is 2 because the failing widget throws and is not counted.
    // The language count is 3 because refresh_language never fails. The plain object and null add
    // to neither count.
    void refresh_walk_visits_each_once_and_survives_failures() {
        CountingWidget a, failing(true), b;
        QObject plain;  // offers no refresh
        const QList<QObject*> targets{&a, &failing, &a, &plain, &b, nullptr, &b};
        QCOMPARE(refresh_theme_of(targets), 2);
        QCOMPARE(a.themes, 1);
        QCOMPARE(failing.themes, 1);
        QCOMPARE(b.themes, 1);
        QCOMPARE(refresh_language_of(targets), 3);
        QCOMPARE(a.languages, 1);
    }

    // ---- merge type, reset, links, sign-out ---------------------------------

    void merge_type_switch_keeps_the_widget_and_reset_replaces_it() {
        // The horizontal wizard exists as soon as the window does, but hidden. Switching the merge
        // type only shows or hides it and the first section frame, so a property set on it
        // survives. reset_app returns to vertical and drops the widget, and the next switch builds
        // a fresh one without the property.
        auto w = make_window();
        w->show();
        QWidget* first = w->horizontal_merge_widget();
        QVERIFY(first != nullptr);
        QVERIFY(!first->isVisible());
        first->setProperty("stage", 3);  // some state of the wizard

        w->radio_horizontal()->click();
        QVERIFY(first->isVisible());
        QVERIFY(!w->section_frames().at(0)->isVisible());
        w->radio_vertical()->click();
        QVERIFY(!first->isVisible());
        QVERIFY(w->section_frames().at(0)->isVisible());
        w->radio_horizontal()->click();
        QCOMPARE(w->horizontal_merge_widget(), first);
        QCOMPARE(first->property("stage").toInt(), 3);

        QPointer<QWidget> old(first);
        w->reset_app();
        QVERIFY(w->radio_vertical()->isChecked());
        QVERIFY(w->section_frames().at(0)->isVisible());
        QVERIFY(w->horizontal_merge_widget() == nullptr);
        // QTRY_VERIFY is used because the old widget disappears only after the event loop turns.
        QTRY_VERIFY(old.isNull());
        w->radio_horizontal()->click();
        QVERIFY(w->horizontal_merge_widget() != nullptr);
        QVERIFY(!w->horizontal_merge_widget()->property("stage").isValid());
    }

    void web_page_urls_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("ending");
        QTest::newRow("account") << "account" << "/account?email=a%2Bb%26c%40x.com";
        QTest::newRow("docs") << "docs" << "/docs";
        QTest::newRow("contact") << "contact" << "/contact";
        QTest::newRow("release") << "release" << "/release";
    }
    void web_page_urls() {
        QFETCH(QString, page);
        QFETCH(QString, ending);
        auto w = make_window("en", QVariantMap{{"email", "a+b&c@x.com"}});
        const QString url = w->web_page_url(page);
        QCOMPARE(url, CONF->APP_DOMAIN + ending);
    }

    void log_out_announces_and_closes() {
        auto w = make_window();
        w->show();
        // The spy listens on the signals object that MainWindow hands out without an instance. It
        // expects exactly one announcement, and the window must be hidden afterwards.
        QSignalSpy spy(MainWindow::logout_signals(), &SignalsManager::main_logout_signal);
        w->logout();
        QCOMPARE(spy.count(), 1);
        QVERIFY(!w->isVisible());
    }

    // ---- sources panel ---------------------------------------------------------

    void import_lists_files_and_sheets_in_order() {
        // Loads the mixed folder. The list must follow the engine's report order and leave out the
        // lock file and the text file, giving four entries with the CSV last. The summary must
        // count one corrupt file and three good ones, the bar must stand at 100, and the status
        // message must be timed.
        QTemporaryDir dir;
        testing::write_mixed_folder(dir.path());
        auto w = make_window();
        SourcesPanel* panel = w->sources_panel();
        panel->import_folder(dir.path());
        QVERIFY(wait_loaded(panel));

        // The order of loading, which the engine decides.
        QStringList loaded;
        // Runs the engine directly on the same folder to get the expected order, instead of fixing
        // an order in the test.
        for (const auto& r : vertical::load_sources({dir.path().toStdString(), {}}).reports)
            loaded.append(QString::fromStdString(r.file));
        QCOMPARE(item_texts(panel->listwidget_file()), loaded);
        QCOMPARE(loaded.size(), 4);
        QCOMPARE(loaded.last(), QString("sub/list.csv"));
        QCOMPARE(panel->root_file_folder(), QDir(dir.path()).absolutePath());
        QCOMPARE(panel->label_file()->text(), QString("1 corrupt file(s);\n3 good files."));
        QCOMPARE(panel->progbar_file()->value(), 100);
        QVERIFY(w->statusBar()->currentMessage().startsWith("Loaded files (4/4) done! It took 0 hours 00 minutes"));

        // The broken file keeps its icon and cannot be selected.
        QListWidgetItem* bad = panel->listwidget_file()->findItems("<i>bad.xlsx", Qt::MatchExactly).value(0);
        QVERIFY(bad != nullptr);
        // The broken entry cannot be selected and shows the broken-file icon, while a good
        // workbook shows the unselected box icon; the icons are compared by cache key.
        QVERIFY(!is_selectable(bad));
        QCOMPARE(bad->icon().cacheKey(), broken_file_icon().cacheKey());
        QListWidgetItem* alpha = panel->listwidget_file()->findItems("alpha.xlsx", Qt::MatchExactly).value(0);
        QCOMPARE(alpha->icon().cacheKey(), box_icon(false).cacheKey());

        // Its error went to the activity log as text.
        const QString log = QString::fromUtf8(read_all(activity_log_path(app_folder())));
        // The name with markup reaches the log escaped and never as raw markup.
        QVERIFY2(log.contains("&lt;i&gt;bad.xlsx"), qPrintable(log));
        QVERIFY(!log.contains("<i>bad"));

        // The CSV record is keyed by the path relative to the root. It keeps the encoding found,
        // the full path, the delimiter and a detection size stored as text.
        const CsvEncodeRecord csv = panel->csv_encode_map().value("sub/list.csv");
        QCOMPARE(csv.encoding, QString("utf_8_sig"));
        QVERIFY(csv.file_good);
        QCOMPARE(csv.full_path, QDir(dir.path()).filePath("sub/list.csv"));
        QCOMPARE(csv.delimiter, QString(","));
        QCOMPARE(csv.detect_type_size, QString("200"));

        // Select All leaves the broken file out; the sheets are the union in
        // plain character order.
        select_shown(panel->listwidget_file(), true);
        // Only three of the four files get selected, since the broken one cannot be. The sheet
        // list is then the union of the selected files' sheets, sorted by character code so the
        // capitalised names come before sub/list. The CSV's sheet is named after its path without
        // the extension.
        QCOMPARE(panel->filenames_selected().size(), 3);
        QVERIFY(!panel->filenames_selected().contains("<i>bad.xlsx"));
        QVERIFY(!bad->isSelected());
        QCOMPARE(alpha->icon().cacheKey(), box_icon(true).cacheKey());
        QCOMPARE(item_texts(panel->listwidget_sheet()), (QStringList{"Data", "Sheet1", "Zeta", "sub/list"}));
        QCOMPARE(panel->sheets_exl_files().keys(), (QStringList{"Data", "Sheet1", "Zeta", "sub/list"}));
    }

    // Selection order, not list order, sets the file order, so beta chosen before alpha stays
    // first. The filter ignores case: ALPHA hides beta, and Select All then picks only the shown
    // file. Clearing the filter shows beta again without selecting it.
    void files_are_taken_in_selection_order_and_search_limits_select_all() {
        QTemporaryDir dir;
        testing::write_mixed_folder(dir.path());
        auto w = make_window();
        SourcesPanel* panel = w->sources_panel();
        panel->import_folder(dir.path());
        QVERIFY(wait_loaded(panel));
        QListWidget* files = panel->listwidget_file();
        files->findItems("beta.xlsx", Qt::MatchExactly).value(0)->setSelected(true);
        files->findItems("alpha.xlsx", Qt::MatchExactly).value(0)->setSelected(true);
        QCOMPARE(panel->filenames_selected(), (QStringList{"beta.xlsx", "alpha.xlsx"}));

        select_shown(files, false);
        QVERIFY(panel->filenames_selected().isEmpty());
        panel->lineedit_file()->setText("ALPHA");
        QCOMPARE(files->findItems("beta.xlsx", Qt::MatchExactly).value(0)->isHidden(), true);
        select_shown(files, true);
        QCOMPARE(panel->filenames_selected(), QStringList{"alpha.xlsx"});
        panel->lineedit_file()->clear();
        QCOMPARE(files->findItems("beta.xlsx", Qt::MatchExactly).value(0)->isHidden(), false);
        QCOMPARE(panel->filenames_selected(), QStringList{"alpha.xlsx"});
    }

    // Selected sheets come back in list order, Sheet1 before Zeta. Adding beta to the selection
    // clears the sheet selection and emits one sheet change and one header reset. The list becomes
    // the union of both workbooks' sheets: Data, Sheet1 and Zeta.
    void a_new_file_selection_clears_the_sheet_selection() {
        QTemporaryDir dir;
        testing::write_mixed_folder(dir.path());
        auto w = make_window();
        SourcesPanel* panel = w->sources_panel();
        panel->import_folder(dir.path());
        QVERIFY(wait_loaded(panel));
        panel->listwidget_file()->findItems("alpha.xlsx", Qt::MatchExactly).value(0)->setSelected(true);
        panel->listwidget_sheet()->findItems("Zeta", Qt::MatchExactly).value(0)->setSelected(true);
        panel->listwidget_sheet()->findItems("Sheet1", Qt::MatchExactly).value(0)->setSelected(true);
        QCOMPARE(panel->sheetnames_selected(), (QStringList{"Sheet1", "Zeta"}));  // list order

        QSignalSpy reset(panel, &SourcesPanel::header_settings_reset);
        QSignalSpy changed(panel, &SourcesPanel::sheet_selection_changed);
        panel->listwidget_file()->findItems("beta.xlsx", Qt::MatchExactly).value(0)->setSelected(true);
        QVERIFY(panel->sheetnames_selected().isEmpty());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(reset.count(), 1);
        QCOMPARE(item_texts(panel->listwidget_sheet()), (QStringList{"Data", "Sheet1", "Zeta"}));
    }

    // The state follows how many of the two workbooks holding Sheet1 are unchecked: none, one or
    // both.
    void deselect_files_marks_the_sheet_data() {
        QTest::addColumn<QStringList>("unchecked");
        QTest::addColumn<int>("state");
        QTest::newRow("none") << QStringList{} << int(Exclusion::None);
        QTest::newRow("some") << QStringList{"alpha.xlsx"} << int(Exclusion::Some);
        QTest::newRow("all") << QStringList{"alpha.xlsx", "beta.xlsx"} << int(Exclusion::All);
    }
    void deselect_files_marks_the_sheet() {
        QFETCH(QStringList, unchecked);
        QFETCH(int, state);
        QTemporaryDir dir;
        testing::write_mixed_folder(dir.path());
        auto w = make_window();
        SourcesPanel* panel = w->sources_panel();
        panel->import_folder(dir.path());
        QVERIFY(wait_loaded(panel));
        select_shown(panel->listwidget_file(), true);
        QListWidgetItem* sheet = panel->listwidget_sheet()->findItems("Sheet1", Qt::MatchExactly).value(0);
        sheet->setSelected(true);

        // The window for Sheet1 is application-modal and titled with the sheet. It lists only the
        // files that hold that sheet, in loading order, all checked at first.
        panel->open_deselect_files("Sheet1");
        DeselectFileWindow* win = panel->deselect_file_window();
        QVERIFY(win != nullptr);
        QCOMPARE(win->windowTitle(), QString("Sheet1"));
        QCOMPARE(win->windowModality(), Qt::ApplicationModal);
        QStringList in_loading_order;
        for (const QString& f : item_texts(panel->listwidget_file()))
            if (f == "alpha.xlsx" || f == "beta.xlsx") in_loading_order.append(f);
        QCOMPARE(item_texts(win->file_list()), in_loading_order);
        QCOMPARE(win->file_list()->selectedItems().size(), 2);

        QSignalSpy sent(win->signals_manager(), &SignalsManager::sheet_exl_files_signal);
        // Each unchecked file sends one signal. The panel keeps the excluded files for the sheet
        // in loading order, whatever order they were unchecked in.
        for (const QString& f : unchecked) win->file_list()->findItems(f, Qt::MatchExactly).value(0)->setSelected(false);
        QCOMPARE(sent.count(), unchecked.size());
        QStringList excluded_in_loading_order;
        for (const QString& f : in_loading_order)
            if (unchecked.contains(f)) excluded_in_loading_order.append(f);
        QCOMPARE(panel->sheets_exl_files().value("Sheet1"), excluded_in_loading_order);
        const auto expected = static_cast<Exclusion>(state);
        QCOMPARE(sheet->icon().cacheKey(), sheet_icon(expected, true).cacheKey());
        QCOMPARE(sheet->toolTip(), sheet_tooltip(expected));

        // Reopened, the window shows the exclusions unchecked; Escape closes it.
        win->close();
        // Reopening shows the stored exclusions as unchecked items. Escape then closes the window,
        // which is destroyed after the event loop turns.
        panel->open_deselect_files("Sheet1");
        win = panel->deselect_file_window();
        QCOMPARE(win->file_list()->selectedItems().size(), 2 - unchecked.size());
        QPointer<DeselectFileWindow> guard(win);
        QTest::keyClick(win, Qt::Key_Escape);
        QTRY_VERIFY(guard.isNull());
    }

    // The 50-file load is still running when import_folder returns, so it completes while the
    // event loop turns. Every section frame stays disabled until the load ends.
    void the_page_is_disabled_while_loading() {
        QTemporaryDir dir;
        testing::write_csv_folder(dir.path(), 50);
        auto w = make_window();
        SourcesPanel* panel = w->sources_panel();
        panel->import_folder(dir.path());
        QVERIFY(panel->is_loading());
        for (QFrame* frame : w->section_frames()) QVERIFY(!frame->isEnabled());
        QVERIFY(wait_loaded(panel));
        for (QFrame* frame : w->section_frames()) QVERIFY(frame->isEnabled());
        QCOMPARE(panel->listwidget_file()->count(), 50);
    }

    // import_files starts while the 300-file load is still running, and only the second load's
    // result may land. The checks cover the list, the root folder, the two datasets and the CSV
    // map, which the big folder alone would have filled.
    void a_superseded_load_is_dropped() {
        QTemporaryDir big, small;
        testing::write_csv_folder(big.path(), 300);
        testing::write_mixed_folder(small.path());
        auto w = make_window();
        SourcesPanel* panel = w->sources_panel();
        panel->import_folder(big.path());
        panel->import_files({QDir(small.path()).filePath("beta.xlsx"), QDir(small.path()).filePath("alpha.xlsx")});
        QVERIFY(wait_loaded(panel));
        QTest::qWait(50);  // anything the first load still sends arrives by now
        QCOMPARE(item_texts(panel->listwidget_file()), (QStringList{"beta.xlsx", "alpha.xlsx"}));
        QCOMPARE(panel->root_file_folder(), QDir(small.path()).absolutePath());
        QCOMPARE(panel->dataset_all()->size(), std::size_t(2));
        QVERIFY(panel->csv_encode_map().isEmpty());
    }

    // A folder that does not exist makes the load fail. The status bar says so, the page is
    // enabled again, no dataset is kept and the error lands in the activity log.
    void a_failed_load_reports_and_leaves_the_page_enabled() {
        auto w = make_window();
        SourcesPanel* panel = w->sources_panel();
        panel->import_folder(QDir::temp().filePath("no-such-folder-for-the-main-window-test"));
        QVERIFY(wait_loaded(panel));
        QCOMPARE(w->statusBar()->currentMessage(), QString("Loading files failed."));
        QVERIFY(w->section_frames().at(0)->isEnabled());
        QVERIFY(panel->dataset_all() == nullptr);
        QVERIFY(QFile::exists(activity_log_path(app_folder())));
    }

    // After a load with files and a sheet selected, an empty path must emit one app_reset. It must
    // empty every list, selection, map and dataset, zero the bar, clear the label and leave no
    // load running.
    void reset_clears_the_panel() {
        QTemporaryDir dir;
        testing::write_mixed_folder(dir.path());
        auto w = make_window();
        SourcesPanel* panel = w->sources_panel();
        panel->import_folder(dir.path());
        QVERIFY(wait_loaded(panel));
        select_shown(panel->listwidget_file(), true);
        panel->listwidget_sheet()->item(0)->setSelected(true);
        QSignalSpy app_reset(w.get(), &MainWindow::app_reset);
        // Cancelling the folder dialog still resets.
        panel->import_folder(QString());
        QCOMPARE(app_reset.count(), 1);
        QCOMPARE(panel->listwidget_file()->count(), 0);
        QCOMPARE(panel->listwidget_sheet()->count(), 0);
        QVERIFY(panel->filenames_selected().isEmpty());
        QVERIFY(panel->sheetnames_selected().isEmpty());
        QVERIFY(panel->sheets_exl_files().isEmpty());
        QVERIFY(panel->csv_encode_map().isEmpty());
        QVERIFY(panel->dataset_all() == nullptr);
        QCOMPARE(panel->progbar_file()->value(), 0);
        QVERIFY(panel->label_file()->text().isEmpty());
        QVERIFY(!panel->is_loading());
    }

    // Feeds the panel a preview result as if the CSV were reloaded as gbk. The record's encoding
    // is replaced, and the CSV's single sheet, still named sub/list, holds the new frame. The
    // dataset taken before keeps its two rows, so a new dataset is swapped in rather than the old
    // one edited.
    void csv_preview_result_replaces_the_reloaded_sheet() {
        QTemporaryDir dir;
        testing::write_mixed_folder(dir.path());
        auto w = make_window();
        SourcesPanel* panel = w->sources_panel();
        panel->import_folder(dir.path());
        QVERIFY(wait_loaded(panel));
        const auto before = panel->dataset_all();
        CsvEncodeMap records = panel->csv_encode_map();
        records["sub/list.csv"].encoding = "gbk";
        // A one-by-one frame with integer labels 0 that holds the text reloaded.
        Frame reloaded({Label(std::int64_t(0))}, {Label(std::int64_t(0))});
        reloaded.set_text(0, 0, "reloaded");
        panel->on_csv_preview_done(records, {{"sub/list.csv", reloaded}});
        QCOMPARE(panel->csv_encode_map().value("sub/list.csv").encoding, QString("gbk"));
        const vertical::LoadedFile* csv = vertical::find_file(*panel->dataset_all(), "sub/list.csv");
        QVERIFY(csv != nullptr);
        QCOMPARE(csv->sheets.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(csv->sheets[0].name), QString("sub/list"));
        QCOMPARE(QString::fromStdString(std::string(csv->sheets[0].frame.at(0, 0).as_text())), QString("reloaded"));
        // The data the earlier steps hold is not changed under them.
        QCOMPARE(vertical::find_file(*before, "sub/list.csv")->sheets[0].frame.rows(), std::size_t(2));
        QCOMPARE(w->statusBar()->currentMessage(), QString("Reloaded sub/list.csv"));
    }
};

// Runs the suite with its own temporary home, so the application folder that init wipes lies under
// that temporary home.
int main(int argc, char** argv) { return testing::run_in_own_home<MainWindowTest>(argc, argv); }

#include "main_window_test.moc"
