#pragma once
// Pill-shaped labels for short states ("Done", "3 errors" ...).
#include <QLabel>

namespace dodedir::theme {

class Badge : public QLabel {
    Q_OBJECT
public:
    Badge(const QString& text, const QString& background, const QString& text_colour = QStringLiteral("white"),
          QWidget* parent = nullptr);

protected:
    // Qt draws no rounding at all for a radius beyond half the height, so the pill's radius
    // follows the badge's height.
    void resizeEvent(QResizeEvent* event) override;

private:
    QString background_;
    QString text_colour_;
    int radius_ = -1;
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
