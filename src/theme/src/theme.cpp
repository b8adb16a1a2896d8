#include "dodedir/theme/theme.h"

#include <QApplication>
#include <QStyleFactory>
#include <QVariant>

namespace dodedir::theme {

void apply_theme(QApplication* app, bool dark) {
    app->setStyle(QStyleFactory::create("Fusion"));
    app->setProperty("theme_dark", dark);
}

bool is_system_dark() { return false; }

bool is_dark_mode() {
    const QVariant v = qApp ? qApp->property("theme_dark") : QVariant();
    return v.isValid() ? v.toBool() : true;
}

}  // namespace dodedir::theme
