/*
 * Expands @name@ placeholders in a style-sheet template by looking each name up in a string table,
 * and builds the shared table of token values that templates may name. fill_sheet_template copies
 * the text between matches unchanged and substitutes each match. token_values is built on first
 * call and reused; callers copy it and add their own entries before filling.
 */
#include "sheet_template.h"

#include <QRegularExpression>

#include "dodedir/theme/tokens.h"

namespace dodedir::theme::detail {

QString fill_sheet_template(const QString& text, const QHash<QString, QString>& values) {
    // A name is one or more ASCII letters, digits or underscores between two @ signs, so "@@" is
    // never a match and stays as written.
    static const QRegularExpression placeholder(QStringLiteral("@([A-Za-z0-9_]+)@"));
    QString out;
    // Reserves a quarter more than the template, e.g. 1000 characters reserve 1250; longer output
    // just reallocates.
    out.reserve(text.size() + text.size() / 4);
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Copies the literal text since the end of the previous match; last starts at 0, so the
        // first chunk is the template's prefix.
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const auto found = values.constFind(m.captured(1));
        Q_ASSERT_X(found != values.constEnd(), "fill_sheet_template", qPrintable(m.captured(1)));
        // In release builds an unknown name leaves the whole "@name@" text in the output.
        out += found != values.constEnd() ? *found : m.captured(0);
        last = m.capturedEnd();
    }
    // Appends the tail after the final match, or the whole text when nothing matched.
    out += QStringView(text).mid(last);
    return out;
}

const QHash<QString, QString>& token_values() {
    using namespace tokens;
    // Built once by a static initializer that C++ runs thread-safely; the returned reference stays
    // valid for the whole program.
    static const QHash<QString, QString> values = [] {
        QHash<QString, QString> v;
        // Colour tokens are stored as their strings, and number tokens as decimal text so
        // templates can append units such as px.
        const auto colour = [&v](const char* name, const char* value) { v.insert(QString::fromLatin1(name), value); };
        const auto number = [&v](const char* name, int value) { v.insert(QString::fromLatin1(name), QString::number(value)); };
        colour("BRAND", BRAND);
        colour("BRAND_HOVER", BRAND_HOVER);
        colour("BRAND_PRESSED", BRAND_PRESSED);
        colour("BRAND_SUBTLE", BRAND_SUBTLE);
        colour("BRAND_GLOW", BRAND_GLOW);
        colour("SUCCESS", SUCCESS);
        colour("ERROR", ERROR);
        colour("WARNING", WARNING);
        colour("ERROR_SUBTLE", ERROR_SUBTLE);
        colour("DISABLED", DISABLED);
        colour("SCROLLBAR_HANDLE", SCROLLBAR_HANDLE);
        colour("SCROLLBAR_HANDLE_HOVER", SCROLLBAR_HANDLE_HOVER);
        colour("ROW_HOVER", ROW_HOVER);
        number("FONT_SIZE_L", FONT_SIZE_L);
        number("FONT_SIZE_BODY", FONT_SIZE_BODY);
        number("FONT_SIZE_SECONDARY", FONT_SIZE_SECONDARY);
        number("FONT_SIZE_CAPTION", FONT_SIZE_CAPTION);
        number("FONT_WEIGHT_BOLD", FONT_WEIGHT_BOLD);
        number("FONT_WEIGHT_SEMIBOLD", FONT_WEIGHT_SEMIBOLD);
        number("SPACING_XS", SPACING_XS);
        number("SPACING_SM", SPACING_SM);
        number("SPACING_MD", SPACING_MD);
        number("SPACING_LG", SPACING_LG);
        number("RADIUS_SM", RADIUS_SM);
        number("RADIUS_MD", RADIUS_MD);
        number("RADIUS_LG", RADIUS_LG);
        return v;
    }();
    return values;
}

}  // namespace dodedir::theme::detail
