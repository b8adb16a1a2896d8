// The CSV preview: previews under other settings, the reload list, and the
// full reload taking the place of the loaded sheet (or failing without harm).
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include "main_window_fixtures.h"
#include "mapping_fixtures.h"
#include "dodedir/vertical/header_catalogue.h"
#include "vertical/sources_panel.h"
#include "views/csv_preview/csv_preview.h"
#include "views/csv_preview/preview_model.h"

using namespace dodedir;
using namespace dodedir::app;

namespace {

// "名称;数量", a blank line, "苹果;3", "香蕉;12" in GBK.
const QByteArray GBK_SEMICOLONS("\xC3\xFB\xB3\xC6;\xCA\xFD\xC1\xBF\n\n\xC6\xBB\xB9\xFB;3\n\xCF\xE3\xBD\xB6;12\n");

// A panel that has loaded semi.csv (above) and wide.csv (a later line longer than the first).
struct Fixture {
    // The temporary folder holds the two CSV files and must outlive the panel's reads.
    QTemporaryDir dir;
    QThreadPool pool;
    SourcesPanel panel{&pool};
    CSVPreview* dialog = nullptr;
    QList<QPair<QString, QString>> criticals;

    // Waits for the folder import to finish, for up to 20 seconds, then opens the preview. Error
    // dialogs are routed into criticals so tests can inspect them without a modal window blocking.
    Fixture() {
        app::testing::write_file(dir.path(), "semi.csv", GBK_SEMICOLONS);
        app::testing::write_file(dir.path(), "wide.csv", "a,b\nc,d,e\n");
        panel.import_folder(dir.path());
        QElapsedTimer t;
        t.start();
        while (panel.is_loading() && t.elapsed() < 20000) QTest::qWait(10);
        dialog = panel.csv_preview();
        dialog->set_critical_handler(
            [this](QWidget*, const QString& title, const QString& text) { criticals.append({title, text}); });
        panel.open_csv_preview();
    }

    // Selecting an exact list entry starts a preview read. The result is true only when that read
    // finished and the dialog is usable.
    bool choose(const QString& file) {
        const auto items = dialog->file_list()->findItems(file, Qt::MatchExactly);
        if (items.isEmpty()) return false;
        items.first()->setSelected(true);
        return wait_read();
    }
    bool pick(QComboBox* box, const QVariant& data) {
        // Looks for the value as display text first and then as item data. This is how row counts
        // such as "200" and delimiters such as ";" are both found.
        const int i = box->findData(data, Qt::DisplayRole) >= 0 ? box->findData(data, Qt::DisplayRole) : box->findData(data);
        if (i < 0) return false;
        box->setCurrentIndex(i);
        return wait_read();
    }
    bool wait_read() {
        QElapsedTimer t;
        t.start();
        while (dialog->is_reading() && t.elapsed() < 10000) QTest::qWait(5);
        // A read that timed out, or one that left the dialog disabled, counts as failure.
        return !dialog->is_reading() && dialog->isEnabled();
    }
    // Gives the first sheet of the loaded file, or nullptr when the dataset has no such file.
    const Frame* loaded(const std::string& file) const {
        const vertical::LoadedFile* f = vertical::find_file(*panel.dataset_all(), file);
        return f ? &f->sheets.at(0).frame : nullptr;
    }
};

QStringList header_texts(const PreviewModel* model, Qt::Orientation o) {
    QStringList out;
    const int n = o == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int i = 0; i < n; ++i) out.append(model->headerData(i, o).toString());
    return out;
}

}  // namespace

class CsvPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void semicolon_gbk_file_previewed_and_reloaded_gives_its_columns() {
        Fixture f;
        // The first load detects GBK but splits on the default comma, so the semicolon lines stay
        // in a single column.
        QCOMPARE(f.panel.csv_encode_map().value("semi.csv").encoding, QString("gbk"));
        QCOMPARE(f.loaded("semi.csv")->cols(), std::size_t(1));
        QCOMPARE(f.dialog->file_list()->count(), 2);
        // OK stays disabled while nothing differs from the loaded settings.
        QVERIFY(!f.dialog->btn_ok()->isEnabled());

        QVERIFY(f.choose("semi.csv"));
        QCOMPARE(f.dialog->combobox_encoding()->currentText(), QString("gbk"));
        QCOMPARE(f.dialog->combobox_delimiter()->currentData().toString(), QString(","));
        QCOMPARE(f.dialog->combobox_rows()->currentText(), QString("200"));
        QCOMPARE(f.dialog->preview_model()->columnCount(), 1);
        QCOMPARE(f.dialog->message_label()->text(), QString("Loaded semi.csv first 200 rows..."));

        QVERIFY(f.pick(f.dialog->combobox_delimiter(), QString(";")));
        const PreviewModel* model = f.dialog->preview_model();
        QCOMPARE(header_texts(model, Qt::Horizontal), (QStringList{"0", "1"}));
        // Row headers are source line numbers from 0. The blank line at index 1 is skipped but
        // still counted, so the data rows are 2 and 3.
        QCOMPARE(header_texts(model, Qt::Vertical), (QStringList{"0", "2", "3"}));
        QCOMPARE(model->data(model->index(1, 0)).toString(), QString("苹果"));
        // Only a file whose settings now differ from those it was loaded with is queued for
        // reload.
        QCOMPARE(f.dialog->reload_list(), QStringList{"semi.csv"});

