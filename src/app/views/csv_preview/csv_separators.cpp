/*
 * Translates between the four offered separators, their untranslated display names and the
 * one-character strings that records store. separator_of accepts any of these forms and falls back
 * to the comma.
 */
#include "views/csv_preview/csv_separators.h"

#include <QCoreApplication>

namespace dodedir::app {

const std::array<CsvSeparator, 4>& csv_separators() {
    static const std::array<CsvSeparator, 4> list = {{
        {QT_TRANSLATE_NOOP("CSV Preview", "Comma"), ','},
        {QT_TRANSLATE_NOOP("CSV Preview", "Semicolon"), ';'},
        {QT_TRANSLATE_NOOP("CSV Preview", "Tab"), '\t'},
        {QT_TRANSLATE_NOOP("CSV Preview", "Space"), ' '},
    }};
    return list;
}

QString comma_key() { return separator_key(','); }

QString separator_key(char separator) { return QString(QLatin1Char(separator)); }

// A translated name matches only in the context passed in. For example "Semicolon" or ";" gives
// ';', while "|" gives ','.
char separator_of(const QString& value, const char* context) {
    for (const CsvSeparator& s : csv_separators()) {
        if (value == separator_key(s.separator) || value == QLatin1String(s.name) ||
            value == QCoreApplication::translate(context, s.name))
            return s.separator;
    }
    return ',';
}

}  // namespace dodedir::app
