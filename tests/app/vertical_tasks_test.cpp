// The vertical merge tasks: what they signal, on success and on failure.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include "dodedir/vertical/header_catalogue.h"
#include "vertical/worker_append.h"
#include "vertical/worker_render.h"
#include "vertical/worker_save.h"

using namespace dodedir;
using namespace dodedir::app;

namespace {

// One file with one sheet: a header row holding " Date " and two body rows.
DatasetAllPtr small_dataset() {
    // Columns are labelled 0 and 1 and rows 0 to 2. Row 0 holds the headers, with spaces around
    // Date so the render task's trimming can be seen.
    Frame sheet({Label(std::int64_t(0)), Label(std::int64_t(1))},
                {Label(std::int64_t(0)), Label(std::int64_t(1)), Label(std::int64_t(2))});
    sheet.set_text(0, 0, " Date ");
    sheet.set_text(0, 1, "Amount");
    sheet.set_text(1, 0, "d1");
    sheet.at(1, 1) = CellValue::integer(5);
    sheet.set_text(2, 0, "d2");
    sheet.at(2, 1) = CellValue::integer(6);
    auto data = std::make_shared<vertical::DatasetAll>();
    // The dataset is one file, a.xlsx, whose only sheet is named S.
    data->push_back({"a.xlsx", {{"S", std::move(sheet)}}});
    return data;
}

}  // namespace

// Each private slot is run as a test case by QTEST_GUILESS_MAIN, which also creates the
// QCoreApplication the signal spies rely on.
class VerticalTasksTest : public QObject {
    Q_OBJECT

private slots:
    void render_reports_files_and_hands_back_trimmed_sheets() {
        const DatasetAllPtr data = small_dataset();
        // The task is handed to a thread pool, which takes ownership and runs it on another
        // thread, with "Date" as the key column.
        auto* task = new WorkerRender(data, {"a.xlsx"}, {"S"}, {}, "Date", 0, 0);
        QSignalSpy progress(task->signals_manager(), &SignalsManager::render_process_signal);
        QSignalSpy finished(task->signals_manager(), &SignalsManager::render_finish_signal);
        QSignalSpy failed(task->signals_manager(), &SignalsManager::render_fail_signal);
        QThreadPool pool;
        pool.start(task);
        // The finish signal arrives from another thread, so wait() runs the event loop for up to 5
        // seconds until it comes.
        QVERIFY(finished.wait(5000));
        QCOMPARE(failed.count(), 0);
        // One progress signal per rendered file, carrying the file name.
        QCOMPARE(progress.count(), 1);
        QCOMPARE(progress.at(0).at(0).toString(), QString("a.xlsx"));
        const QList<QVariant> args = finished.at(0);
        QCOMPARE(args.at(1).value<QList<int>>(), (QList<int>{1, 1, 1}));
        QCOMPARE(args.at(8).toInt(), 1);
        const auto origin = args.at(0).value<FramePtr>();
        // The frame handed back at position 0 has its key cell trimmed, while the dataset passed
        // in still holds " Date ", so the task works on copies.
        QCOMPARE(QString::fromStdString(to_text(origin->at(0, 0))), QString("Date"));
        const auto trimmed = args.at(9).value<TrimmedSheetsPtr>();
        QCOMPARE(trimmed->size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(std::string(trimmed->at(0).frame.at(0, 0).as_text())), QString("Date"));
        // The window's own sheet is left as loaded.
        QCOMPARE(QString::fromStdString(std::string(data->at(0).sheets.at(0).frame.at(0, 0).as_text())),
                 QString(" Date "));
        // Both header names come back as keys, in sorted order.
        const auto shared = args.at(6).value<HeadMap>();
        QCOMPARE(shared.keys(), (QStringList{"Amount", "Date"}));
    }

    void append_stacks_tables_and_fails_on_a_mask_that_does_not_fit() {
        const DatasetAllPtr data = small_dataset();
        vertical::RenderRequest request;
        request.files = {"a.xlsx"};
        request.sheets = {"S"};
        request.key = "Date";
        // The append inputs are built synchronously by render_tables: the per-table dataset and
        // the mask frame.
        vertical::RenderResult res = vertical::render_tables(request, *data);
        HeadMap checked{{"Date", true}, {"Amount", true}};
        auto tables = std::make_shared<const vertical::DatasetNew>(res.dataset_new);

        WorkerAppend good(tables, std::make_shared<const Frame>(res.df_mask), checked, {}, 1);
        // run() is called directly on a stack object, so auto-deletion is turned off and the
        // signals fire synchronously, needing no wait.
        good.setAutoDelete(false);
        QSignalSpy finished(good.signals_manager(), &SignalsManager::append_finish_signal);
        good.run();
        QCOMPARE(finished.count(), 1);
        const auto out = finished.at(0).at(0).value<FramePtr>();
        QCOMPARE(out->rows(), std::size_t(2));
        QCOMPARE(out->cols(), std::size_t(6));

        Frame wide = res.df_mask;
        // Blanking one mask cell makes the mask disagree with the table's columns; the failure
        // text identifies the table as file|sheet|number.
        wide.set_text(0, 1, "");  // names one column where the table has two
        WorkerAppend bad(tables, std::make_shared<const Frame>(wide), checked, {}, 1);
        bad.setAutoDelete(false);
        QSignalSpy failed(bad.signals_manager(), &SignalsManager::append_fail_signal);
        QSignalSpy none(bad.signals_manager(), &SignalsManager::append_finish_signal);
        bad.run();
        QCOMPARE(failed.count(), 1);
        QCOMPARE(none.count(), 0);
        QVERIFY(failed.at(0).at(0).toString().contains("a.xlsx|S|1"));
    }

    void save_reports_the_final_name_or_the_error() {
        QTemporaryDir dir;
        Frame f({Label("A")}, {Label(std::int64_t(0))});
        f.at(0, 0) = CellValue::integer(1);
        const auto output = std::make_shared<const Frame>(f);
        const QDateTime start = QDateTime::currentDateTime();

        // The path has no extension, so the filter's *.csv pattern supplies it. The signal reports
        // the final name, with the start time passed through unchanged.
        WorkerSave good(output, dir.filePath("out"), "CSV utf-8(*.csv)", start);
        good.setAutoDelete(false);
        QSignalSpy finished(good.signals_manager(), &SignalsManager::signal_save_finished);
        good.run();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toString(), dir.filePath("out.csv"));
        QCOMPARE(finished.at(0).at(1).toDateTime(), start);
        QVERIFY(QFile::exists(dir.filePath("out.csv")));

        // The folder "missing" does not exist, so writing fails, and the error names the file with
        // the extension taken from the Excel filter.
        WorkerSave bad(output, dir.filePath("missing/out"), "Excel(*.xlsx)", start);
        bad.setAutoDelete(false);
        QSignalSpy failed(bad.signals_manager(), &SignalsManager::signal_save_failed);
        bad.run();
        QCOMPARE(failed.count(), 1);
        QVERIFY(failed.at(0).at(0).toString().contains("out.xlsx"));
    }
};

QTEST_GUILESS_MAIN(VerticalTasksTest)
#include "vertical_tasks_test.moc"
