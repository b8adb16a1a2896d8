/*
 * Asks the desktop settings portal over the D-Bus session bus for the appearance colour-scheme
 * value. It returns nothing when there is no application, no bus connection, no proper reply or no
 * number. When D-Bus support is not compiled in, it always returns nothing.
 */
#include "portal.h"

#include <QCoreApplication>

#ifdef DODEDIR_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace dodedir::theme::detail {

std::optional<unsigned> portal_color_scheme() {
#ifdef DODEDIR_HAVE_DBUS
    // A session-bus connection needs an existing QCoreApplication, so the function gives up early
    // without one.
    if (QCoreApplication::instance() == nullptr) return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    // The call blocks for at most 300 ms, so a missing portal delays the caller only briefly.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 300);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    // Read answers a variant holding a variant holding the number.
    QVariant value = reply.arguments().constFirst();
    while (value.userType() == qMetaTypeId<QDBusVariant>()) value = qvariant_cast<QDBusVariant>(value).variant();
    bool ok = false;
    const unsigned scheme = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    return scheme;
#else
    return std::nullopt;
#endif
}

}  // namespace dodedir::theme::detail
