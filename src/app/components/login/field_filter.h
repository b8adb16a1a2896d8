#pragma once
// The sign-in form's field checks: which characters a field accepts, and the
// text left after every other character is taken out (typed or pasted).
#include <QString>
#include <QUrl>

namespace dodedir::app {

// E-mail: ASCII letters, digits and @ . ! # $ % & ' * + / = ? ^ _ ` { | } ~ -
bool email_char_allowed(QChar c);
// Password: printable ASCII, space to tilde.
bool password_char_allowed(QChar c);

struct FilteredField {
    QString text;
    int cursor = 0;  // the cursor moved back by the characters removed before it
};

FilteredField filter_field(const QString& text, int cursor, bool (*allowed)(QChar));

// Whether opening an info-row link ends the program: only the download page.
bool link_ends_program(const QUrl& link);

}  // namespace dodedir::app
