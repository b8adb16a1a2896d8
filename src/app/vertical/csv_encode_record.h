#pragma once
// What the window keeps of each CSV file the load reported; the CSV preview
// edits copies of these records.
#include <QMap>
#include <QString>

namespace dodedir::app {

struct CsvEncodeRecord {
    QString encoding;          // the encoding that read the file ("" if none did)
    QString delimiter;         // the separator itself ("," after loading), whatever the display language
    bool file_good = false;    // whether the file was read
    QString full_path;         // root folder joined with the relative path
    QString detect_type_size = QStringLiteral("200");
};

// Keyed by relative path.
using CsvEncodeMap = QMap<QString, CsvEncodeRecord>;

}  // namespace dodedir::app
