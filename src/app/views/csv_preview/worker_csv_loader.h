#pragma once
// One preview read of a CSV file on a thread of its own.
#include <QString>
#include <QThread>

#include "services/signal_types.h"

namespace dodedir::app {

class WorkerCSVLoader : public QThread {
    Q_OBJECT
public:
    // `file` names the file in messages (its relative path).
    WorkerCSVLoader(QString path, QString file, QString encoding, char separator, int rows, QObject* parent = nullptr);

signals:
    void load_finished(const dodedir::app::FramePtr& frame, const QString& path);
    void load_error(const QString& error, const QString& path);

protected:
    void run() override;

private:
    QString path_, file_, encoding_;
    char separator_;
    int rows_;
};

}  // namespace dodedir::app
