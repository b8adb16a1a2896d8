#pragma once
// The header layout panel, the middle and lower rows of the vertical page:
// a sample sheet with its header rows and the common word (checked as they
// are set), the rendered column lists with their checks, header levels and
// column settings files, and the output row that combines, saves and opens
// the result.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <array>
#include <memory>
#include <optional>

#include "services/signal_types.h"
#include "vertical/keyword_check.h"
#include "vertical/panel_dialogs.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;
class QThreadPool;
class QTimer;

namespace dodedir::theme {
class ReverseSpinBox;
}

namespace dodedir::app {

class HeaderModel;
class MappingTool;
class SourcesPanel;

// What the mapping tool is handed after a render, an import or AI mapping;
// kept until the tool is next shown.
struct MappingToolData {
    DatasetAllPtr dataset_all;
    FramePtr df_origin, df_mask, df_mask_toggle;
    QString com_word;
    int key_upper_limit = 0, key_lower_limit = 0;
    int total_level = 1;
};

class HeaderLayoutPanel : public QObject {
    Q_OBJECT
public:
    // Fills the three sections (header layout, columns, output) of the page.
    // Tasks run on `pool`; the loaded data and selections come from `sources`.
    HeaderLayoutPanel(QThreadPool* pool, SourcesPanel* sources, QFrame* header_frame, QFrame* columns_frame,
                      QFrame* output_frame, QObject* parent = nullptr);
    ~HeaderLayoutPanel() override;

    // The signed-in user record, for the usage statistics.
    void set_user(const QVariantMap& user) { user_ = user; }
    // Replaces the message boxes and file dialogs (tests answer in place of the user).
    void set_dialogs(std::unique_ptr<PanelDialogs> dialogs);

    // ---- state
    int head_start() const { return head_start_; }
    int head_end() const { return head_end_; }
    const QString& com_word() const { return com_word_; }
    int com_word_anchor_row() const { return com_word_anchor_row_; }
    KeywordState keyword_state() const { return keyword_state_; }
    // U and L of the render.
    int key_upper_limit() const { return com_word_anchor_row_ - head_start_; }
    int key_lower_limit() const { return head_end_ - com_word_anchor_row_; }
    bool render_switch() const { return render_switch_; }
    const FramePtr& df_origin() const { return df_origin_; }
    const FramePtr& df_mask() const { return df_mask_; }
    const FramePtr& df_mask_toggle() const { return df_mask_toggle_; }
    const FramePtr& df_mask_temp() const { return df_mask_temp_; }
    const DatasetNewPtr& dataset_new() const { return dataset_new_; }
    const HeadMap& shared_head() const { return shared_head_; }
    const HeadMap& other_head() const { return other_head_; }
    int total_level() const { return total_level_; }
    int list_widget_level() const { return list_widget_level_; }
    const std::array<int, 3>& summary() const { return summary_; }
    const SheetPairs& sheets_missing_keyword() const { return sheets_missing_keyword_; }
    const std::optional<MappingToolData>& pending_mapping_data() const { return pending_mapping_; }
    const QString& result_path() const { return result_path_; }
    HeaderModel* header_model() const { return header_model_; }
    MappingTool* mapping_tool() const { return mapping_tool_; }
    bool mapping_tool_uncommitted() const { return mapping_tool_uncommitted_; }
    // Whether the check timer is waiting to run.
    bool check_pending() const;

