// How long the event loop stalls while the sources panel loads a large
// folder. A measurement, printed; it runs with the slow tests.
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "dodedir/app/config.h"
#include "main_window_fixtures.h"
#include "mainwindow/main_window.h"
#include "vertical/sources_panel.h"

using namespace dodedir::app;

class MainWindowLoadStallTest : public QObject {
    Q_OBJECT

private slots:
    void the_window_keeps_turning_while_a_thousand_files_load() {
        QTemporaryDir dir;
        testing::write_csv_folder(dir.path(), 1000);
        MainWindow window({}, {}, "en");
        window.show();
        // The window's first painting is not part of the load.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(100);
        SourcesPanel* panel = window.sources_panel();

        // A probe that should tick every 2 ms; the longest gap between two
        // ticks is the longest time the window could not have painted.
        QElapsedTimer clock;
        qint64 last = 0, longest = 0;
        int ticks = 0;
        QTimer probe;
        probe.setInterval(2);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
            ++ticks;
        });
        clock.start();
        probe.start();
        panel->import_folder(dir.path());
        QElapsedTimer limit;
        limit.start();
        while (panel->is_loading() && limit.elapsed() < 120000) QTest::qWait(1);
        probe.stop();
        const double total_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;

        QVERIFY(!panel->is_loading());
        QCOMPARE(panel->listwidget_file()->count(), 1000);
        QVERIFY(ticks > 1);
        qInfo("1000-file load: %.1f ms in all, longest event-loop stall %.1f ms over %d probe ticks", total_ms,
              static_cast<double>(longest) / 1e6, ticks);
    }
};

int main(int argc, char** argv) { return testing::run_in_own_home<MainWindowLoadStallTest>(argc, argv); }

#include "main_window_load_stall_test.moc"
