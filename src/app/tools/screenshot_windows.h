#pragma once
// The windows the screenshots program renders.
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace dodedir::app::tools {

struct ScreenshotWindow {
    QString name;                                      // file name stem of the PNGs
    std::function<QWidget*(const QString& lang)> make;  // builds the window, not shown yet
};

std::vector<ScreenshotWindow> screenshot_windows();

}  // namespace dodedir::app::tools
