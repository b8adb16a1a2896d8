#pragma once
// The sources panel, first row of the vertical page: import a folder or
// files, watch them load, pick the files and sheets that take part, and
// dissociate single files from a sheet. It owns the loaded data that every
// later step of the vertical merge uses.
#include <QFrame>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>

#include "services/signal_types.h"
#include "vertical/csv_encode_record.h"
#include "views/deselect_file_window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QThreadPool;
class QTimer;

namespace dodedir::app {

class CSVPreview;

class SourcesPanel : public QFrame {
    Q_OBJECT
public:
    // Loads run on `pool` (the main window's).
    explicit SourcesPanel(QThreadPool* pool, QWidget* parent = nullptr);
    ~SourcesPanel() override;

    // The panel state.
    const QString& root_file_folder() const { return root_file_folder_; }
    const DatasetAllPtr& dataset_all() const { return dataset_all_; }
    const CsvEncodeMap& csv_encode_map() const { return csv_encode_map_; }
    const QStringList& filenames_selected() const { return filenames_selected_; }
    const QStringList& sheetnames_selected() const { return sheetnames_selected_; }
    const QMap<QString, QStringList>& sheets_exl_files() const { return sheets_exl_files_; }
    bool is_loading() const { return loading_; }

    // The widgets, by their object names' roles.
    QPushButton* btn_open_file() const { return btn_open_file_; }
    QLabel* label_file() const { return label_file_; }
    QProgressBar* progbar_file() const { return progbar_file_; }
    QLineEdit* lineedit_file() const { return lineedit_file_; }
    QListWidget* listwidget_file() const { return listwidget_file_; }
    QLineEdit* lineedit_sheet() const { return lineedit_sheet_; }
    QListWidget* listwidget_sheet() const { return listwidget_sheet_; }

    // The import entries without their dialogs: start a load of the folder
    // (or of the files) unless it is empty, then ask for the application reset.
    void import_folder(const QString& folder);
    void import_files(const QStringList& files);

    // The context menus' entries.
    void copy_item(QListWidget* list, int row);
    void open_deselect_files(const QString& sheet);
    DeselectFileWindow* deselect_file_window() const { return deselect_window_; }

    // The CSV preview's result: the edited records and the reloaded sheets
    // (by relative path) take the place of the loaded ones. A file that could
    // not be read again keeps its sheet; its failure is reported.
    void on_csv_preview_done(const CsvEncodeMap& records, const std::map<QString, Frame>& reloaded,
                             const QMap<QString, QString>& failures = {});
    // "CSV Preview": the dialog opens with the CSV records.
    void open_csv_preview();
    CSVPreview* csv_preview() const { return csv_preview_; }

    // The sheets a render trimmed take the place of the loaded ones.
    void adopt_trimmed_sheets(const TrimmedSheetsPtr& sheets);

public slots:
    // Clears the panel's part of the application reset. A load under way keeps
    // running and fills the emptied page.
    void reset_state();
    void refresh_theme();
    void refresh_language();

    // The loader's reports.
    void on_load_process(const QString& file, bool file_good, int current, int total, const QString& encoding,
                         const QString& root);
    void on_load_finish(const QDateTime& start, const QDateTime& end, const dodedir::app::DatasetAllPtr& dataset_all,
                        int unreadable, int current, int total, const QString& root);
    void on_load_fail(const QString& error);
    void on_sheet_exl_files(const QString& sheet, const QStringList& unselected, const QStringList& selected);

signals:
    // The vertical page is to be disabled (true) or enabled again.
    void busy_changed(bool busy);
    // The import entries ask for the application reset.
    void reset_requested();
    void status_message(const QString& text);
    void general_error(const QString& error);
    void file_selection_changed();
    // The render area is to be reset and the sample selectors refilled.
    void sheet_selection_changed();
    // No sheet is selected any more: header rows and common word go back.
    void header_settings_reset();
    void csv_preview_requested();

private:
    void build();
    void start_load(const QString& folder, const QStringList& files);
    void on_open_folder();
    void on_open_files();
    void on_file_selection_changed();
    void on_sheet_selection_changed();
    void update_sheet_item(int row);
    // Lists the files reported since the last flush, in one step.
    void flush_reported_files();
    void show_context_menu(QListWidget* list, const QPoint& pos);
    // The files that have the sheet and are selected, in loading order.
    QStringList files_with_sheet(const QString& sheet) const;

    QThreadPool* pool_;

    QString root_file_folder_;
    DatasetAllPtr dataset_all_;
    CsvEncodeMap csv_encode_map_;
    QStringList filenames_selected_;
    QStringList sheetnames_selected_;
    QMap<QString, QStringList> sheets_exl_files_;

    // Each load has a number; the reports of any but the latest are dropped.
    int load_generation_ = 0;
    std::shared_ptr<std::atomic<bool>> load_cancel_;
    bool loading_ = false;

    // Files reported by the load and not yet listed. A large folder reports
    // files faster than a list can take them one by one; they are listed in
    // batches so the window keeps painting.
    struct ReportedFile {
        QString file;
        bool file_good = false;
    };
    QList<ReportedFile> reported_;
    int reported_current_ = 0;
    int reported_total_ = 0;
    QTimer* flush_timer_ = nullptr;

    QPushButton* btn_open_file_ = nullptr;
    QMenu* import_menu_ = nullptr;
    QAction* action_open_folder_ = nullptr;
    QAction* action_open_files_ = nullptr;
    QLabel* label_file_ = nullptr;
    QProgressBar* progbar_file_ = nullptr;
    QLabel* title_files_ = nullptr;
    QLabel* title_sheets_ = nullptr;
    QLineEdit* lineedit_file_ = nullptr;
    QListWidget* listwidget_file_ = nullptr;
    QLineEdit* lineedit_sheet_ = nullptr;
    QListWidget* listwidget_sheet_ = nullptr;
    QPointer<DeselectFileWindow> deselect_window_;
    CSVPreview* csv_preview_ = nullptr;
};

}  // namespace dodedir::app
