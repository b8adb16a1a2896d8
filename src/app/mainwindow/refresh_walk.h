#pragma once
// After a theme or language switch: every theme- or language-aware widget
// re-reads its styles or texts, each at most once.
#include <QList>
#include <QObject>

namespace dodedir::app {

// Calls refresh_theme() (or refresh_language()) on each object that offers
// it, visiting an object only once however often it is listed. An error a
// refresh raises is ignored and the walk goes on. Returns how many were
// refreshed.
int refresh_theme_of(const QList<QObject*>& objects);
int refresh_language_of(const QList<QObject*>& objects);

}  // namespace dodedir::app
