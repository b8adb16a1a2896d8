/*
 * Builds the usage record for a vertical merge as a QJsonObject. It holds the start and end times,
 * the panel counts, the output size, the system and the version. Three maps go in as one-line JSON
 * texts rather than nested objects. Both one_line_json overloads turn their map into a std::map,
 * so keys come out in sorted order. They then pass it to one template that escapes each key and
 * formats each value with a callback of its own type.
 */
#include "vertical/usage_statistics.h"

#include "dodedir/app/config.h"
#include "dodedir/vertical/header_catalogue.h"

namespace dodedir::app {

namespace {

// ISO 8601 local time without zone; the fraction only when there is one.
QString iso_time(const QDateTime& t) {
    // Example: 14:05:09.250 becomes "2024-...T14:05:09.250000", because the milliseconds are
    // multiplied by 1000 and padded to six digits. An exact second gets no dot.
    QString out = t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const int ms = t.time().msec();
    if (ms != 0) out += QLatin1Char('.') + QStringLiteral("%1").arg(ms * 1000, 6, 10, QLatin1Char('0'));
    return out;
}

void append_escaped(QString& out, const QString& s) {
    out += QLatin1Char('"');
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u == u'"') out += QStringLiteral("\\\"");
        else if (u == u'\\') out += QStringLiteral("\\\\");
        else if (u == u'\n') out += QStringLiteral("\\n");
        else if (u == u'\r') out += QStringLiteral("\\r");
        else if (u == u'\t') out += QStringLiteral("\\t");
        else if (u == u'\b') out += QStringLiteral("\\b");
        else if (u == u'\f') out += QStringLiteral("\\f");
        else if (u < 0x20 || u > 0x7E) out += QStringLiteral("\\u%1").arg(static_cast<unsigned>(u), 4, 16, QLatin1Char('0'));
        else out += ch;
    }
    out += QLatin1Char('"');
}

// Formats a map as {"k": v, "k2": v2}. Keys go through append_escaped, and each value goes through
// `value_text`, which must return text that is already valid JSON. An empty map yields "{}".
template <typename Map, typename Value>
QString one_line(const Map& map, const Value& value_text) {
    QString out = QStringLiteral("{");
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += QStringLiteral(", ");
        first = false;
        append_escaped(out, key);
        out += QStringLiteral(": ");
        out += value_text(value);
    }
    return out + QLatin1Char('}');
}

}  // namespace

// Converts the keys and values to QString first so that both can go through append_escaped. The
// QString map sorts by UTF-16 order, which matches byte order for ASCII keys.
QString one_line_json(const std::map<std::string, std::string>& map) {
    std::map<QString, QString> q;
    for (const auto& [k, v] : map) q.emplace(QString::fromStdString(k), QString::fromStdString(v));
    return one_line(q, [](const QString& v) {
        QString s;
        append_escaped(s, v);
        return s;
    });
}

// The bool values are written as the bare JSON literals true and false, not as quoted strings.
QString one_line_json(const HeadMap& map) {
    return one_line(map.toStdMap(), [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); });
}

QJsonObject usage_statistics_record(const UsageFacts& f) {
    // When a frame pointer is null, this empty Frame stands in, so generate_mapping_stat always
    // gets a reference.
    static const Frame none;
    QJsonObject record;
    record.insert(QStringLiteral("start_time"), iso_time(f.start));
    record.insert(QStringLiteral("end_time"), iso_time(f.end));
    // The summary order is files, sheets, tables, as set by the panel and by WorkerRender's
    // counters.
    record.insert(QStringLiteral("files"), f.summary[0]);
    record.insert(QStringLiteral("sheets"), f.summary[1]);
    record.insert(QStringLiteral("tables"), f.summary[2]);
    // QJsonValue has no constructor for std::size_t, so the counts are widened to qint64.
    record.insert(QStringLiteral("rows"), static_cast<qint64>(f.rows));
    record.insert(QStringLiteral("columns"), static_cast<qint64>(f.columns));
    record.insert(QStringLiteral("shared_columns"), one_line_json(f.shared_head_origin));
    record.insert(QStringLiteral("other_columns"), one_line_json(f.other_head_origin));
    record.insert(QStringLiteral("mapping_dict"),
                  one_line_json(vertical::generate_mapping_stat(f.df_origin ? *f.df_origin : none,
                                                                f.df_mask ? *f.df_mask : none)));
    record.insert(QStringLiteral("system"), CONF->SYSTEM_BUILD);
    record.insert(QStringLiteral("version"), CONF->APP_VERSION);
    return record;
}

void start_usage_statistics(QThreadPool*, const QVariantMap&, const QJsonObject&, QObject*) {}

}  // namespace dodedir::app
