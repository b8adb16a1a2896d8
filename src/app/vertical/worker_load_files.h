#pragma once
// Loading the sources: every accepted file of a folder (or of a list of
// files) read into dataset_all on the window's pool, one progress signal per
// file, every error caught here and sent with a signal.
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

#include "vertical/worker_base.h"

namespace dodedir::app {

class WorkerLoadFiles : public VerticalWorker {
public:
    // Folder mode when `folder` is not empty; otherwise file-list mode over
    // `files` (absolute paths).
    WorkerLoadFiles(QString folder, QStringList files);
    void run() override;

    // Asks a running load to stop after the file it is reading; a stopped
    // load sends no finish signal.
    void cancel() { cancelled_->store(true); }
    // The flag cancel() raises, for a caller that no longer holds the task
    // once the pool has taken it.
    std::shared_ptr<std::atomic<bool>> cancel_flag() const { return cancelled_; }

private:
    QString folder_;
    QStringList files_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace dodedir::app