        QSignalSpy status(&f.panel, &SourcesPanel::status_message);
        QSignalSpy done(f.dialog, &CSVPreview::preview_done);
        f.dialog->btn_ok()->click();
        // OK hides the dialog at once, and the reload finishes later, signalled by preview_done.
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(done.wait(10000));
        const Frame* sheet = f.loaded("semi.csv");
        QCOMPARE(sheet->cols(), std::size_t(2));
        QCOMPARE(to_text(sheet->at(0, 1)), std::string("数量"));
        QCOMPARE(to_text(sheet->at(2, 1)), std::string("12"));
        QCOMPARE(f.panel.csv_encode_map().value("semi.csv").delimiter, QString(";"));
        QCOMPARE(status.last().at(0).toString(), QString("Reloaded semi.csv"));

        // The Row column still names the file's lines, the blank one counted.
        const auto render = dodedir::testing::render_all(*f.panel.dataset_all(), "名称");
        const Frame out = dodedir::testing::combine_all(render, render.df_mask, vertical::make_mask_toggle(render.df_mask));
        QCOMPARE(dodedir::testing::column_texts(out, "Row"), (std::vector<std::string>{"3", "4"}));
        QCOMPARE(dodedir::testing::column_texts(out, "数量"), (std::vector<std::string>{"3", "12"}));
    }

    void settings_back_as_received_leave_nothing_to_reload() {
        Fixture f;
        QVERIFY(f.choose("semi.csv"));
        QVERIFY(f.pick(f.dialog->combobox_delimiter(), QString(";")));
        QCOMPARE(f.dialog->reload_list().size(), 1);
        // A language switch keeps the separator chosen.
        f.dialog->refresh_language();
        QCOMPARE(f.dialog->combobox_delimiter()->currentData().toString(), QString(";"));
        // Returning the delimiter to the received "," removes the file from the reload list.
        QVERIFY(f.pick(f.dialog->combobox_delimiter(), QString(",")));
        QVERIFY(f.dialog->reload_list().isEmpty());
        // Changing only the row count does not queue a reload, and the recorded detect size stays
        // "200".
        QVERIFY(f.pick(f.dialog->combobox_rows(), QString("1000")));
        QVERIFY(f.dialog->reload_list().isEmpty());
        QCOMPARE(f.panel.csv_encode_map().value("semi.csv").detect_type_size, QString("200"));

        QSignalSpy done(f.dialog, &CSVPreview::preview_done);
        f.dialog->btn_ok()->click();
        QTest::qWait(200);
        QCOMPARE(done.count(), 0);
        // A fresh opening without changes sends nothing either.
        f.panel.open_csv_preview();
        QVERIFY(!f.dialog->btn_ok()->isEnabled());
        QVERIFY(f.dialog->reload_list().isEmpty());
        // Calling on_ok directly with an empty list must also emit nothing.
        f.dialog->on_ok();
        QTest::qWait(200);
        QCOMPARE(done.count(), 0);
    }

    void a_file_that_fails_to_preview_keeps_its_record() {
        Fixture f;
        const CsvEncodeRecord before = f.panel.csv_encode_map().value("wide.csv");
        // wide.csv makes the preview read fail. Exactly one error dialog, naming the file, must
        // appear, with an empty preview and no reload queued.
        QVERIFY(f.choose("wide.csv"));
        QCOMPARE(f.criticals.size(), 1);
        QCOMPARE(f.criticals.at(0).first, QString("Error"));
        QVERIFY2(f.criticals.at(0).second.contains("wide.csv"), qPrintable(f.criticals.at(0).second));
        QCOMPARE(f.dialog->message_label()->text(), QString("Error loading wide.csv..."));
        QCOMPARE(f.dialog->preview_model()->rowCount(), 0);
        QVERIFY(f.dialog->reload_list().isEmpty());
        // The stored encoding and delimiter stay as they were before the failed preview.
        QCOMPARE(f.dialog->records().value("wide.csv").encoding, before.encoding);
        QCOMPARE(f.dialog->records().value("wide.csv").delimiter, before.delimiter);
    }

    void a_failed_reload_keeps_the_loaded_sheet_and_says_so() {
        Fixture f;
        QVERIFY(f.choose("semi.csv"));
        QVERIFY(f.pick(f.dialog->combobox_delimiter(), QString(";")));
        // Removing the file after the preview makes the following reload fail.
        QVERIFY(QFile::remove(f.dir.filePath("semi.csv")));

        QSignalSpy status(&f.panel, &SourcesPanel::status_message);
        QSignalSpy errors(&f.panel, &SourcesPanel::general_error);
        QSignalSpy done(f.dialog, &CSVPreview::preview_done);
        f.dialog->btn_ok()->click();
        QVERIFY(done.wait(10000));
        const Frame* sheet = f.loaded("semi.csv");
        // The previous one-column, four-row sheet is still in place, and the delimiter record
        // stays ",". One general_error names the file.
        QCOMPARE(sheet->cols(), std::size_t(1));
        QCOMPARE(sheet->rows(), std::size_t(4));
        QCOMPARE(f.panel.csv_encode_map().value("semi.csv").delimiter, QString(","));
        QCOMPARE(errors.count(), 1);
        QVERIFY2(errors.at(0).at(0).toString().contains("semi.csv"), qPrintable(errors.at(0).at(0).toString()));
        QCOMPARE(status.last().at(0).toString(), QString("Reloading failed: semi.csv"));
    }
};

// Runs every private slot of CsvPreviewTest as one test program with its own application object.
QTEST_MAIN(CsvPreviewTest)
#include "csv_preview_test.moc"
