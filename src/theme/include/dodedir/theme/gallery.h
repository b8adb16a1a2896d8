#pragma once
// A window showing every themed widget and factory product, for looking at both themes side by side.
#include <QWidget>

class QApplication;
class QImage;

namespace dodedir::theme {

class ThemeGallery : public QWidget {
    Q_OBJECT
public:
    // `dark` chooses the variant of the widgets that take it at construction (cards, snippets).
    explicit ThemeGallery(bool dark, QWidget* parent = nullptr);
};

// Applies the theme, builds a gallery for it, lays it out and renders it into an image.
QImage render_theme_gallery(QApplication* app, bool dark);

}  // namespace dodedir::theme
