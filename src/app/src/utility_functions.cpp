/*
 * Formats an elapsed time in microseconds as a translated sentence by handing the translated
 * pattern, with its {0} {1} {2} placeholders, to duration_sentence.
 */
#include "dodedir/app/utility_functions.h"

#include "dodedir/core/duration.h"

#include <QCoreApplication>

namespace dodedir::app {

QString translated_duration_sentence(std::int64_t elapsed_us) {
    const QString pattern = QCoreApplication::translate("main", "It took {0} hours {1} minutes {2} seconds.");
    return QString::fromStdString(dodedir::duration_sentence(elapsed_us, pattern.toStdString()));
}

}  // namespace dodedir::app
