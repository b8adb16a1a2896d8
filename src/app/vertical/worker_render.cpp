/*
 * Runs "Render Columns" on a pool thread. The constructor turns the window's Qt selections into a
 * RenderRequest. run() reads the shared loaded dataset through render_tables. The results are
 * wrapped in shared const pointers and converted back to Qt types, then sent with one finish
 * signal, or sent as failure text.
 */
#include "vertical/worker_render.h"

#include <exception>

namespace dodedir::app {

WorkerRender::WorkerRender(DatasetAllPtr dataset_all, QStringList files, QStringList sheets,
                           QMap<QString, QStringList> sheets_exl_files, QString key, int key_upper_limit,
                           int key_lower_limit)
    : dataset_all_(std::move(dataset_all)) {
    request_.files = to_std(files);
    for (const QString& s : sheets) request_.sheets.insert(s.toStdString());
    // Each sheet name maps to its list of files, converted element by element.
    for (auto it = sheets_exl_files.begin(); it != sheets_exl_files.end(); ++it)
        request_.sheets_exl_files[it.key().toStdString()] = to_std(it.value());
    request_.key = key.toStdString();
    // Negative key limits are clamped to 0 before the unsigned cast. Without the clamp, -5 would
    // wrap to a huge size_t; with it, -5 becomes 0.
    request_.upper = static_cast<std::size_t>(std::max(0, key_upper_limit));
    request_.lower = static_cast<std::size_t>(std::max(0, key_lower_limit));
    // This asks render_tables to return the trimmed sheet copies, which go out as the last
    // argument of the finish signal.
    request_.hand_back_trimmed = true;
}

void WorkerRender::run() {
    try {
        static const vertical::DatasetAll none;
        vertical::RenderResult res = vertical::render_tables(
            request_, dataset_all_ ? *dataset_all_ : none, [this](const std::string& file, int number, int total) {
                emit signals_manager()->render_process_signal(to_q(file), number, total);
                return true;
            });
        SheetPairs missing;
        for (const auto& [file, sheet] : res.sheets_missing_keyword) missing.append({to_q(file), to_q(sheet)});
        // The counters are files, sheets, tables, the order usage_statistics_record reads from
        // UsageFacts::summary. The sizes are narrowed to int for the signal.
        const QList<int> counters{static_cast<int>(res.files), static_cast<int>(res.sheets),
                                  static_cast<int>(res.tables)};
        emit signals_manager()->render_finish_signal(
            std::make_shared<const Frame>(std::move(res.df_origin)), counters, missing, res.elapsed,
            std::make_shared<const vertical::DatasetNew>(std::move(res.dataset_new)),
            std::make_shared<const Frame>(std::move(res.df_mask)), to_q(res.shared_head), to_q(res.other_head),
            static_cast<int>(res.total_level),
            std::make_shared<const std::vector<vertical::TrimmedSheet>>(std::move(res.trimmed)));
    } catch (const std::exception& e) {
        emit signals_manager()->render_fail_signal(QString::fromStdString(e.what()));
    }
}

}  // namespace dodedir::app
