/*
 * Reads a list of CSV files in full on a worker thread, each with the encoding and separator its
 * record holds. The tables and per-file errors are gathered into one batch, which is emitted once
 * at the end of run.
 */
#include "views/csv_preview/worker_csv_batch_loader.h"

#include <exception>

#include "dodedir/io/csv_reader.h"
#include "views/csv_preview/csv_separators.h"

namespace dodedir::app {

Frame read_csv_in_full(const QString& file, const CsvEncodeRecord& record) {
    return io::read_csv_table(record.full_path.toStdString(), record.encoding.toStdString(),
                              separator_of(record.delimiter), io::ALL_ROWS, file.toStdString());
}

WorkerCSVBatchLoader::WorkerCSVBatchLoader(CsvEncodeMap records, QStringList reload_list, QObject* parent)
    : QThread(parent), records_(std::move(records)), reload_list_(std::move(reload_list)) {}

void WorkerCSVBatchLoader::run() {
    auto batch = std::make_shared<CsvReloadBatch>();
    for (const QString& file : std::as_const(reload_list_)) {
        try {
            // A file missing from records_ gets a default-constructed record from value(). An
            // exception only adds the file to failures, so the remaining files are still read.
            batch->tables.emplace(file, read_csv_in_full(file, records_.value(file)));
        } catch (const std::exception& e) {
            batch->failures.insert(file, QString::fromUtf8(e.what()));
        }
    }
    emit load_finished(batch);
}

}  // namespace dodedir::app
