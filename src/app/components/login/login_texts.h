#pragma once
// The sign-in window's texts set in code (translation context "main"), with
// their placeholders filled.
#include <QJsonValue>
#include <QString>

namespace dodedir::app {

// What a field label says besides its name.
enum class FieldNote { None, Required, UserNotFound, WrongPassword };

QString email_label_text(FieldNote note);
QString password_label_text(FieldNote note);

QString cannot_retrieve_text();
// "verify email" link to APP_DOMAIN/account + query.
QString unverified_email_text(const QString& domain, const QString& account_query);
// "update" link to APP_DOMAIN/download.
QString version_too_low_text(const QString& domain);

QString connect_button_text(const QString& app_name);
QString reset_link_text(const QString& domain);
QString register_link_text(const QString& domain);

// "?email=" + the typed e-mail percent-encoded when one was typed; else
// "?user_id=" + the remembered id when there is one; else nothing.
QString account_query(const QString& typed_email, const QJsonValue& remembered_user_id);

// Whether a remembered user id names a user (not null, 0 or empty).
bool has_user_id(const QJsonValue& id);
// The id as text: integers without a decimal point.
QString user_id_text(const QJsonValue& id);

}  // namespace dodedir::app
