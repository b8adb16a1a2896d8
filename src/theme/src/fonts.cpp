/*
 * Chooses a font family and builds CSS font declarations from the typography tokens.
 * pick_qfont_family walks the preference list in order and returns the first installed family,
 * falling back to the first preference. The heading and data helpers map size names to token
 * values and pass them to get_font_css.
 */
#include "dodedir/theme/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace dodedir::theme {

using namespace tokens;

QStringList preferred_qfont_families() {
    return {QStringLiteral("Helvetica Neue"), QStringLiteral("Segoe UI"), QStringLiteral("Roboto"),
            QStringLiteral("Arial"), QStringLiteral("Inter")};
}

QString pick_qfont_family(const QStringList& installed) {
    for (const QString& family : preferred_qfont_families())
        if (installed.contains(family, Qt::CaseInsensitive)) return family;
    return preferred_qfont_families().front();
}

QString font_family_for_qfont() {
    // The font database needs a GUI application; without one nothing can be asked.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return preferred_qfont_families().front();
    return pick_qfont_family(QFontDatabase::families());
}

QString get_font_css(int size, int weight, const QString& family, std::optional<double> line_height,
                     const std::optional<QString>& color) {
    QString css = QStringLiteral("font-size: %1px; font-weight: %2; font-family: %3;").arg(size).arg(weight).arg(family);
    // Line height and colour are appended only when given, so a bare call yields just size, weight
    // and family.
    if (line_height) css += QStringLiteral(" line-height: %1;").arg(*line_height);
    if (color) css += QStringLiteral(" color: %1;").arg(*color);
    return css;
}

QString get_heading_style(const QString& level, bool dark) {
    int size = FONT_SIZE_L;
    int weight = FONT_WEIGHT_SEMIBOLD;
    // Any level other than "XL" or "M", unknown strings included, keeps size L at semibold weight.
    if (level == QLatin1String("XL")) {
        size = FONT_SIZE_XL;
        weight = FONT_WEIGHT_BOLD;
    } else if (level == QLatin1String("M")) {
        size = FONT_SIZE_M;
    }
    return get_font_css(size, weight, FONT_FAMILY_DISPLAY, LINE_HEIGHT_TIGHT,
                        QString(dark ? TEXT_PRIMARY_DARK : TEXT_PRIMARY));
}

QString get_data_font_css(const QString& size, bool tabular) {
    int px = FONT_SIZE_DATA_BASE;
    // Any name other than "large" or "small" gets the base data size.
    if (size == QLatin1String("large")) px = FONT_SIZE_DATA_LARGE;
    else if (size == QLatin1String("small")) px = FONT_SIZE_DATA_SMALL;
    return get_font_css(px, FONT_WEIGHT_REGULAR, tabular ? FONT_FAMILY_MONO_TABULAR : FONT_FAMILY_MONO);
}

}  // namespace dodedir::theme
