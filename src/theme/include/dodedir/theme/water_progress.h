#pragma once
// A round progress indicator filled with moving water, shown while an update downloads.
#include <QBasicTimer>
#include <QImage>
#include <QProgressBar>
#include <QRectF>
#include <array>

namespace dodedir::theme {

// One rising bubble: its size, horizontal and vertical speeds, and its current offsets
// (percentages of the widget).
struct Pop {
    double size = 0;
    double x_speed = 0;
    double y_speed = 0;
    double x_offset = 0;
    double y_offset = 0;
};

// Where the percentage is written inside a paint area.
struct WaterTextLayout {
    QString number;          // the progress text without "%"; empty when there is nothing to write
    QRectF number_box;
    int number_pixel_size = 0;
    bool percent_sign = false;  // "100" is written alone, larger; other numbers get a smaller "%"
    QRectF percent_box;
    int percent_pixel_size = 0;
};

WaterTextLayout water_text_layout(const QString& progress_text, const QSizeF& paint_size);

class DWaterProgress : public QProgressBar {
    Q_OBJECT
public:
    static constexpr int kFrameIntervalMs = 33;

    explicit DWaterProgress(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {100, 100}; }

    void start();
    void stop();
    bool is_running() const { return timer_.isActive(); }

    // One step of the animation: moves the waves and the bubbles, then repaints.
    void tick();

    // The picture for a paint area of `size` device pixels, clipped to the circle.
    QImage render_frame(const QSize& size);

    double front_offset() const { return front_offset_; }
    double back_offset() const { return back_offset_; }
    const std::array<Pop, 3>& pops() const { return pops_; }
    const QImage& front_wave_image() const { return front_image_; }
    const QImage& back_wave_image() const { return back_image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ensure_wave_images(const QSize& paint_size);

    QImage front_image_;
    QImage back_image_;
    double front_offset_;
    double back_offset_ = 0;
    std::array<Pop, 3> pops_;
    QBasicTimer timer_;
};

}  // namespace dodedir::theme
