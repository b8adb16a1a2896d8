#pragma once
// The usage record that accompanies every save of a vertical merge, and the
// one place where its sending task is started.
#include <QDateTime>
#include <QJsonObject>
#include <QVariantMap>
#include <array>

#include "dodedir/core/frame.h"
#include "services/signal_types.h"

class QObject;
class QThreadPool;

namespace dodedir::app {

struct UsageFacts {
    QDateTime start, end;                // of the combine
    std::array<int, 3> summary{};        // files, sheets, tables shown in the panel
    std::size_t rows = 0, columns = 0;   // of the output
    HeadMap shared_head_origin, other_head_origin;
    FramePtr df_origin, df_mask;
};

// The record: times, counts, the header lists and the column renames as
// one-line JSON texts, the system and the version.
QJsonObject usage_statistics_record(const UsageFacts& facts);

// One-line JSON of a map of texts: ", " and ": " between items, non-ASCII
// written as \u sequences.
QString one_line_json(const std::map<std::string, std::string>& map);
QString one_line_json(const HeadMap& map);

// Starts the statistics task for the signed-in user on the pool; its errors
// go to `error_sink`'s on_general_error. The sending task does not exist yet,
// so for now the record goes nowhere.
void start_usage_statistics(QThreadPool* pool, const QVariantMap& user, const QJsonObject& record,
                            QObject* error_sink);

}  // namespace dodedir::app
