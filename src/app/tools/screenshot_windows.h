#pragma once
// The windows the screenshots program renders.
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace dodedir::app::tools {

struct ScreenshotWindow {
    QString name;  // file name stem of the PNGs
    // Builds the window, not shown yet, once the theme and language are applied.
    std::function<QWidget*(const QString& lang, bool dark)> make;
};

std::vector<ScreenshotWindow> screenshot_windows();

}  // namespace dodedir::app::tools
