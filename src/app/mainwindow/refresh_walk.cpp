/*
 * Walks a list of widgets after a theme or language switch and calls the matching refresh on each
 * object once. The two design-system widget types get direct calls, and every other object is
 * reached through its meta-object by method name. A refresh that throws is logged through diag,
 * and the walk goes on.
 */
#include "mainwindow/refresh_walk.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <exception>

#include "dodedir/app/diagnostics.h"
#include "dodedir/theme/log_page.h"
#include "dodedir/theme/styled_scroll_area.h"

namespace dodedir::app {

namespace {

// The design system's widgets offer the calls as plain functions; the
// program's own widgets as slots.
bool call_refresh(QObject* object, const char* method) {
    // Each design-system type answers only one of the two calls, so a theme refresh asked of a
    // LogPage, or a language refresh asked of a StyledScrollArea, counts as not refreshed.
    const bool theme = qstrcmp(method, "refresh_theme") == 0;
    if (auto* log = qobject_cast<theme::LogPage*>(object)) {
        if (theme) return false;
        log->refresh_language();
        return true;
    }
    if (auto* area = qobject_cast<theme::StyledScrollArea*>(object)) {
        if (!theme) return false;
        area->refresh_theme();
        return true;
    }
    const QMetaObject* meta = object->metaObject();
    const QByteArray signature = QByteArray(method) + "()";
    // An object with no invokable no-argument method of that name is skipped and not counted.
    if (meta->indexOfMethod(signature.constData()) < 0) return false;
    return QMetaObject::invokeMethod(object, method, Qt::DirectConnection);
}

int refresh_all(const QList<QObject*>& objects, const char* method) {
    QSet<QObject*> seen;
    QList<QPointer<QObject>> alive;
    for (QObject* o : objects) alive.append(o);
    // For the list [a, b, a] where only a offers the method, a is refreshed once and the result is
    // 1.
    int done = 0;
    for (const QPointer<QObject>& o : alive) {
        // A refresh may delete a later entry; a null pointer is skipped.
        if (!o || seen.contains(o.data())) continue;
        seen.insert(o.data());
        try {
            if (call_refresh(o.data(), method)) ++done;
        } catch (const std::exception& e) {
            diag(QStringLiteral("%1 of %2 failed: %3")
                     .arg(QString::fromLatin1(method), o->metaObject()->className(), QString::fromStdString(e.what())));
        } catch (...) {
            diag(QStringLiteral("%1 of %2 failed").arg(QString::fromLatin1(method), o->metaObject()->className()));
        }
    }
    return done;
}

}  // namespace

int refresh_theme_of(const QList<QObject*>& objects) { return refresh_all(objects, "refresh_theme"); }
int refresh_language_of(const QList<QObject*>& objects) { return refresh_all(objects, "refresh_language"); }

}  // namespace dodedir::app
