/*
 * Defines the shared default configuration as a value-initialized Config.
 */
#include "dodedir/horizontal/detection/config.h"

namespace dodedir::detection {

const Config DEFAULT_CONFIG{};

}  // namespace dodedir::detection
