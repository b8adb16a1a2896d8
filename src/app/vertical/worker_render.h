#pragma once
// "Render Columns": every selected sheet cut into tables, the header
// catalogue, the first column mask and the header lists. The loaded sheets
// are only read; the trimmed copies go back with the finish signal.
#include <QMap>

#include "vertical/worker_base.h"

namespace dodedir::app {

class WorkerRender : public VerticalWorker {
public:
    WorkerRender(DatasetAllPtr dataset_all, QStringList files, QStringList sheets,
                 QMap<QString, QStringList> sheets_exl_files, QString key, int key_upper_limit, int key_lower_limit);
    void run() override;

private:
    DatasetAllPtr dataset_all_;
    vertical::RenderRequest request_;
};

}  // namespace dodedir::app
