// The water-level progress indicator: text placement, water line, bubbles, the animation step
// and when the wave images are rebuilt.
#include <QGraphicsDropShadowEffect>
#include <QtTest>
#include <cmath>

#include "dodedir/theme/water_progress.h"
#include "theme_test_support.h"

using namespace dodedir::theme;
using theme_test::describe;

namespace {

// Rendered front-wave pixels are compared with this colour exactly, so the wave body must be drawn
// opaque and unblended.
const QColor kFrontWave(0x01, 0xC4, 0xFF);

// Pure white pixels (text) inside `box`.
int white_pixels(const QImage& image, const QRect& box) {
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Above 240 on every channel counts as white, so pale anti-aliased text edges are
            // counted as well.
            if (c.red() > 240 && c.green() > 240 && c.blue() > 240) ++count;
        }
    return count;
}

}  // namespace

// Each slot builds its own DWaterProgress; nothing is shared between slots.
class WaterProgressTest : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void text_layout_data();
    void text_layout();
    void text_is_drawn_where_laid_out();
    void water_line_and_circle();
    void bubbles_only_above_thirty();
    void one_step_moves_waves_and_wraps_them();
    void bubbles_restart_when_they_pass_the_value();
    void wave_images_are_rebuilt_only_on_resize();
    void animates_between_start_and_stop();
};

void WaterProgressTest::defaults() {
    DWaterProgress water;
    QCOMPARE(water.sizeHint(), QSize(100, 100));
    QCOMPARE(water.minimum(), 0);
    QCOMPARE(water.maximum(), 100);
    QVERIFY(!water.is_running());
    QCOMPARE(water.back_offset(), 0.0);
    // At construction the front wave's offset equals the widget's width, and the back wave's is 0.
    QCOMPARE(water.front_offset(), double(water.width()));
    const Pop expected[] = {{7, -1.8, 0.6}, {8, 1.2, 1.0}, {11, 0.8, 1.6}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(water.pops()[i].size, expected[i].size);
        QCOMPARE(water.pops()[i].x_speed, expected[i].x_speed);
        QCOMPARE(water.pops()[i].y_speed, expected[i].y_speed);
        QCOMPARE(water.pops()[i].y_offset, 0.0);
    }
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(water.graphicsEffect());
    QVERIFY(shadow != nullptr);
    QCOMPARE(shadow->offset(), QPointF(0, 6));
    QCOMPARE(shadow->color(), QColor(1, 153, 248, 63));
    QCOMPARE(shadow->blurRadius(), 12.0);
}

// For a 200 by 200 area, "100" gets a wide box and no separate sign. "45" and "0" share a 90 by 80
// box, with a 40 by 40 percent box placed right after it (45 + 90 = 135) and aligned to its bottom
// (60 + 80 = 140 = 100 + 40).
void WaterProgressTest::text_layout_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QRectF>("number_box");
    QTest::addColumn<int>("number_px");
    QTest::addColumn<bool>("percent");
    QTest::addColumn<QRectF>("percent_box");
    QTest::addColumn<int>("percent_px");
    // A paint area of 200 by 200.
    QTest::newRow("100 alone") << "100%" << "100" << QRectF(40, 65, 120, 70) << 70 << false << QRectF() << 0;
    QTest::newRow("45 with a smaller percent sign")
        << "45%" << "45" << QRectF(45, 60, 90, 80) << 80 << true << QRectF(135, 100, 40, 40) << 40;
    QTest::newRow("0") << "0%" << "0" << QRectF(45, 60, 90, 80) << 80 << true << QRectF(135, 100, 40, 40) << 40;
    QTest::newRow("no text") << "" << "" << QRectF() << 0 << false << QRectF() << 0;
}

void WaterProgressTest::text_layout() {
    QFETCH(QString, text);
    QFETCH(QString, number);
    QFETCH(QRectF, number_box);
    QFETCH(int, number_px);
    QFETCH(bool, percent);
    QFETCH(QRectF, percent_box);
    QFETCH(int, percent_px);
    const WaterTextLayout layout = water_text_layout(text, QSizeF(200, 200));
    QCOMPARE(layout.number, number);
    QCOMPARE(layout.number_box, number_box);
    QCOMPARE(layout.number_pixel_size, number_px);
    QCOMPARE(layout.percent_sign, percent);
    QCOMPARE(layout.percent_box, percent_box);
    QCOMPARE(layout.percent_pixel_size, percent_px);
}

