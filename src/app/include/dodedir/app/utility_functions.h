#pragma once
// Small helpers shared by the windows.
#include <QString>

#include <cstdint>

namespace dodedir::app {

// "It took {0} hours {1} minutes {2} seconds." in the display language,
// filled from an elapsed time in microseconds.
QString translated_duration_sentence(std::int64_t elapsed_us);

}  // namespace dodedir::app
