#pragma once
// The full reload of the CSV files whose encoding or separator changed, on a
// thread of its own. A file that fails is reported with its error and has no
// table, so the sheet loaded before stays in place.
#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>
#include <map>
#include <memory>

#include "dodedir/core/frame.h"
#include "vertical/csv_encode_record.h"

namespace dodedir::app {

struct CsvReloadBatch {
    std::map<QString, Frame> tables;   // by relative path, the files that were read
    QMap<QString, QString> failures;   // by relative path, why a file could not be read
};
using CsvReloadBatchPtr = std::shared_ptr<const CsvReloadBatch>;

// Reads one file in full by the preview's reading rule with its record's settings.
Frame read_csv_in_full(const QString& file, const CsvEncodeRecord& record);

class WorkerCSVBatchLoader : public QThread {
    Q_OBJECT
public:
    WorkerCSVBatchLoader(CsvEncodeMap records, QStringList reload_list, QObject* parent = nullptr);

signals:
    void load_finished(const dodedir::app::CsvReloadBatchPtr& batch);

protected:
    void run() override;

private:
    CsvEncodeMap records_;
    QStringList reload_list_;
};

}  // namespace dodedir::app
