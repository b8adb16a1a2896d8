#pragma once
// Readable cell values in test failure messages.
#include <ostream>

#include "dodedir/core/cell_value.h"

namespace dodedir {

inline void PrintTo(const CellValue& v, std::ostream* os) {
    static const char* NAMES[] = {"missing", "text", "integer", "real", "boolean", "datetime", "date", "time"};
    *os << NAMES[static_cast<int>(v.type())] << "(" << to_text(v) << ")";
}

}  // namespace dodedir
