/*
 * Holds the character tests for the sign-in fields, a filter that drops every character a test
 * rejects, and the check for the one link path that quits the program.
 */
#include "components/login/field_filter.h"

namespace dodedir::app {

bool email_char_allowed(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
    return QStringView(u"@.!#$%&'*+/=?^_`{|}~-").contains(c);
}

bool password_char_allowed(QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; }

FilteredField filter_field(const QString& text, int cursor, bool (*allowed)(QChar)) {
    FilteredField out;
    out.text.reserve(text.size());
    out.cursor = cursor;
    // Only removed characters before the cursor move it back: "a b" with the cursor at 3 and the
    // e-mail test gives "ab" with the cursor at 2.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (allowed(text[i])) {
            out.text.append(text[i]);
        } else if (i < cursor) {
            --out.cursor;
        }
    }
    return out;
}

bool link_ends_program(const QUrl& link) { return link.path() == QLatin1String("/download"); }

}  // namespace dodedir::app
