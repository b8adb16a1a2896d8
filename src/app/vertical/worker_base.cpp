/*
 * Converts between the window's Qt strings and maps and the engine's std::string forms, in both
 * directions.
 */
#include "vertical/worker_base.h"

namespace dodedir::app {

std::vector<std::string> to_std(const QStringList& list) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& s : list) out.push_back(s.toStdString());
    return out;
}

vertical::HeaderMap to_std(const HeadMap& map) {
    vertical::HeaderMap out;
    // A QMap iterates in key order and has unique keys, so no emplace here is ever skipped.
    for (auto it = map.begin(); it != map.end(); ++it) out.emplace(it.key().toStdString(), it.value());
    return out;
}

HeadMap to_q(const vertical::HeaderMap& map) {
    HeadMap out;
    // insert() overwrites a key that is already present.
    for (const auto& [k, v] : map) out.insert(QString::fromStdString(k), v);
    return out;
}

}  // namespace dodedir::app
