#pragma once
// Pill-shaped labels for short states ("Done", "3 errors" ...).
#include <QLabel>

namespace dodedir::theme {

class Badge : public QLabel {
    Q_OBJECT
public:
    Badge(const QString& text, const QString& background, const QString& text_colour = QStringLiteral("white"),
          QWidget* parent = nullptr);
};

class SuccessBadge : public Badge {
    Q_OBJECT
public:
    explicit SuccessBadge(const QString& text, QWidget* parent = nullptr);
};

class ErrorBadge : public Badge {
    Q_OBJECT
public:
    explicit ErrorBadge(const QString& text, QWidget* parent = nullptr);
};

class WarningBadge : public Badge {
    Q_OBJECT
public:
    explicit WarningBadge(const QString& text, QWidget* parent = nullptr);
};

class InfoBadge : public Badge {
    Q_OBJECT
public:
    explicit InfoBadge(const QString& text, QWidget* parent = nullptr);
};

}  // namespace dodedir::theme
