#include "dodedir/theme/progress_bar.h"

#include "dodedir/theme/tokens.h"

namespace dodedir::theme {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setStyleSheet(QStringLiteral("QProgressBar#BlueProgressBar { min-height: 5px; max-height: 5px; "
                                 "border-radius: 2px; background-color: %1; }\n"
                                 "QProgressBar#BlueProgressBar::chunk { border-radius: 2px; background-color: %2; }\n")
                      .arg(QString::fromLatin1(tokens::BORDER), QString::fromLatin1(tokens::BRAND)));
    setValue(0);
}

}  // namespace dodedir::theme
