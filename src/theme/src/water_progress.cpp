/*
 * A round progress indicator drawn as water filling a circle: two wave bands scroll in opposite
 * directions at a height set by value(), bubbles rise, and the percentage is written in white on
 * top. start runs a timer whose ticks move the waves and bubbles and request a repaint, and
 * paintEvent renders a frame at device pixels and draws it. Each frame is painted into an
 * off-screen image and then masked to a circle. Wave images come from an SVG template and are
 * cached until the widget's device size changes.
 */
#include "dodedir/theme/water_progress.h"

#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

#include "dodedir/theme/fonts.h"

namespace dodedir::theme {

namespace {

// A band on a 383 by 115 canvas: a gentle irregular wave within the top 15 units, flat bottom.
// Both ends meet at the same height so that two copies side by side join without a step.
constexpr const char* kWaveSvg = R"SVG(<svg xmlns="http://www.w3.org/2000/svg" width="383" height="115" viewBox="0 0 383 115">
<path fill="%1" d="M0,8 C40,0 70,0 100,7 C130,14 160,15 195,9 C230,3 255,2 285,8 C320,15 350,13 383,8 L383,115 L0,115 Z"/>
</svg>)SVG";

QImage render_wave(const QString& colour, const QSize& size) {
    // The template's %1 fill becomes the colour, and the band is stretched to the requested size,
    // so it need not keep its 383 by 115 proportions.
    QSvgRenderer renderer(QString::fromLatin1(kWaveSvg).arg(colour).toUtf8());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void draw_text(QPainter& painter, const QRectF& box, int pixel_size, const QString& text) {
    QFont font(font_family_for_qfont());
    // Clamped to 1 because a pixel size below 1 is not accepted, which a very small widget could
    // produce.
    font.setPixelSize(std::max(pixel_size, 1));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

WaterTextLayout water_text_layout(const QString& progress_text, const QSizeF& s) {
    WaterTextLayout layout;
    // Removes every % sign; an empty result means no text is drawn at all.
    layout.number = QString(progress_text).remove(QLatin1Char('%'));
    if (layout.number.isEmpty()) return layout;
    // Three digits need a wider box, so 100 is centred with no separate % sign; on a 200 by 200
    // frame the box is 120 by 70 at (40, 65) with 70 px text.
    if (layout.number == QLatin1String("100")) {
        const QSizeF box(s.width() * 0.6, s.height() * 0.35);
        layout.number_box = QRectF(QPointF((s.width() - box.width()) / 2, (s.height() - box.height()) / 2), box);
        layout.number_pixel_size = qRound(s.height() * 0.35);
        return layout;
    }
    // Example for a 200 by 200 frame: the number box is 90 by 80 at (45, 60) with 80 px text, and
    // the % box spans x 135 to 175 and y 100 to 140 with 40 px text, bottom-aligned with the
    // number.
    const QSizeF box(s.width() * 0.45, s.height() * 0.4);
    layout.number_box = QRectF(QPointF(s.width() * 0.45 * 0.5, (s.height() - box.height()) / 2), box);
    layout.number_pixel_size = qRound(s.height() * 0.4);
    layout.percent_sign = true;
    layout.percent_box = QRectF(QPointF(layout.number_box.right(), layout.number_box.bottom() - s.height() * 0.2),
                                QPointF(layout.number_box.right() + s.width() * 0.2, layout.number_box.bottom()));
    layout.percent_pixel_size = layout.number_pixel_size / 2;
    return layout;
}

DWaterProgress::DWaterProgress(QWidget* parent)
    : QProgressBar(parent),
      front_offset_(width()),
      pops_{{{7, -1.8, 0.6}, {8, 1.2, 1.0}, {11, 0.8, 1.6}}} {
    setRange(0, 100);
    setTextVisible(true);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(1, 153, 248, 63));
    shadow->setBlurRadius(12);
    setGraphicsEffect(shadow);
}

// QBasicTimer delivers its ticks to timerEvent; calling start while running restarts it.
void DWaterProgress::start() { timer_.start(kFrameIntervalMs, this); }

void DWaterProgress::stop() { timer_.stop(); }

void DWaterProgress::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId()) tick();
    else QProgressBar::timerEvent(event);
}

