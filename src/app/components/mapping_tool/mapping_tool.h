#pragma once
// The mapping tool: the column mask as a grid with one row per table (the
// Column Dataset) and named mapping columns beside it (the Mapping Area).
// Cells are pegged into mapping columns (also by drag and drop), unpegged,
// renamed, traced to their original header and raw sheet, and tables are
// switched on and off. Apply reports the composed mask and the table switch;
// every close reports them again, so the owner can mark uncommitted changes.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "components/mapping_tool/mapping_state.h"
#include "services/signal_types.h"

class QAction;
class QLabel;
class QMimeData;
class QPushButton;
class QTableView;
class QToolBar;

namespace dodedir::app {

class CornerLabel;
class MappingDragView;
class MappingDropView;
class MappingModel;
class OriginalColumnName;
class PegPage;
class RenameColumn;
class ToggleTablesWindow;
class ViewRawSheet;

class MappingTool : public QWidget {
    Q_OBJECT
public:
    explicit MappingTool(QWidget* parent = nullptr);
    ~MappingTool() override;

    // Replaces every working copy, empties the Mapping Area and shows the included tables.
    void set_data(const DatasetAllPtr& dataset_all, const FramePtr& df_origin, const Frame& df_mask,
                  const Frame& df_toggle_tables, const QString& key, int key_upper_limit, int key_lower_limit,
                  int level);

    const MappingState& state() const { return state_; }
    // What Apply and closing report.
    FramePtr composed_mask() const;
    FramePtr table_switch() const;

    // Message boxes go through this (a test answers in place of the user).
    using WarningFn = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    void set_warning_handler(WarningFn warn) { warn_ = std::move(warn); }

    // ---- widgets
    QTableView* tableview_left() const;
    QTableView* tableview_right() const;
    MappingModel* model_left() const { return model_left_; }
    MappingModel* model_right() const { return model_right_; }
    QAction* action(const char* object_name) const;
    QPushButton* btn_apply() const { return btn_apply_; }
    QPushButton* btn_return() const { return btn_return_; }
    QString corner_text() const;
    // The dialogs while they are open.
    PegPage* peg_page() const;
    RenameColumn* rename_page() const;
    OriginalColumnName* origin_window() const;
    ToggleTablesWindow* toggle_tables_window() const;
    ViewRawSheet* raw_sheet_window() const;

    // ---- what the toolbars, menus, shortcuts and drops do
    // Selections as cells of the state.
    std::vector<MappingCell> selected_left() const;
    std::vector<MappingCell> selected_right() const;
    void select_left(const std::vector<MappingCell>& cells);
    void select_right(const std::vector<MappingCell>& cells);

    void open_peg();
    void apply_peg(const QString& column);
    // `value`: the double-clicked text (else the first selected one); at the
    // pointer unless opened from the toolbar.
    void open_rename(const QString& value = {}, bool at_pointer = false);
    void apply_rename(const QString& name);
    void open_origin(bool at_pointer = false);
    void open_raw_sheet();
    void open_toggle_tables();
    void unpeg();
    void remove_columns();
    // Ctrl+D: every shown cell holding one of the selected texts.
    void expand_selection();
    void on_drop(const QMimeData* mime);
    void submit();

    // The entries of the context menus for the current selections (object names).
    QStringList left_menu_entries() const;
    QStringList right_menu_entries() const;

public slots:
    void refresh_language();
    void refresh_theme();

signals:
    void submitted(const dodedir::app::FramePtr& mask, const dodedir::app::FramePtr& table_switch);
    void cancelled(const dodedir::app::FramePtr& mask, const dodedir::app::FramePtr& table_switch);
    // The ChatGPT action: AI mapping is to start from the composed mask.
    void chatgpt_requested(const dodedir::app::FramePtr& mask);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void build_actions();
    void connect_signals();
    void refresh_views();
    void on_left_selection_changed();
    void on_right_selection_changed();
    void set_left_actions_enabled(bool enabled);
    void set_right_actions_enabled(bool enabled);
    void on_table_switch_changed(const QList<bool>& flags);
    void on_highlight(const QString& address);
    void show_left_menu(const QPoint& pos);
    void show_right_menu(const QPoint& pos);
    void warn(const QString& title, const QString& text);
    // The enabling rules.
    bool can_peg(const std::vector<MappingCell>& cells) const;
    bool can_rename(const std::vector<MappingCell>& cells) const;
    bool can_origin(const std::vector<MappingCell>& cells) const;
    bool can_raw(const std::vector<MappingCell>& cells) const;
    bool can_unpeg(const std::vector<MappingCell>& cells) const;
    QString first_left_text(const std::vector<MappingCell>& cells) const;

    MappingState state_;
    DatasetAllPtr dataset_all_;
    FramePtr df_origin_;
    QString key_;
    int key_upper_limit_ = 0, key_lower_limit_ = 0, level_ = 1;
    // The cells a peg dialog was opened for.
    std::vector<MappingCell> peg_cells_;
    WarningFn warn_;

    MappingModel* model_left_ = nullptr;
    MappingModel* model_right_ = nullptr;
    MappingDragView* view_left_ = nullptr;
    MappingDropView* view_right_ = nullptr;
    CornerLabel* corner_ = nullptr;
    QLabel* title_left_ = nullptr;
    QLabel* title_right_ = nullptr;
    QToolBar* toolbar_left_ = nullptr;
    QToolBar* toolbar_right_ = nullptr;
    QAction* toolbar_peg_ = nullptr;
    QAction* toolbar_rename_ = nullptr;
    QAction* toolbar_origin_ = nullptr;
    QAction* toolbar_raw_ = nullptr;
    QAction* toolbar_toggle_tables_ = nullptr;
    QAction* toolbar_chatgpt_mapping_ = nullptr;
    QAction* toolbar_unpeg_ = nullptr;
    QAction* toolbar_remove_column_ = nullptr;
    QAction* action_expand_ = nullptr;
    QPushButton* btn_apply_ = nullptr;
    QPushButton* btn_return_ = nullptr;

    QPointer<PegPage> peg_page_;
    QPointer<RenameColumn> rename_page_;
    QPointer<OriginalColumnName> origin_window_;
    QPointer<ToggleTablesWindow> toggle_window_;
    QPointer<ViewRawSheet> raw_window_;
};

}  // namespace dodedir::app
