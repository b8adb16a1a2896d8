#pragma once
// The separators the CSV preview offers. A record keeps the separator itself
// (",", ";", a tab, a space), so its choice survives a change of display
// language; the names are only what the selector shows.
#include <QString>
#include <array>
#include <QStringList>

namespace dodedir::app {

struct CsvSeparator {
    const char* name;  // untranslated: "Comma", "Semicolon", "Tab", "Space"
    char separator;
};

// In the order offered.
const std::array<CsvSeparator, 4>& csv_separators();

// The record value of the comma, as loading stores it.
QString comma_key();
// The separator a record value stands for; a name (untranslated or in the
// context given) is understood as well, anything else is the comma.
char separator_of(const QString& value, const char* context = "CSV Preview");
QString separator_key(char separator);

}  // namespace dodedir::app
