#include "screenshot_windows.h"

#include "dodedir/app/startup.h"

namespace dodedir::app::tools {

// One line per window: name and how to build it in the given display language.
std::vector<ScreenshotWindow> screenshot_windows() {
    return {
        {QStringLiteral("main_window"), [](const QString& lang) { return create_first_window(lang); }},
    };
}

}  // namespace dodedir::app::tools
