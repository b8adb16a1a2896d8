/*
 * Turns a column mask and its include switch into the settings file's JSON text and back. Writing
 * builds the text by hand through append_object, so keys come out in a fixed order: columns by
 * number, table addresses by text. Reading goes through Qt's JSON parser, checks each level and
 * rebuilds both frames. Any shape it does not accept ends in an Error from malformed, which
 * read_column_settings prefixes with the file path.
 */
#include "vertical/column_settings_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <map>
#include <numeric>

#include "dodedir/io/json_string.h"
#include "dodedir/vertical/header_catalogue.h"

namespace dodedir::app {

using io::append_json_string;

namespace {

// Missing cells become empty text, text cells are taken as they are, and anything else goes
// through to_text.
std::string cell_text(const CellValue& v) {
    if (v.is_missing()) return {};
    if (v.is_text()) return std::string(v.as_text());
    return to_text(v);
}

// Row positions of a frame in the text order of their labels.
std::vector<std::size_t> rows_in_text_order(const Frame& f) {
    std::vector<std::size_t> order(f.rows());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort is stable, so rows whose labels read the same keep their frame order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return label_text(f.index()[a]) < label_text(f.index()[b]); });
    return order;
}

// `{ "key": value, ... }` at the given depth; an empty object is "{}".
template <typename WriteValue>
void append_object(std::string& out, int depth, std::size_t count, const WriteValue& write_entry) {
    // The opening brace goes where the caller left off, and entries sit one level deeper. For
    // depth 1 and two entries: the brace, each entry on its own line after eight spaces, then four
    // spaces and the closing brace.
    if (count == 0) {
        out += "{}";
        return;
    }
    const std::string inner(static_cast<std::size_t>(depth + 1) * 4, ' ');
    out += "{\n";
    for (std::size_t i = 0; i < count; ++i) {
        out += inner;
        write_entry(i);
        out += i + 1 < count ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(depth) * 4, ' ');
    out += '}';
}

[[noreturn]] void malformed(const QString& why) {
    throw Error("Not a column settings file: " + why.toStdString());
}

}  // namespace

QByteArray column_settings_json(const Frame& mask, const Frame& toggle) {
    const std::vector<std::size_t> mask_rows = rows_in_text_order(mask);
    const std::vector<std::size_t> toggle_rows = rows_in_text_order(toggle);
    const auto include = toggle.column_positions(Label(vertical::INCLUDE_COLUMN));

    std::string out = "[\n    ";
    // Column keys are the positions 0 to W-1 of the mask, not its column labels.
    append_object(out, 1, mask.cols(), [&](std::size_t c) {
        out += '"' + std::to_string(c) + "\": ";
        append_object(out, 2, mask_rows.size(), [&](std::size_t i) {
            append_json_string(out, label_text(mask.index()[mask_rows[i]]));
            out += ": ";
            append_json_string(out, cell_text(mask.at(mask_rows[i], c)));
        });
    });
    out += ",\n    ";
    append_object(out, 1, 1, [&](std::size_t) {
        out += "\"include\": ";
        append_object(out, 2, toggle_rows.size(), [&](std::size_t i) {
            const std::size_t r = toggle_rows[i];
            append_json_string(out, label_text(toggle.index()[r]));
            // A toggle without an include column writes every table as false. Otherwise any
            // non-zero integer counts as on.
            const bool on = !include.empty() && toggle.at(r, include.front()).as_integer() != 0;
            out += on ? ": true" : ": false";
        });
    });
    out += "\n]";
    return QByteArray::fromStdString(out);
}

void write_column_settings(const QString& path, const Frame& mask, const Frame& toggle) {
    QSaveFile file(path);
    const QByteArray text = column_settings_json(mask, toggle);
    // QSaveFile only replaces the target on commit, so a failed open, a short write or a failed
    // commit leaves any earlier file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error("Cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

ColumnSettings parse_column_settings(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        malformed(QStringLiteral("%1 at byte %2").arg(error.errorString()).arg(error.offset));
    const QJsonArray top = doc.array();
    // Elements past the second are ignored.
    if (!doc.isArray() || top.size() < 2 || !top.at(0).isObject() || !top.at(1).isObject())
        malformed(QStringLiteral("the top level must be an array of two objects"));

    // The mask's columns by number, whatever order the keys come in.
    const QJsonObject mask_object = top.at(0).toObject();
    // The std::map orders keys numerically, so 2 comes before 10. Gaps are closed: keys 0 and 5
    // become columns 0 and 1.
    std::map<int, QJsonObject> columns;
    for (auto it = mask_object.begin(); it != mask_object.end(); ++it) {
        bool numeric = false;
        const int number = it.key().toInt(&numeric);
        if (!numeric || number < 0) malformed(QStringLiteral("the column key \"%1\" is not a number").arg(it.key()));
        if (!it.value().isObject()) malformed(QStringLiteral("column %1 is not an object").arg(it.key()));
        columns[number] = it.value().toObject();
    }
    // Addresses are the union over all columns, each kept once in the order it is first met.
    std::vector<std::string> addresses;
    for (const auto& [number, column] : columns)
        for (auto it = column.begin(); it != column.end(); ++it) {
            if (!it.value().isString())
                malformed(QStringLiteral("column %1, table \"%2\" does not hold a text").arg(number).arg(it.key()));
            std::string a = it.key().toStdString();
            if (std::find(addresses.begin(), addresses.end(), a) == addresses.end()) addresses.push_back(std::move(a));
        }

    ColumnSettings out;
    std::vector<Label> column_labels, index;
    for (std::size_t c = 0; c < columns.size(); ++c) column_labels.emplace_back(static_cast<std::int64_t>(c));
    for (const std::string& a : addresses) index.emplace_back(a);
    out.mask = Frame(column_labels, index);
    std::size_t c = 0;
    for (const auto& [number, column] : columns) {
        for (std::size_t r = 0; r < addresses.size(); ++r)
            out.mask.set_text(r, c, column.value(QString::fromStdString(addresses[r])).toString().toStdString());
        ++c;
    }

    const QJsonValue include = top.at(1).toObject().value(QStringLiteral("include"));
    if (!include.isObject()) malformed(QStringLiteral("the second object has no \"include\" object"));
    const QJsonObject flags = include.toObject();
    std::vector<Label> toggle_index;
    for (auto it = flags.begin(); it != flags.end(); ++it) {
        // Every switch must be a boolean, and one bad value rejects the whole file.
        if (!it.value().isBool()) malformed(QStringLiteral("the switch of \"%1\" is not true or false").arg(it.key()));
        toggle_index.emplace_back(it.key().toStdString());
    }
    out.toggle = Frame({Label(vertical::INCLUDE_COLUMN)}, toggle_index);
    std::size_t r = 0;
    for (auto it = flags.begin(); it != flags.end(); ++it, ++r) out.toggle.at(r, 0) = CellValue::boolean(it.value().toBool());
    return out;
}

ColumnSettings read_column_settings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error("Cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    try {
        return parse_column_settings(file.readAll());
    } catch (const Error& e) {
        // Parse errors are rethrown with the file path in front, so they name the file just as the
        // open error above does.
        throw Error(path.toStdString() + ": " + e.what());
    }
}

}  // namespace dodedir::app
