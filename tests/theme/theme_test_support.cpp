/*
 * Test helpers that read Qt style sheets back into selector and declaration pairs, and turn token
 * colour strings into the values pixels should show. A typical check chains them: parse_colour
 * reads a token, blend composites it over an opaque surface, render grabs a settled widget, and
 * near compares a pixel with the result within a tolerance. parse_sheet and declaration together
 * let a test look up one property of one selector, with the last definition winning.
 */
#include "theme_test_support.h"

#include <QApplication>
#include <QRegularExpression>
#include <QWidget>
#include <cstdlib>

namespace theme_test {

QList<Rule> parse_sheet(const QString& sheet) {
    QString text = sheet;
    // Comments are removed first with a lazy match that also spans newlines, so a brace or
    // semicolon inside a comment cannot split a rule.
    text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    QList<Rule> rules;
    qsizetype pos = 0;
    while (true) {
        // There is no nesting: a rule runs from a '{' to the first '}' after it, and an unclosed
        // rule at the end is dropped.
        const qsizetype open = text.indexOf(QLatin1Char('{'), pos);
        if (open < 0) break;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0) break;
        Rule rule;
        // The selector is everything since the previous rule closed, with runs of white space
        // collapsed to single spaces.
        rule.selector = text.mid(pos, open - pos).simplified();
        for (const QString& part : text.mid(open + 1, close - open - 1).split(QLatin1Char(';'))) {
            const qsizetype colon = part.indexOf(QLatin1Char(':'));
            // Parts with no colon, such as the empty part after a final ';', are skipped; only the
            // first colon splits, so a value keeps any later colons.
            if (colon < 0) continue;
            rule.declarations.append({part.left(colon).trimmed(), part.mid(colon + 1).trimmed()});
        }
        rules.append(rule);
        pos = close + 1;
    }
    return rules;
}

// Later matches overwrite earlier ones, so the last rule with exactly this selector and its last
// matching declaration decide the result.
QString declaration(const QList<Rule>& rules, const QString& selector, const QString& property) {
    QString found;
    for (const Rule& rule : rules)
        if (rule.selector == selector)
            for (const auto& [name, value] : rule.declarations)
                if (name == property) found = value;
    return found;
}

QColor parse_colour(const QString& text) {
    // The alpha is a fraction: "rgba(0, 0, 0, 0.5)" gives about half opacity. Any other text goes
    // to QColor::fromString, which yields an invalid colour when it cannot parse it.
    static const QRegularExpression rgba(
        QStringLiteral("^rgba\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*([0-9.]+)\\s*\\)$"));
    const QRegularExpressionMatch m = rgba.match(text.trimmed());
    if (m.hasMatch()) {
        QColor c(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        c.setAlphaF(m.captured(4).toFloat());
        return c;
    }
    return QColor::fromString(text.trimmed());
}

QColor blend(const QColor& top, const QColor& bottom) {
    const double a = top.alphaF();
    // Each channel is mixed by top's alpha and rounded: top 255 at alpha 0.3 over bottom 0 gives
    // 76.5 + 0.5, which truncates to 77. The result is opaque, and bottom's alpha is ignored.
    const auto mix = [a](int t, int b) { return static_cast<int>(t * a + b * (1 - a) + 0.5); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()));
}

// Alpha is ignored; only red, green and blue are compared.
bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor& c) { return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

QImage render(QWidget* widget) {
    widget->ensurePolished();
    widget->show();
    QApplication::processEvents();
    return widget->grab().toImage();
}

}  // namespace theme_test
