#pragma once
// A thin busy or progress bar (a range of 0..0 makes it busy), styled for the object name
// "BlueProgressBar" that its callers give it.
#include <QProgressBar>

namespace dodedir::theme {

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
};

}  // namespace dodedir::theme