void WaterProgressTest::text_is_drawn_where_laid_out() {
    DWaterProgress water;
    water.resize(200, 200);
    // Right of the "100" box but inside the "%" box of other values.
    const QRect percent_only(162, 102, 12, 36);
    water.setValue(45);
    QImage frame = water.render_frame(QSize(200, 200));
    QVERIFY(white_pixels(frame, QRect(45, 60, 90, 80)) > 50);
    QVERIFY2(white_pixels(frame, percent_only) > 0, "45 has a separate percent sign");
    water.setValue(100);
    frame = water.render_frame(QSize(200, 200));
    QVERIFY(white_pixels(frame, QRect(40, 65, 120, 70)) > 50);
    QCOMPARE(white_pixels(frame, percent_only), 0);
}

void WaterProgressTest::water_line_and_circle() {
    DWaterProgress water;
    water.setTextVisible(false);
    const QSize s(200, 200);
    const QColor back_wave(0x00, 0x7D, 0xFF);
    // Counts pixels exactly equal to either wave colour in rows top to bottom.
    const auto wave_pixels = [&](const QImage& frame, int top, int bottom) {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < s.width(); ++x)
                if (frame.pixelColor(x, y) == kFrontWave || frame.pixelColor(x, y) == back_wave) ++count;
        return count;
    };
    water.setValue(0);
    QImage frame = water.render_frame(s);
    // The corners stay transparent because drawing is confined to the circle.
    QCOMPARE(frame.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(frame.pixelColor(199, 199).alpha(), 0);
    // The water line sits at 90% of the height: waves only below it.
    QCOMPARE(wave_pixels(frame, 0, 179), 0);
    QVERIFY(wave_pixels(frame, 180, 199) > 0);
    water.setValue(100);
    frame = water.render_frame(s);
    for (int y : {30, 100, 190})
        QVERIFY2(frame.pixelColor(100, y) == kFrontWave, qPrintable(QString("full circle at y %1").arg(y)));
}

// Bubbles appear only above 30: the same bubble positions drawn at 31 show them, and at 30 the
// plain wave. The first render builds the wave images, and 20 steps lift the bubbles off 0.
void WaterProgressTest::bubbles_only_above_thirty() {
    DWaterProgress water;
    water.setTextVisible(false);
    water.resize(200, 200);
    water.setValue(31);
    water.render_frame(QSize(200, 200));
    for (int i = 0; i < 20; ++i) water.tick();
    const QImage with = water.render_frame(QSize(200, 200));
    water.setValue(30);
    const QImage without = water.render_frame(QSize(200, 200));
    // A bubble is white at alpha 76 composited over the front wave.
    const QColor bubble = theme_test::blend(QColor(255, 255, 255, 76), kFrontWave);
    for (const Pop& pop : water.pops()) {
        QVERIFY(pop.y_offset > 0 && pop.y_offset <= 30);
        // Bubble coordinates are in a 100-unit square scaled by 2 for the 200 px frame, with y
        // measured up from the bottom; a bubble at x 50 of size 8 is centred at (50 + 4) * 2 =
        // 108.
        const QPoint centre(qRound((pop.x_offset + pop.size / 2) * 2), qRound((100 - pop.y_offset + pop.size / 2) * 2));
        QVERIFY2(without.pixelColor(centre) == kFrontWave, qPrintable(describe(without.pixelColor(centre))));
        QVERIFY2(theme_test::near(with.pixelColor(centre), bubble),
                 qPrintable(describe(with.pixelColor(centre)) + " expected " + describe(bubble)));
    }
}

