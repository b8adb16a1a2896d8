/*
 * A spin box with swapped steps: stepBy negates each step, and stepEnabled flips which direction
 * is allowed at each limit unless the box wraps or is read-only.
 */
#include "dodedir/theme/reverse_spin_box.h"

namespace dodedir::theme {

void ReverseSpinBox::stepBy(int steps) { QSpinBox::stepBy(-steps); }

QAbstractSpinBox::StepEnabled ReverseSpinBox::stepEnabled() const {
    if (wrapping() || isReadOnly()) return QSpinBox::stepEnabled();
    StepEnabled enabled = StepNone;
    if (value() > minimum()) enabled |= StepUpEnabled;
    if (value() < maximum()) enabled |= StepDownEnabled;
    return enabled;
}

}  // namespace dodedir::theme
