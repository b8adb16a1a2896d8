#pragma once
// The CSV preview: each CSV file looked at under another encoding, separator
// or row count; after OK the files whose encoding or separator changed are
// read again in full and handed back.
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "services/signal_types.h"
#include "vertical/csv_encode_record.h"
#include "views/csv_preview/worker_csv_batch_loader.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableView;

namespace dodedir::app {

class PreviewModel;
class WorkerCSVLoader;

class CSVPreview : public QDialog {
    Q_OBJECT
public:
    explicit CSVPreview(QWidget* parent = nullptr);
    ~CSVPreview() override;

    // Prepares one opening with the CSV records; the owner then shows the dialog.
    void set_data(const CsvEncodeMap& records);

    const CsvEncodeMap& records() const { return records_; }
    const QStringList& reload_list() const { return reload_list_; }
    // Whether a preview read is running.
    bool is_reading() const;

    // Critical messages go through this (a test answers in place of the user).
    using CriticalFn = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    void set_critical_handler(CriticalFn critical) { critical_ = std::move(critical); }

    QListWidget* file_list() const { return list_; }
    QLineEdit* search_box() const { return search_; }
    QComboBox* combobox_encoding() const { return combobox_encoding_; }
    QComboBox* combobox_delimiter() const { return combobox_delimiter_; }
    QComboBox* combobox_rows() const { return combobox_rows_; }
    QTableView* table_view() const { return view_; }
    PreviewModel* preview_model() const { return model_; }
    QLabel* message_label() const { return message_; }
    QPushButton* btn_ok() const { return btn_ok_; }
    QPushButton* btn_cancel() const { return btn_cancel_; }

    // The encodings offered: the registry's names and "utf_8_sig", ascending.
    static QStringList encoding_options();

public slots:
    void refresh_language();
    void on_ok();

signals:
    // After OK, when files were read again: the records, the reload list and
    // the reloaded tables (with the files that failed and why).
    void preview_done(const dodedir::app::CsvEncodeMap& records, const QStringList& reload_list,
                      const dodedir::app::CsvReloadBatchPtr& batch);

private:
    void build();
    void on_file_chosen();
    void on_selector_changed();
    void preview(const QString& file, const QString& encoding, char separator, int rows);
    void on_preview_loaded(const FramePtr& frame, const QString& file, const QString& encoding, char separator,
                           int rows);
    void on_preview_failed(const QString& error, const QString& file);
    void show_record_settings(const CsvEncodeRecord& record);
    void set_selectors_enabled(bool enabled);
    QString chosen_file() const;
    void on_batch_loaded(const CsvReloadBatchPtr& batch, const CsvEncodeMap& records, const CsvEncodeMap& received,
                         const QStringList& reload_list);

    CsvEncodeMap records_;
    CsvEncodeMap received_;
    QStringList reload_list_;
    CriticalFn critical_;
    QPointer<WorkerCSVLoader> loader_;
    QList<QPointer<QThread>> batch_loaders_;

    QSplitter* splitter_ = nullptr;
    QLabel* title_files_ = nullptr;
    QLabel* title_preview_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListWidget* list_ = nullptr;
    QComboBox* combobox_encoding_ = nullptr;
    QComboBox* combobox_delimiter_ = nullptr;
    QComboBox* combobox_rows_ = nullptr;
    QTableView* view_ = nullptr;
    PreviewModel* model_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* btn_ok_ = nullptr;
    QPushButton* btn_cancel_ = nullptr;
};

}  // namespace dodedir::app
