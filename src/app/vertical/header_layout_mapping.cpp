// The header layout panel and the mapping tool: handing it the render's
// data, taking back what it applied, and the uncommitted-changes mark.
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

#include "components/mapping_tool/mapping_tool.h"
#include "components/mapping_tool/raw_sheet_band.h"
#include "components/mapping_tool/raw_sheet_model.h"
#include "components/mapping_tool/view_raw_sheet.h"
#include "dodedir/vertical/header_catalogue.h"
#include "vertical/header_layout_panel.h"
#include "vertical/sources_panel.h"

namespace dodedir::app {

namespace {

QString tr_main(const char* text) { return QCoreApplication::translate("main", text); }

// Two null pointers count as equal and a single null as different; only when both are set does the
// cell-by-cell comparison in same_table decide.
bool differs(const FramePtr& committed, const FramePtr& reported) {
    if (!committed || !reported) return static_cast<bool>(committed) != static_cast<bool>(reported);
    return !same_table(*committed, *reported);
}

}  // namespace

// The tool reports its current mask and switch tables with both signals: a submit commits them to
// the panel, while a cancel only updates the uncommitted-changes mark.
void HeaderLayoutPanel::build_mapping_tool(QWidget* parent) {
    mapping_tool_ = new MappingTool(parent);
    connect(mapping_tool_, &MappingTool::submitted, this, &HeaderLayoutPanel::on_mapping_tool_submitted);
    connect(mapping_tool_, &MappingTool::cancelled, this, &HeaderLayoutPanel::on_mapping_tool_closed);
}

// Data is handed over only while the tool is shown, which is why open_mapping_tool shows it before
// calling this. The pending copy is dropped even when it lacks a mask or a switch table, so such
// data never reaches the tool.
void HeaderLayoutPanel::apply_pending_mapping_data() {
    if (!pending_mapping_ || !mapping_tool_->isVisible()) return;
    const MappingToolData& d = *pending_mapping_;
    if (d.df_mask && d.df_mask_toggle)
        mapping_tool_->set_data(d.dataset_all, d.df_origin, *d.df_mask, *d.df_mask_toggle, d.com_word,
                                d.key_upper_limit, d.key_lower_limit, d.total_level);
    pending_mapping_.reset();
}

void HeaderLayoutPanel::open_mapping_tool() {
    // Until a render has produced a mask there is nothing to map, so the button does nothing.
    if (!df_mask_) return;
    mapping_tool_->show();
    apply_pending_mapping_data();
    mapping_tool_->raise();
    mapping_tool_->activateWindow();
}

void HeaderLayoutPanel::on_mapping_tool_submitted(const FramePtr& mask, const FramePtr& table_switch) {
    // Submissions before a render, and submissions that change neither table, are ignored so the
    // lists and summary are not rebuilt for nothing.
    if (!df_mask_ || !df_mask_toggle_) return;
    if (!differs(df_mask_, mask) && !differs(df_mask_toggle_, table_switch)) return;
    df_mask_ = mask;
    df_mask_toggle_ = table_switch;
    // The working mask is recomputed from both committed tables before the lists and summary are
    // rebuilt, because both read it.
    df_mask_temp_ = std::make_shared<const Frame>(vertical::active_mask(*df_mask_, *df_mask_toggle_));
    rebuild_lists();
    const auto counts = vertical::generate_summary(*df_mask_temp_);
    // Only the first three counts of the summary are kept.
    for (std::size_t i = 0; i < 3; ++i) summary_[i] = static_cast<int>(counts[i]);
    show_summary();
}

void HeaderLayoutPanel::on_mapping_tool_closed(const FramePtr& mask, const FramePtr& table_switch) {
    // Before a render df_mask_ is null, so the mark stays off. Otherwise it is set when either
    // table the tool still holds differs from the committed one, and the button gets a trailing
    // star.
    mapping_tool_uncommitted_ = df_mask_ && (differs(df_mask_, mask) || differs(df_mask_toggle_, table_switch));
    btn_mapping_tool_->setText(mapping_tool_uncommitted_ ? tr_main("Mapping Tool*") : tr_main("Mapping Tool"));
    btn_mapping_tool_->setToolTip(mapping_tool_uncommitted_ ? tr_main("Changes to be commited.")
                                                            : tr_main("No change to be commited."));
}

void HeaderLayoutPanel::show_raw_sheet(const QString& file, const QString& sheet) {
    // The file is looked up first, then the sheet by name; if the data, the file or the sheet is
    // missing, the method returns without opening anything.
    const DatasetAllPtr& data = sources_->dataset_all();
    if (!data) return;
    const vertical::LoadedFile* loaded = vertical::find_file(*data, file.toStdString());
    if (!loaded) return;
    const auto it = std::find_if(loaded->sheets.begin(), loaded->sheets.end(),
                                 [&](const vertical::LoadedSheet& s) { return s.name == sheet.toStdString(); });
    if (it == loaded->sheets.end()) return;
    // No keyword was found here: no key icons, the band left at its default row.
    auto* model = new RawSheetModel(raw_sheet_rows(it->frame), {}, RowBand{1, 1});
    // The window title is the file name and sheet name joined by a dash.
    auto* window = new ViewRawSheet(file + QLatin1Char('-') + sheet, model, dialog_parent());
    window->show();
}

}  // namespace dodedir::app
