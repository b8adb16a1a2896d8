/*
 * Builds the sign-in window's translated texts: field labels with an inline note, info-row
 * messages and links, and the user-id helpers behind the verify link. Translations are looked up
 * first, and fill() then puts theme colours, the app domain and queries into their {n}
 * placeholders. The translated patterns therefore hold only placeholders, never the filled-in
 * values.
 */
#include "components/login/login_texts.h"

#include "dodedir/theme/tokens.h"

#include <QCoreApplication>
#include <QUrl>

#include <initializer_list>

namespace dodedir::app {

namespace {

QString tr_main(const char* text) { return QCoreApplication::translate("main", text); }

// Replaces "{0}", "{1}", ... in one pass, so that a filled-in text is never
// read as a placeholder.
QString fill(const QString& pattern, std::initializer_list<QString> args) {
    const QList<QString> values(args);
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('{')) {
            const qsizetype close = pattern.indexOf(QLatin1Char('}'), i);
            bool ok = false;
            // A "{" counts only when a "}" follows and the text between is a number below the
            // value count. With values P and Q, "a{1}b{x}{5}" gives "aQb{x}{5}", and a "{" with no
            // "}" after it stays literal.
            const int n = close > i ? pattern.mid(i + 1, close - i - 1).toInt(&ok) : -1;
            if (ok && n >= 0 && n < values.size()) {
                out += values[n];
                i = close;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

QString error_colour() { return QString::fromLatin1(theme::tokens::ERROR); }
QString success_colour() { return QString::fromLatin1(theme::tokens::SUCCESS); }

}  // namespace

// Only Required and UserNotFound add a note in the error colour; any other note, WrongPassword
// included, gives the plain translated label.
QString email_label_text(FieldNote note) {
    switch (note) {
        case FieldNote::Required:
            return fill(tr_main("EMAIL - <span style=\"color: {0}; font-style: italic;\">This field is required</span>"),
                        {error_colour()});
        case FieldNote::UserNotFound:
            return fill(tr_main("EMAIL - <span style=\"color: {0}; font-style: italic;\">User not found</span>"),
                        {error_colour()});
        default:
            return QCoreApplication::translate("Login", "EMAIL");
    }
}

// This mirrors the e-mail label with WrongPassword as the second note; UserNotFound gives the
// plain label.
QString password_label_text(FieldNote note) {
    switch (note) {
        case FieldNote::Required:
            return fill(tr_main("PASSWORD - <span style=\"color: {0}; font-style: italic;\">This field is required</span>"),
                        {error_colour()});
        case FieldNote::WrongPassword:
            return fill(tr_main("PASSWORD - <span style=\"color: {0}; font-style: italic;\">Wrong password</span>"),
                        {error_colour()});
        default:
            return QCoreApplication::translate("Login", "PASSWORD");
    }
}

QString cannot_retrieve_text() { return tr_main("Cannot retrieve data from server"); }

QString unverified_email_text(const QString& domain, const QString& query) {
    return fill(tr_main("Email not verified, <a href=\"{0}/account{1}\" style=\"color: {2};\">verify email</a>"),
                {domain, query, success_colour()});
}

// The update link ends in /download, the path that link_ends_program treats as quitting the
// program.
QString version_too_low_text(const QString& domain) {
    return fill(tr_main("<p><span style=\"color: {0}; font-style: italic;\">Version too low,</span> "
                        "<a href=\"{1}/download\" style=\"color: {2};\">update</a></p>"),
                {error_colour(), domain, success_colour()});
}

QString connect_button_text(const QString& app_name) { return fill(tr_main("CONNECT TO {0}"), {app_name.toUpper()}); }

QString reset_link_text(const QString& domain) {
    return fill(tr_main("<a href=\"{0}/reset_password\" style=\"text-decoration: none;\">Forgot your password?</a>"),
                {domain});
}

QString register_link_text(const QString& domain) {
    return fill(tr_main("Need an account? <a href=\"{0}/register\" style=\"text-decoration: none;\">Register</a>"),
                {domain});
}

// An id counts only as a non-zero number or a non-empty string; null, booleans and objects do not,
// and 0 or an empty string means no id.
bool has_user_id(const QJsonValue& id) {
    if (id.isDouble()) return id.toDouble() != 0;
    if (id.isString()) return !id.toString().isEmpty();
    return false;
}

QString user_id_text(const QJsonValue& id) {
    // Numbers print as integers: 12345678 gives "12345678", where QString::number on the double
    // would give "1.23457e+07".
    if (id.isDouble()) return QString::number(id.toInteger());
    return id.toString();
}

QString account_query(const QString& typed_email, const QJsonValue& remembered_user_id) {
    if (!typed_email.isEmpty())
        return QStringLiteral("?email=") + QString::fromLatin1(QUrl::toPercentEncoding(typed_email));
    if (has_user_id(remembered_user_id))
        return QStringLiteral("?user_id=") + QString::fromLatin1(QUrl::toPercentEncoding(user_id_text(remembered_user_id)));
    return {};
}

}  // namespace dodedir::app
