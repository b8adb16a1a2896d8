/*
 * Decides whether a common word identifies exactly one header row of the sample. The word is split
 * at '|' into entries, and each text cell is compared by its displayed form. The number of
 * distinct header rows holding a match chooses the state, and matches outside the header count
 * only when none fall inside.
 */
#include "vertical/keyword_check.h"

#include <QSet>
#include <algorithm>

namespace dodedir::app {

QString sample_display_text(const CellValue& value) {
    if (value.is_missing()) return {};
    if (value.is_text()) {
        const std::string_view text = value.as_text();
        QString out = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // Replacing '|' keeps cell text from ever containing the entry separator.
        out.replace(QLatin1Char('|'), QLatin1Char('~'));
        return out;
    }
    return QString::fromStdString(to_text(value));
}

QStringList common_word_entries(const QString& common_word) {
    return common_word.split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

KeywordCheck check_keyword(const Frame& sample, int rows, int head_start, int head_end, const QString& common_word) {
    KeywordCheck out;
    const QStringList entries = common_word_entries(common_word);
    // An empty word, or one made only of '|', gives None.
    if (entries.isEmpty()) return out;
    const QSet<QString> wanted(entries.begin(), entries.end());

    // The scan stops at the sample's end if it has fewer than `rows` rows.
    const int shown = std::min(rows, static_cast<int>(sample.rows()));
    QList<QPoint> inside;
    QSet<int> header_rows_hit;
    bool outside = false;
    for (int r = 0; r < shown; ++r) {
        for (std::size_t c = 0; c < sample.cols(); ++c) {
            const CellValue& v = sample.at(static_cast<std::size_t>(r), c);
            if (!v.is_text() || !wanted.contains(sample_display_text(v))) continue;
            if (r >= head_start && r <= head_end) {
                inside.append(QPoint(static_cast<int>(c), r));
                header_rows_hit.insert(r);
            } else {
                outside = true;
            }
        }
    }
    // With header 0..2 and "Name|ID", matches in rows 1 and 1 give Set with anchor 1. Matches in
    // rows 1 and 2 give NotUnique, and a match only in row 7 gives OutsideHeader.
    if (header_rows_hit.size() == 1) {
        out.state = KeywordState::Set;
        out.anchor_row = *header_rows_hit.begin();
        out.marked_cells = inside;
    } else if (header_rows_hit.size() > 1) {
        out.state = KeywordState::NotUnique;
        out.marked_cells = inside;
    } else if (outside) {
        out.state = KeywordState::OutsideHeader;
    }
    return out;
}

}  // namespace dodedir::app
