#pragma once
// A framed panel with a vertical layout, in the light or dark card look.
#include <QFrame>

class QLayout;
class QVBoxLayout;

namespace dodedir::theme {

class Card : public QFrame {
    Q_OBJECT
public:
    explicit Card(QWidget* parent = nullptr, bool dark = false);

    void addWidget(QWidget* widget);
    void addLayout(QLayout* layout);
    QVBoxLayout* card_layout() const { return layout_; }

private:
    QVBoxLayout* layout_;
};

}  // namespace dodedir::theme
