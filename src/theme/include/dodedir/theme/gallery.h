#pragma once
// A window showing every themed widget and factory product, for looking at both themes side by side.
#include <QWidget>

namespace dodedir::theme {

class ThemeGallery : public QWidget {
    Q_OBJECT
public:
    // `dark` chooses the variant of the widgets that take it at construction (cards, snippets).
    explicit ThemeGallery(bool dark, QWidget* parent = nullptr);
};

}  // namespace dodedir::theme