    // ---- widgets
    theme::ReverseSpinBox* spinbox_header_start() const { return spinbox_header_start_; }
    theme::ReverseSpinBox* spinbox_header_end() const { return spinbox_header_end_; }
    QLineEdit* lineedit_common_word() const { return lineedit_common_word_; }
    QLabel* label_common_word_info() const { return label_common_word_info_; }
    QTableView* tableview_header() const { return tableview_header_; }
    QComboBox* combobox_file_selection() const { return combobox_file_selection_; }
    QComboBox* combobox_sheet_selection() const { return combobox_sheet_selection_; }
    QPushButton* btn_render() const { return btn_render_; }
    QLabel* label_render_summary() const { return label_render_summary_; }
    QProgressBar* progbar_render() const { return progbar_render_; }
    QLineEdit* lineedit_shared_columns() const { return lineedit_shared_columns_; }
    QListWidget* listwidget_shared_columns() const { return listwidget_shared_columns_; }
    QLineEdit* lineedit_other_columns() const { return lineedit_other_columns_; }
    QListWidget* listwidget_other_columns() const { return listwidget_other_columns_; }
    QPushButton* btn_mapping_tool() const { return btn_mapping_tool_; }
    QPushButton* btn_chatgpt() const { return btn_chatgpt_; }
    QLabel* label_miss() const { return label_miss_; }
    QComboBox* combobox_miss() const { return combobox_miss_; }
    QPushButton* btn_append() const { return btn_append_; }
    QPushButton* btn_open_result_file() const { return btn_open_result_file_; }
    QProgressBar* progbar_append() const { return progbar_append_; }
    QLabel* label_output() const { return label_output_; }
    QPushButton* btn_reset() const { return btn_reset_; }

    // ---- actions (buttons and menu entries call these)
    // The keyword check on the sample, at once.
    void run_keyword_check();
    // The sample context menu's entries for a cell of the sample.
    QStringList sample_menu_entries(int row, int column) const;
    void set_header_start_from(int row);
    void set_header_end_from(int row);
    void set_common_word_from(int row, int column);
    void add_common_word_from(int row, int column);
    void on_render();
    void switch_level(int level);
    void export_settings();
    void import_settings();
    void on_append();
    // The save dialog after a combine of `rows` by `columns`, proposing the
    // default name for the combine's end time; none when cancelled.
    std::optional<FileChoice> ask_output_file(std::size_t rows, std::size_t columns, const QDateTime& end);
    void open_result_file();
    void open_mapping_tool();
    void open_ai_mapping();

public slots:
    // From the sources panel: the sheet selection changed.
    void on_sheet_selection_changed();
    // From the sources panel: header rows and common word go back to the start.
    void on_header_settings_reset();
    // The render area goes back to empty (does nothing unless a render finished).
    void reset_render_area();
    // The application reset: everything back to the start.
    void reset_state();
    void refresh_theme();
    void refresh_language();

    // The tasks' reports.
    void on_render_process(const QString& file, int number, int total);
    void on_render_finish(const dodedir::app::FramePtr& df_origin, const QList<int>& counters,
                          const dodedir::app::SheetPairs& sheets_missing_keyword, dodedir::app::Duration elapsed,
                          const dodedir::app::DatasetNewPtr& dataset_new, const dodedir::app::FramePtr& df_mask,
                          const dodedir::app::HeadMap& shared_head, const dodedir::app::HeadMap& other_head,
                          int total_level, const dodedir::app::TrimmedSheetsPtr& trimmed_sheets);
    void on_render_fail(const QString& error);
    void on_append_process(const QString& file, int number, int total);
    void on_append_finish(const dodedir::app::FramePtr& output, const QDateTime& start, const QDateTime& end);
    void on_append_fail(const QString& error);
    void on_save_finish(const QString& file_name, const QDateTime& start, const QDateTime& end);
    void on_save_fail(const QString& error);

signals:
    // The vertical page is to be disabled (true) or enabled again.
    void busy_changed(bool busy);
    void status_message(const QString& text);
    void general_error(const QString& error);
    // The page is to scroll to its bottom.
    void scroll_to_bottom_requested();
    // "Reset" asks for the application reset.
    void reset_requested();

private:
    void build_header_row(QFrame* frame);
    void build_columns_row(QFrame* frame);
    void build_output_row(QFrame* frame);
    void connect_signals();
    QWidget* dialog_parent() const;

    // Header rows, common word and the sample.
    void on_header_start_changed(int value);
    void on_header_end_changed(int value);
    void on_common_word_edited(const QString& text);
    void on_sample_file_chosen(int index);
    void on_sample_sheet_chosen(int index);
    void show_sample_menu(const QPoint& pos);
    void show_keyword_message(KeywordState state);
    void scroll_sample_to(int row);

