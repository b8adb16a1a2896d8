#include "dodedir/theme/progress_bar.h"

#include <QStyle>

#include "dodedir/theme/tokens.h"

namespace dodedir::theme {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setStyleSheet(QStringLiteral("QProgressBar#BlueProgressBar { height: 5px; min-height: 5px; max-height: 5px; "
                                 "border-radius: 2px; background-color: %1; }\n"
                                 "QProgressBar#BlueProgressBar::chunk { border-radius: 2px; background-color: %2; }\n")
                      .arg(QString::fromLatin1(tokens::BORDER), QString::fromLatin1(tokens::BRAND)));
    setValue(0);
    // The sheet is keyed to the object name, which callers set after construction: match again.
    connect(this, &QObject::objectNameChanged, this, [this] {
        style()->unpolish(this);
        style()->polish(this);
    });
}

}  // namespace dodedir::theme
