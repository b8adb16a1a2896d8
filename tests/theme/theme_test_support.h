#pragma once
// Helpers of the theme tests: reading style sheets back into rules, and comparing colours of
// rendered pixels with token colours.
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

class QWidget;

namespace theme_test {

struct Rule {
    QString selector;                   // as written, white space collapsed
    QList<QPair<QString, QString>> declarations;  // property, value; in order
};

// Splits a sheet into its rules, dropping comments.
QList<Rule> parse_sheet(const QString& sheet);
// The value of `property` in the last rule whose selector is exactly `selector`; empty when absent.
QString declaration(const QList<Rule>& rules, const QString& selector, const QString& property);

// Parses "#RRGGBB", "rgba(r, g, b, a)" and colour names.
QColor parse_colour(const QString& text);
// `top` (possibly translucent) composited over the opaque `bottom`.
QColor blend(const QColor& top, const QColor& bottom);
// True when every channel differs by at most `tolerance`.
bool near(const QColor& a, const QColor& b, int tolerance = 3);
QString describe(const QColor& c);

// The widget rendered after its layout and style settled.
QImage render(QWidget* widget);

}  // namespace theme_test
