/*
 * Runs one row-capped CSV read on its own thread and reports by signal. It sends load_finished
 * with the frame, or load_error with the exception text, and tags both with the full path so the
 * receiver can match the reply to its request.
 */
#include "views/csv_preview/worker_csv_loader.h"

#include <exception>

#include "dodedir/io/csv_reader.h"

namespace dodedir::app {

WorkerCSVLoader::WorkerCSVLoader(QString path, QString file, QString encoding, char separator, int rows,
                                 QObject* parent)
    : QThread(parent),
      path_(std::move(path)),
      file_(std::move(file)),
      encoding_(std::move(encoding)),
      separator_(separator),
      rows_(rows) {}

void WorkerCSVLoader::run() {
    try {
        // The frame is made const before it leaves the thread, so receivers share it read-only.
        auto frame = std::make_shared<const Frame>(io::read_csv_table(path_.toStdString(), encoding_.toStdString(),
                                                                      separator_, static_cast<std::size_t>(rows_),
                                                                      file_.toStdString()));
        emit load_finished(frame, path_);
    } catch (const std::exception& e) {
        emit load_error(QString::fromUtf8(e.what()), path_);
    }
}

}  // namespace dodedir::app
