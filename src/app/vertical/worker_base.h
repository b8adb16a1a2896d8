#pragma once
// What the vertical merge tasks share: a task owning its signal hub, which is
// made on the creating (GUI) thread and released there.
#include <QMap>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "services/signal_task.h"

namespace dodedir::app {

class VerticalWorker : public SignalTask {};

// Conversions between the window's Qt values and the engine's.
inline std::string to_std(const QString& s) { return s.toStdString(); }
inline QString to_q(const std::string& s) { return QString::fromStdString(s); }
std::vector<std::string> to_std(const QStringList& list);
vertical::HeaderMap to_std(const HeadMap& map);
HeadMap to_q(const vertical::HeaderMap& map);

}  // namespace dodedir::app
