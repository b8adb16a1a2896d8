#pragma once
// Readable Qt values in test failure messages.
#include <QString>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace std {
inline void PrintTo(const std::optional<QString>& s, std::ostream* os) {
    if (s)
        *os << '"' << s->toStdString() << '"';
    else
        *os << "(none)";
}
}  // namespace std
