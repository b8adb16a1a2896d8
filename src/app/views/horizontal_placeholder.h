#pragma once
// Stands in for the horizontal merge wizard on the main window until the
// wizard exists: it has the wizard's signals and refresh calls, and like the
// wizard it keeps whatever it holds while it is hidden.
#include <QWidget>

class QLabel;

namespace dodedir::app {

class HorizontalPlaceholder : public QWidget {
    Q_OBJECT
public:
    explicit HorizontalPlaceholder(QWidget* parent = nullptr);

public slots:
    void refresh_theme();
    void refresh_language();

signals:
    void workflow_cancelled();
    void workflow_completed(const QString& output_path);

private:
    QLabel* label_;
};

// The horizontal merge widget the main window shows; the one place that
// decides which widget that is.
QWidget* create_horizontal_merge_widget(QWidget* parent);

}  // namespace dodedir::app