void DWaterProgress::tick() {
    // Steps are per-second speeds divided by frames per second; e.g. a 40 ms interval gives 25
    // frames, so each tick moves the front band 1.6 and the back band 2.4 percent of the canvas
    // width. The max keeps the division away from zero.
    const double interval = std::max(kFrameIntervalMs, 1);
    const double front_step = 40.0 / (1000.0 / interval);
    const double back_step = 60.0 / (1000.0 / interval);
    const int canvas_width = static_cast<int>(width() * devicePixelRatioF());

    // The front band scrolls left and the back band right, both in device pixels.
    front_offset_ -= front_step * canvas_width / 100.0;
    back_offset_ += back_step * canvas_width / 100.0;
    if (front_offset_ > canvas_width) front_offset_ = canvas_width;
    // Once the front band has travelled its own width minus the canvas width past zero, it jumps
    // back to the right edge.
    if (front_offset_ < -(front_image_.width() - canvas_width)) front_offset_ = canvas_width;
    // The back band wraps to 0 after one full band width; the second copy drawn one width to its
    // left covers the seam.
    if (back_offset_ > back_image_.width()) back_offset_ = 0;

    const double bubble_speed = 25.0 / (1000.0 / interval);
    for (Pop& pop : pops_) {
        pop.y_offset += bubble_speed * pop.y_speed;
        // Bubbles rise in percent of height and restart at the bottom once they pass the water
        // level given by value().
        if (pop.y_offset > value()) pop.y_offset = 0;
        // 3.14 rather than pi keeps the sway of the original animation.
        pop.x_offset = std::sin(pop.y_offset / 100.0 * 2 * 3.14) * 18 * pop.x_speed + 50;
    }
    update();
}

void DWaterProgress::ensure_wave_images(const QSize& s) {
    // Bands are five times the frame width to leave room to scroll, and 1.1 times the height so
    // that at value 100, where the band starts 10 percent above the top, it still reaches the
    // bottom.
    const QSize wanted(static_cast<int>(s.width() * 5.0), static_cast<int>(s.height() * 1.1));
    if (front_image_.size() != wanted) front_image_ = render_wave(QStringLiteral("#01C4FF"), wanted);
    if (back_image_.size() != wanted) back_image_ = render_wave(QStringLiteral("#007DFF"), wanted);
}

QImage DWaterProgress::render_frame(const QSize& s) {
    ensure_wave_images(s);
    // Example: value 60 on a 200 px high frame puts the band's top at (100 - 60 - 10) * 2 = 60 px,
    // ten points above the value itself.
    const double water_y = (100.0 - value() - 10) * s.height() / 100.0;

    QImage water(s, QImage::Format_ARGB32_Premultiplied);
    water.fill(Qt::transparent);
    {
        QPainter p(&water);
        p.setRenderHint(QPainter::Antialiasing);
        // Source mode writes the gradient ellipse as is, including its alpha, instead of blending
        // it with the transparent image.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        QLinearGradient gradient(0, 0, 0, s.height());
        gradient.setColorAt(0, QColor(QStringLiteral("#1F08FF")));
        QColor bottom(QStringLiteral("#50FFF7"));
        bottom.setAlphaF(0.28f);
        gradient.setColorAt(1, bottom);
        gradient.setSpread(QGradient::PadSpread);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        // The radii are one pixel larger than half the size, so the fill overruns the circle mask
        // and no gap shows at the edge after clipping.
        p.drawEllipse(QPointF(s.width() / 2.0, s.height() / 2.0), s.width() / 2.0 + 1, s.height() / 2.0 + 1);

        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(QPointF(back_offset_, water_y), back_image_);
        p.drawImage(QPointF(back_offset_ - back_image_.width(), water_y), back_image_);
        p.drawImage(QPointF(front_offset_, water_y), front_image_);
        p.drawImage(QPointF(front_offset_ - front_image_.width(), water_y), front_image_);

        // Bubbles are drawn only when the value is above 30.
        if (value() > 30) {
            p.setBrush(QColor(255, 255, 255, 76));
            for (const Pop& pop : pops_)
                p.drawEllipse(QRectF(pop.x_offset * s.width() / 100.0, (100.0 - pop.y_offset) * s.height() / 100.0,
                                     pop.size * s.width() / 100.0, pop.size * s.height() / 100.0));
        }

        if (isTextVisible()) {
            const WaterTextLayout layout = water_text_layout(text(), QSizeF(s));
            if (!layout.number.isEmpty()) draw_text(p, layout.number_box, layout.number_pixel_size, layout.number);
            if (layout.percent_sign)
                draw_text(p, layout.percent_box, layout.percent_pixel_size, QStringLiteral("%"));
        }
    }

    QImage clipped(s, QImage::Format_ARGB32_Premultiplied);
    clipped.fill(Qt::transparent);
    QPainter p(&clipped);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(QPointF(0, 0), QSizeF(s)));
    // SourceIn keeps the water only where the white ellipse was drawn, clipping the frame to a
    // circle with an antialiased edge.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.drawImage(0, 0, water);
    p.end();
    return clipped;
}

void DWaterProgress::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // Renders at device pixels and tags the image with the ratio, so drawImage places it at
    // logical size without scaling it.
    QImage frame = render_frame((QSizeF(size()) * ratio).toSize());
    frame.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), frame);
}

}  // namespace dodedir::theme
