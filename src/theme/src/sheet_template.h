#pragma once
// Fills "@name@" placeholders of a style-sheet template from a table of values.
#include <QHash>
#include <QString>

namespace dodedir::theme::detail {

// Replaces every "@name@" with values[name]; a name missing from the table is a programming
// error and aborts in debug builds (left in place otherwise).
QString fill_sheet_template(const QString& text, const QHash<QString, QString>& values);

// The token values a template may name ("@BRAND@", "@RADIUS_SM@" ...): colours as written,
// sizes as plain numbers.
const QHash<QString, QString>& token_values();

}  // namespace dodedir::theme::detail
