#include "screenshot_windows.h"

#include "main_window_sample.h"

#include "dodedir/app/startup.h"
#include "dodedir/theme/gallery.h"

namespace dodedir::app::tools {

// One line per window: name and how to build it in the given display language.
std::vector<ScreenshotWindow> screenshot_windows() {
    return {
        {QStringLiteral("main_window"), [](const QString& lang, bool) { return make_loaded_main_window(lang); }},
        {QStringLiteral("deselect_file_window"),
         [](const QString& lang, bool) { return make_deselect_file_window(lang); }},
        {QStringLiteral("theme_gallery"), [](const QString&, bool dark) { return new theme::ThemeGallery(dark); }},
    };
}

}  // namespace dodedir::app::tools
