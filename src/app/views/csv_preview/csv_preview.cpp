/*
 * A modal dialog for re-reading CSV sources with other settings. It lists the files whose records
 * are marked good and previews the chosen one on a WorkerCSVLoader thread, one read at a time. It
 * keeps three pieces of state. received_ holds the records as given by set_data. records_ holds
 * the settings that last read each file successfully. reload_list_ holds the files whose encoding
 * or separator now differs from received_. On OK, those files are re-read by a
 * WorkerCSVBatchLoader, and the merged records go out with preview_done. set_data must be called
 * before the dialog is used, since it fills the list and the selectors.
 */
#include "views/csv_preview/csv_preview.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "dodedir/io/text_encodings.h"
#include "dodedir/theme/factories.h"
#include "dodedir/theme/tokens.h"
#include "vertical/source_lists.h"
#include "views/csv_preview/csv_separators.h"
#include "views/csv_preview/preview_model.h"
#include "views/csv_preview/worker_csv_loader.h"

namespace dodedir::app {

using namespace theme::tokens;

namespace {

// Translations for this dialog are looked up under the "CSV Preview" context.
QString tr_csv(const char* text) { return QCoreApplication::translate("CSV Preview", text); }

// These texts are parsed with toInt when a row count is chosen, so they must stay numeric.
const QStringList& row_options() {
    static const QStringList options{QStringLiteral("200"), QStringLiteral("1000")};
    return options;
}

}  // namespace

CSVPreview::CSVPreview(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CSVPreview"));
    setWindowModality(Qt::ApplicationModal);
    resize(800, 600);
    // The error box is reached through this callable, and on_preview_failed calls it only when it
    // is set.
    critical_ = [](QWidget* parent_widget, const QString& title, const QString& text) {
        QMessageBox::critical(parent_widget, title, text);
    };
    // refresh_language sets text on the widgets build() creates, so build() must run first.
    build();
    refresh_language();
}

CSVPreview::~CSVPreview() {
    // Reads still running finish before their signals' receiver goes.
    if (loader_) loader_->wait();
    // The QPointers go null once a finished loader has deleted itself, so only loaders that still
    // exist are waited on.
    for (const QPointer<QThread>& t : std::as_const(batch_loaders_))
        if (t) t->wait();
}

// loader_ goes null when the preview thread deletes itself after finishing, and that is the only
// thing that clears it.
bool CSVPreview::is_reading() const { return !loader_.isNull(); }

// The library encodings plus utf_8_sig, sorted and deduplicated, so utf_8_sig appears once even if
// the library already lists it.
QStringList CSVPreview::encoding_options() {
    QStringList out;
    for (const std::string& name : io::csv_encodings()) out.append(QString::fromStdString(name));
    out.append(QStringLiteral("utf_8_sig"));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void CSVPreview::build() {
    title_files_ = theme::create_heading_label({}, this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("lineedit_csv_search"));
    search_->setClearButtonEnabled(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("listwidget_csv_files"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setIconSize(QSize(16, 16));

    title_preview_ = theme::create_heading_label({}, this);
    combobox_encoding_ = new QComboBox(this);
    combobox_encoding_->setObjectName(QStringLiteral("combobox_encoding"));
    combobox_delimiter_ = new QComboBox(this);
    combobox_delimiter_->setObjectName(QStringLiteral("combobox_delimiter"));
    combobox_rows_ = new QComboBox(this);
    combobox_rows_->setObjectName(QStringLiteral("combobox_rows"));
    combobox_encoding_->setMinimumWidth(160);
    model_ = new PreviewModel(this);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("tableview_csv_preview"));
    view_->setModel(model_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->horizontalHeader()->setDefaultSectionSize(120);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("label_csv_message"));
    btn_ok_ = theme::create_primary_button({}, {}, this);
    btn_cancel_ = theme::create_secondary_button({}, {}, this);

    auto* left = new QWidget(this);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, SPACING_SM, 0);
    left_layout->setSpacing(SPACING_SM);
    left_layout->addWidget(title_files_);
    left_layout->addWidget(search_);
    left_layout->addWidget(list_, 1);

    auto* selectors = new QHBoxLayout;
    selectors->setSpacing(SPACING_SM);
    selectors->addWidget(combobox_encoding_, 2);
    selectors->addWidget(combobox_delimiter_, 1);
    selectors->addWidget(combobox_rows_, 1);
    auto* right = new QWidget(this);
    auto* right_layout = new QVBoxLayout(right);
    right_layout->setContentsMargins(SPACING_SM, 0, 0, 0);
    right_layout->setSpacing(SPACING_SM);
    right_layout->addWidget(title_preview_);
    right_layout->addLayout(selectors);
    right_layout->addWidget(view_, 1);

    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(left);
    splitter_->addWidget(right);
    // At this point width() is the 800 set in the constructor, so the split starts at 240 and 560.
    splitter_->setSizes({width() * 3 / 10, width() * 7 / 10});

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(message_, 1);
    bottom->addWidget(btn_cancel_);
    bottom->addWidget(btn_ok_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SPACING_LG, SPACING_LG, SPACING_LG, SPACING_LG);
    layout->setSpacing(SPACING_MD);
    layout->addWidget(splitter_, 1);
    layout->addLayout(bottom);

    connect(list_, &QListWidget::itemSelectionChanged, this, &CSVPreview::on_file_chosen);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { filter_items(list_, text); });
    // All three selectors share one slot, which uses sender() to tell which one changed.
    for (QComboBox* box : {combobox_encoding_, combobox_delimiter_, combobox_rows_})
        connect(box, &QComboBox::currentIndexChanged, this, &CSVPreview::on_selector_changed);
    connect(btn_ok_, &QPushButton::clicked, this, &CSVPreview::on_ok);
    connect(btn_cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Safe to call again after the language changes. It retitles the widgets and rebuilds the
// delimiter items in the new language.
void CSVPreview::refresh_language() {
    setWindowTitle(tr_csv("CSV Preview"));
    title_files_->setText(tr_csv("Select CSV File"));
    title_preview_->setText(tr_csv("Preview CSV File"));
    search_->setPlaceholderText(tr_csv("Search"));
    combobox_encoding_->setPlaceholderText(tr_csv("Encoding"));
    combobox_delimiter_->setPlaceholderText(tr_csv("Delimiter"));
    combobox_rows_->setPlaceholderText(tr_csv("First N rows"));
    btn_ok_->setText(tr_csv("OK"));
    btn_cancel_->setText(tr_csv("Cancel"));
    // The separator names in the new language, the choice kept.
    const QSignalBlocker block(combobox_delimiter_);
    const int chosen = combobox_delimiter_->currentIndex();
    combobox_delimiter_->clear();
    for (const CsvSeparator& s : csv_separators())
        combobox_delimiter_->addItem(tr_csv(s.name), separator_key(s.separator));
    combobox_delimiter_->setCurrentIndex(chosen);
}

// Both records_ and received_ start as the given map. received_ is the baseline for change
// detection and the fallback for files that fail to re-read.
void CSVPreview::set_data(const CsvEncodeMap& records) {
    records_ = records;
    received_ = records;
    reload_list_.clear();
    {
        const QSignalBlocker block(list_);
        list_->clear();
        for (auto it = records_.cbegin(); it != records_.cend(); ++it) {
            // Files whose record is not good are left out of the list, though their records are
            // kept.
            if (!it.value().file_good) continue;
            auto* item = new QListWidgetItem(box_icon(false), it.key(), list_);
            item->setData(Qt::UserRole, it.key());
        }
        // The current search text is applied again to the new items.
        filter_items(list_, search_->text());
    }
    model_->set_frame(nullptr);
    message_->clear();
    {
        // The boxes are filled with signals blocked and no item chosen, so only the placeholders
        // show and no preview starts.
        const QSignalBlocker b1(combobox_encoding_), b2(combobox_rows_);
        combobox_encoding_->clear();
        combobox_encoding_->addItems(encoding_options());
        combobox_encoding_->setCurrentIndex(-1);
        combobox_rows_->clear();
        combobox_rows_->addItems(row_options());
        combobox_rows_->setCurrentIndex(-1);
    }
    // refresh_language restores the delimiter's previous index, so the blocked reset below clears
    // it again afterwards.
    refresh_language();
    {
        const QSignalBlocker block(combobox_delimiter_);
        combobox_delimiter_->setCurrentIndex(-1);
    }
    set_selectors_enabled(false);
    btn_ok_->setEnabled(false);
}

QString CSVPreview::chosen_file() const {
    const auto items = list_->selectedItems();
    // The list is single-selection, so there is at most one item, and its text is the record key.
    return items.isEmpty() ? QString() : items.first()->text();
}

void CSVPreview::set_selectors_enabled(bool enabled) {
    for (QComboBox* box : {combobox_encoding_, combobox_delimiter_, combobox_rows_}) box->setEnabled(enabled);
}

// findText and findData return -1 for a value not in the box, which shows the placeholder. The
// blockers keep these changes from starting a preview.
void CSVPreview::show_record_settings(const CsvEncodeRecord& record) {
    const QSignalBlocker b1(combobox_encoding_), b2(combobox_delimiter_), b3(combobox_rows_);
    combobox_encoding_->setCurrentIndex(combobox_encoding_->findText(record.encoding));
    combobox_delimiter_->setCurrentIndex(combobox_delimiter_->findData(separator_key(separator_of(record.delimiter))));
    combobox_rows_->setCurrentIndex(combobox_rows_->findText(record.detect_type_size));
}

void CSVPreview::on_file_chosen() {
    update_box_icons(list_);
    const QString file = chosen_file();
    if (file.isEmpty()) {
        const QSignalBlocker b1(combobox_encoding_), b2(combobox_delimiter_), b3(combobox_rows_);
        for (QComboBox* box : {combobox_encoding_, combobox_delimiter_, combobox_rows_}) box->setCurrentIndex(-1);
        set_selectors_enabled(false);
        btn_ok_->setEnabled(false);
        model_->set_frame(nullptr);
        return;
    }
    set_selectors_enabled(true);
    btn_ok_->setEnabled(true);
    // The chosen file comes from the list, which holds only keys of records_, so operator[] finds
    // an existing record.
    const CsvEncodeRecord& record = records_[file];
    show_record_settings(record);
    // A detect_type_size that is not a number gives 0, and preview() then does nothing.
    preview(file, record.encoding, separator_of(record.delimiter), record.detect_type_size.toInt());
}

// Starts from the record's settings and replaces only the value of the box that sent the signal.
// For example, choosing ';' in the delimiter box previews with the record's encoding and row count
// plus ';'. A box reset to -1 starts no preview.
void CSVPreview::on_selector_changed() {
    const QString file = chosen_file();
    if (file.isEmpty()) return;
    const CsvEncodeRecord& record = records_[file];
    QString encoding = record.encoding;
    char separator = separator_of(record.delimiter);
    int rows = record.detect_type_size.toInt();
    QObject* changed = sender();
    if (changed == combobox_encoding_ && combobox_encoding_->currentIndex() >= 0)
        encoding = combobox_encoding_->currentText();
    else if (changed == combobox_delimiter_ && combobox_delimiter_->currentIndex() >= 0)
        separator = separator_of(combobox_delimiter_->currentData().toString());
    else if (changed == combobox_rows_ && combobox_rows_->currentIndex() >= 0)
        rows = combobox_rows_->currentText().toInt();
    else
        return;
    preview(file, encoding, separator, rows);
}

void CSVPreview::preview(const QString& file, const QString& encoding, char separator, int rows) {
    // Only one read runs at a time, and a row count of 0 or less is ignored. Disabling the dialog
    // below also keeps the selectors from being changed during the read.
    if (loader_ || rows <= 0) return;
    setEnabled(false);
    message_->setText(tr_csv("Loading {0}...").replace(QStringLiteral("{0}"), file));
    auto* loader = new WorkerCSVLoader(records_[file].full_path, file, encoding, separator, rows, this);
    // The lambda captures the settings used for this read, so the result is stored with exactly
    // those settings.
    connect(loader, &WorkerCSVLoader::load_finished, this,
            [this, file, encoding, separator, rows](const FramePtr& frame, const QString&) {
                on_preview_loaded(frame, file, encoding, separator, rows);
            });
    connect(loader, &WorkerCSVLoader::load_error, this,
            [this, file](const QString& error, const QString&) { on_preview_failed(error, file); });
    // The thread deletes itself when it finishes, which also clears loader_ and lets the next
    // preview start.
    connect(loader, &QThread::finished, loader, &QObject::deleteLater);
    loader_ = loader;
    loader->start();
}

void CSVPreview::on_preview_loaded(const FramePtr& frame, const QString& file, const QString& encoding,
                                   char separator, int rows) {
    model_->set_frame(frame);
    setEnabled(true);
    // The record changes only after a successful read, so it always holds the settings that last
    // read the file.
    CsvEncodeRecord& record = records_[file];
    record.encoding = encoding;
    record.delimiter = separator_key(separator);
    record.detect_type_size = QString::number(rows);
    record.file_good = true;
    message_->setText(tr_csv("Loaded {0} first {1} rows...")
                          .replace(QStringLiteral("{0}"), file)
                          .replace(QStringLiteral("{1}"), QString::number(rows)));
    // Only the encoding and separator are compared with received_; the row count alone never
    // queues a re-read. For example, if received_ has utf_8 and a preview uses gbk, the file is
    // added once. Previewing utf_8 again removes it.
    const CsvEncodeRecord& before = received_[file];
    const bool changed =
        record.encoding != before.encoding || separator != separator_of(before.delimiter, "main");
    if (changed && !reload_list_.contains(file)) reload_list_.append(file);
    if (!changed) reload_list_.removeAll(file);
}

void CSVPreview::on_preview_failed(const QString& error, const QString& file) {
    setEnabled(true);
    message_->setText(tr_csv("Error loading {0}...").replace(QStringLiteral("{0}"), file));
    model_->set_frame(nullptr);
    // The selectors go back to the record, which keeps the settings that last read the file.
    show_record_settings(records_[file]);
    // The message box is shown last, after the dialog is re-enabled and the selectors are
    // restored.
    if (critical_) critical_(this, tr_csv("Error"), error);
}

void CSVPreview::on_ok() {
    close();
    // With nothing to re-read, the dialog closes and preview_done is not emitted at all.
    if (reload_list_.isEmpty()) return;
    // Snapshots are taken so that the batch result is merged with the state at OK time, even if
    // set_data replaces the members later.
    const CsvEncodeMap records = records_;
    const QStringList reload_list = reload_list_;
    const CsvEncodeMap received = received_;
    auto* loader = new WorkerCSVBatchLoader(records, reload_list, this);
    connect(loader, &WorkerCSVBatchLoader::load_finished, this, [this, records, received, reload_list](const CsvReloadBatchPtr& batch) {
        on_batch_loaded(batch, records, received, reload_list);
    });
    connect(loader, &QThread::finished, loader, &QObject::deleteLater);
    // Kept so the destructor can wait for a batch that is still running.
    batch_loaders_.append(QPointer<QThread>(loader));
    loader->start();
}

void CSVPreview::on_batch_loaded(const CsvReloadBatchPtr& batch, const CsvEncodeMap& records,
                                 const CsvEncodeMap& received, const QStringList& reload_list) {
    // A file that could not be read again keeps the sheet loaded before, and
    // with it the record that read that sheet.
    CsvEncodeMap out = records;
    // Each failed file gets its received_ record back, or a default record when received_ lacks
    // the key.
    for (auto it = batch->failures.cbegin(); it != batch->failures.cend(); ++it) out[it.key()] = received.value(it.key());
    emit preview_done(out, reload_list, batch);
}

}  // namespace dodedir::app
