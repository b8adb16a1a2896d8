/*
 * Constructs the signal hub, and registers its shared value types with the meta-type system when
 * the first hub is made.
 */
#include "services/signals_manager.h"

#include <QMetaType>

namespace dodedir::app {

SignalsManager::SignalsManager(QObject* parent) : QObject(parent) {
    // The hub's own value types, made known for queued connections once.
    static const bool registered = [] {
        // Each name is spelled the way the signals spell the type, so queued connections can find
        // it.
        qRegisterMetaType<FramePtr>("dodedir::app::FramePtr");
        qRegisterMetaType<DatasetAllPtr>("dodedir::app::DatasetAllPtr");
        qRegisterMetaType<DatasetNewPtr>("dodedir::app::DatasetNewPtr");
        qRegisterMetaType<TrimmedSheetsPtr>("dodedir::app::TrimmedSheetsPtr");
        qRegisterMetaType<HeadMap>("dodedir::app::HeadMap");
        qRegisterMetaType<SheetPairs>("dodedir::app::SheetPairs");
        qRegisterMetaType<Duration>("dodedir::app::Duration");
        return true;
    }();
    (void)registered;
}

}  // namespace dodedir::app
