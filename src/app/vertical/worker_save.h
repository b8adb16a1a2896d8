#pragma once
// Writes the combined table in the option chosen in the save dialog.
#include <QDateTime>

#include "vertical/worker_base.h"

namespace dodedir::app {

class WorkerSave : public VerticalWorker {
public:
    // start is the combine's end time.
    WorkerSave(FramePtr output, QString file_name, QString option, QDateTime start);
    void run() override;

private:
    FramePtr output_;
    QString file_name_, option_;
    QDateTime start_;
};

}  // namespace dodedir::app