    // Columns.
    void fill_list(QListWidget* list, const HeadMap& map, QLineEdit* search);
    void on_list_selection_changed(QListWidget* list);
    void show_list_menu(QListWidget* list, const QPoint& pos);
    void rebuild_lists();
    void set_mapping_buttons_enabled(bool enabled);
    void hand_mapping_tool_data();
    // The mapping tool, made once with the panel, and what it reports.
    void build_mapping_tool(QWidget* parent);
    void apply_pending_mapping_data();
    void on_mapping_tool_submitted(const FramePtr& mask, const FramePtr& table_switch);
    void on_mapping_tool_closed(const FramePtr& mask, const FramePtr& table_switch);
    void drop_render_data();
    void show_summary();
    void clear_missing_keyword();
    void on_missing_keyword_chosen(int index);
    void show_raw_sheet(const QString& file, const QString& sheet);
    QString parent_of_root() const;

    QThreadPool* pool_;
    SourcesPanel* sources_;
    QVariantMap user_;
    std::unique_ptr<PanelDialogs> dialogs_;

    // Header layout state.
    int head_start_ = 0, head_end_ = 2;
    QString com_word_;
    int com_word_anchor_row_ = 0;
    KeywordState keyword_state_ = KeywordState::None;

    // Render results.
    FramePtr df_origin_, df_mask_, df_mask_toggle_, df_mask_temp_;
    DatasetNewPtr dataset_new_;
    HeadMap shared_head_, other_head_, shared_head_origin_, other_head_origin_;
    int total_level_ = 1;
    int list_widget_level_ = 1;
    std::array<int, 3> summary_{};
    SheetPairs sheets_missing_keyword_;
    bool render_switch_ = false;
    bool mapping_tool_uncommitted_ = false;
    std::optional<MappingToolData> pending_mapping_;
    QString result_path_;
    // The combine's start and end, for the usage record.
    QDateTime append_start_, append_end_;

    QTimer* check_timer_ = nullptr;
    HeaderModel* header_model_ = nullptr;
    MappingTool* mapping_tool_ = nullptr;

    // Header layout row.
    QLabel* title_header_ = nullptr;
    QLabel* label_start_row_ = nullptr;
    QLabel* label_end_row_ = nullptr;
    QLabel* label_sample_ = nullptr;
    theme::ReverseSpinBox* spinbox_header_start_ = nullptr;
    theme::ReverseSpinBox* spinbox_header_end_ = nullptr;
    QLineEdit* lineedit_common_word_ = nullptr;
    QLabel* label_common_word_info_ = nullptr;
    QTableView* tableview_header_ = nullptr;
    QComboBox* combobox_file_selection_ = nullptr;
    QComboBox* combobox_sheet_selection_ = nullptr;

    // Columns row.
    QPushButton* btn_render_ = nullptr;
    QLabel* label_render_summary_ = nullptr;
    QProgressBar* progbar_render_ = nullptr;
    QLabel* title_shared_ = nullptr;
    QLabel* title_other_ = nullptr;
    QLineEdit* lineedit_shared_columns_ = nullptr;
    QListWidget* listwidget_shared_columns_ = nullptr;
    QLineEdit* lineedit_other_columns_ = nullptr;
    QListWidget* listwidget_other_columns_ = nullptr;
    QPushButton* btn_mapping_tool_ = nullptr;
    QPushButton* btn_chatgpt_ = nullptr;
    QLabel* label_miss_ = nullptr;
    QComboBox* combobox_miss_ = nullptr;

    // Output row.
    QLabel* title_output_ = nullptr;
    QPushButton* btn_append_ = nullptr;
    QPushButton* btn_open_result_file_ = nullptr;
    QProgressBar* progbar_append_ = nullptr;
    QLabel* label_output_ = nullptr;
    QPushButton* btn_reset_ = nullptr;
};

}  // namespace dodedir::app
