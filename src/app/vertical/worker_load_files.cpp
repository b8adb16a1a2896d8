/*
 * Runs the source loading on a pool thread. It turns the folder or file list into a LoadRequest
 * and relays each per-file report as signals. It checks the shared cancel flag after each file and
 * once more before the finish signal. Every exception, including ones not derived from
 * std::exception, ends as load_fail_signal.
 */
#include "vertical/worker_load_files.h"

#include <exception>

#include "dodedir/app/diagnostics.h"
#include "dodedir/vertical/source_loading.h"

namespace dodedir::app {

namespace {

// The clock value is truncated to whole milliseconds, the finest unit QDateTime holds.
QDateTime to_date_time(std::chrono::system_clock::time_point t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms);
}

}  // namespace

WorkerLoadFiles::WorkerLoadFiles(QString folder, QStringList files)
    : folder_(std::move(folder)), files_(std::move(files)) {}

void WorkerLoadFiles::run() {
    SignalsManager* out = signals_manager();
    try {
        vertical::LoadRequest request;
        request.folder = to_std(folder_);
        // The file list is filled only in file-list mode, so folder mode never sends both.
        if (folder_.isEmpty()) request.files = to_std(files_);
        // The lambda captures the shared_ptr by value, so the callback keeps its own reference to
        // the flag that cancel() sets.
        const auto cancelled = cancelled_;
        vertical::LoadResult result = vertical::load_sources(
            request,
            [out, cancelled](const vertical::FileReport& r) {
                // A failed file raises a general error whose text is the error, or the file name
                // when the error is empty. Its progress signal is still sent, with file_good
                // false.
                if (!r.file_good) emit out->general_error_signal(to_q(r.error.empty() ? r.file : r.error));
                emit out->load_process_signal(to_q(r.file), r.file_good, r.current, r.total, to_q(r.encoding),
                                              to_q(r.root));
                // Returning false tells load_sources to stop once cancel() has been called.
                return !cancelled->load();
            },
            [](const std::string& line) { diag(to_q(line)); });
        // A cancelled load returns without a finish signal, even though load_sources has already
        // returned its result.
        if (cancelled_->load()) return;
        emit out->load_finish_signal(to_date_time(result.start), to_date_time(result.end),
                                     std::make_shared<const vertical::DatasetAll>(std::move(result.dataset_all)),
                                     result.unreadable, result.current, result.total, to_q(result.root));
    } catch (const std::exception& e) {
        emit out->load_fail_signal(QString::fromStdString(e.what()));
    } catch (...) {
        emit out->load_fail_signal(QStringLiteral("Loading the files failed for an unknown reason."));
    }
}

}  // namespace dodedir::app