void WaterProgressTest::one_step_moves_waves_and_wraps_them() {
    QWidget parent;
    // The parent owns and deletes the progress widget.
    auto& water = *new DWaterProgress(&parent);  // a child starts 100 wide
    water.resize(100, 100);
    water.render_frame(QSize(100, 100));  // wave images 500 by 110
    QCOMPARE(water.front_offset(), 100.0);
    // Steps at 33 ms: front 40 / (1000 / 33) = 1.32, back 60 / (1000 / 33) = 1.98, per 100 px of width.
    water.tick();
    QVERIFY(qFuzzyCompare(water.front_offset(), 100 - 1.32));
    QVERIFY(qFuzzyCompare(water.back_offset(), 1.98));

    int front_wrap = 0;
    int back_wrap = 0;
    // Starts at step 2 because step 1 is already done; a wrap shows up as the first increase of
    // front or the first decrease of back.
    for (int t = 2; t <= 400; ++t) {
        const double front = water.front_offset();
        const double back = water.back_offset();
        water.tick();
        if (front_wrap == 0 && water.front_offset() > front) {
            front_wrap = t;
            QCOMPARE(water.front_offset(), 100.0);
        }
        if (back_wrap == 0 && water.back_offset() < back) {
            back_wrap = t;
            QCOMPARE(water.back_offset(), 0.0);
        }
    }
    // The front wave returns to the width once it passes -(500 - 100); the back one to 0 past 500.
    QCOMPARE(front_wrap, 379);
    QCOMPARE(back_wrap, 253);
}

void WaterProgressTest::bubbles_restart_when_they_pass_the_value() {
    DWaterProgress water;
    // The value caps how high bubbles rise: 10 here.
    water.setValue(10);
    // The third bubble rises 25 / (1000 / 33) * 1.6 = 1.32 per step: 9.24 after 7 steps, past 10 at the 8th.
    for (int i = 0; i < 7; ++i) water.tick();
    QVERIFY(qFuzzyCompare(water.pops()[2].y_offset, 7 * 1.32));
    // While rising, x sways on a sine of the rise, with amplitude 18 * 0.8, around 50.
    QVERIFY(qFuzzyCompare(water.pops()[2].x_offset, std::sin(7 * 1.32 / 100 * 2 * 3.14) * 18 * 0.8 + 50));
    water.tick();
    // Passing the value sends the bubble back to y 0 and x 50.
    QCOMPARE(water.pops()[2].y_offset, 0.0);
    QCOMPARE(water.pops()[2].x_offset, 50.0);
    for (int i = 0; i < 200; ++i) {
        water.tick();
        for (const Pop& pop : water.pops()) QVERIFY(pop.y_offset <= 10);
    }
}

// Wave images are 5 times the width by 1.1 times the height (100 gives 500 by 110, 120 by 80 gives
// 600 by 88), and are kept while the size is unchanged, as the unchanged cacheKey shows.
void WaterProgressTest::wave_images_are_rebuilt_only_on_resize() {
    DWaterProgress water;
    water.setValue(45);
    water.render_frame(QSize(100, 100));
    QCOMPARE(water.front_wave_image().size(), QSize(500, 110));
    QCOMPARE(water.back_wave_image().size(), QSize(500, 110));
    const qint64 front_key = water.front_wave_image().cacheKey();
    const qint64 back_key = water.back_wave_image().cacheKey();
    for (int i = 0; i < 5; ++i) {
        water.tick();
        water.render_frame(QSize(100, 100));
    }
    QCOMPARE(water.front_wave_image().cacheKey(), front_key);
    QCOMPARE(water.back_wave_image().cacheKey(), back_key);

    water.render_frame(QSize(120, 80));
    QCOMPARE(water.front_wave_image().size(), QSize(600, 88));
    QVERIFY(water.front_wave_image().cacheKey() != front_key);
    QVERIFY(water.back_wave_image().cacheKey() != back_key);

    // Painting the widget builds them for its own size.
    water.resize(140, 140);
    water.grab();
    QCOMPARE(water.front_wave_image().size(), QSize(700, 154));
}

void WaterProgressTest::animates_between_start_and_stop() {
    DWaterProgress water;
    water.resize(100, 100);
    water.render_frame(QSize(100, 100));
    water.start();
    QVERIFY(water.is_running());
    // QTRY_VERIFY keeps processing events until the timer has moved the back wave; after stop, a
    // 100 ms wait spans about three 33 ms steps, yet the offset must not change.
    QTRY_VERIFY(water.back_offset() > 0);
    water.stop();
    QVERIFY(!water.is_running());
    const double stopped_at = water.back_offset();
    QTest::qWait(100);
    QCOMPARE(water.back_offset(), stopped_at);
}

QTEST_MAIN(WaterProgressTest)
#include "water_progress_test.moc"
