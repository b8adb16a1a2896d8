#pragma once
// The common-word check on the sample sheet: where the keyword cells lie
// relative to the header rows decides whether the keyword is set.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "dodedir/core/frame.h"

namespace dodedir::app {

// How the sample sheet's rows are shown: a text with every '|' as '~', any
// other value in its text form, a missing value empty.
QString sample_display_text(const CellValue& value);

// The entries of a common-word text: the pieces between '|', empty pieces
// dropped. They are compared with the displayed cell texts.
QStringList common_word_entries(const QString& common_word);

enum class KeywordState {
    None,           // no keyword cell in the sample
    Set,            // keyword cells in exactly one header row
    NotUnique,      // keyword cells in two or more header rows
    OutsideHeader,  // keyword cells only outside the header rows
};

struct KeywordCheck {
    KeywordState state = KeywordState::None;
    int anchor_row = -1;  // the header row holding the keyword when it is set
    // Cells (x = column, y = row) that show an icon: the key when the keyword
    // is set, the warning when it is not unique. Cells outside the header rows
    // never show one.
    QList<QPoint> marked_cells;
};

// Checks the common word on the first `rows` rows of the sample against the
// 0-based header rows head_start..head_end.
KeywordCheck check_keyword(const Frame& sample, int rows, int head_start, int head_end, const QString& common_word);

}  // namespace dodedir::app
