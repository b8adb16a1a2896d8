#pragma once
// An integer spin box whose arrows count the other way: up lowers the value, down raises it,
// for row numbers that grow downwards.
#include <QSpinBox>

namespace dodedir::theme {

class ReverseSpinBox : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
};

}  // namespace dodedir::theme
