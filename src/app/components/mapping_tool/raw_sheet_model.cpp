/*
 * Serves a fixed frame of sheet rows to a Qt table view. Each cell gets display text, rows inside
 * the header band get a translucent grey background, and cells whose trimmed text is a keyword
 * entry get a key icon. The rows, entries and band are set once in the constructor and not
 * modified afterwards.
 */
#include "components/mapping_tool/raw_sheet_model.h"

#include <QColor>
#include <QIcon>

#include "dodedir/app/resource_paths.h"
#include "dodedir/theme/tokens.h"
#include "dodedir/vertical/white_space.h"

namespace dodedir::app {

RawSheetModel::RawSheetModel(Frame rows, std::vector<std::string> entries, RowBand band, QObject* parent)
    : QAbstractTableModel(parent), rows_(std::move(rows)), entries_(entries.begin(), entries.end()), band_(band) {}

QString RawSheetModel::shown_text(const CellValue& v) {
    if (v.is_missing()) return {};
    if (v.is_text()) {
        if (vertical::trim_white_space(v.as_text()).empty()) return {};
        // Only the shown text is altered; is_keyword still matches against the cell's own text.
        return QString::fromUtf8(v.as_text().data(), static_cast<qsizetype>(v.as_text().size()))
            .replace(QLatin1Char('|'), QLatin1Char('~'));
    }
    return QString::fromStdString(to_text(v));
}

bool RawSheetModel::is_keyword(const CellValue& v) const {
    // Matching uses the trimmed text, so keyword cells with surrounding blanks still get the key;
    // non-text cells never do.
    return v.is_text() && entries_.count(std::string(vertical::trim_white_space(v.as_text()))) > 0;
}

int RawSheetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.rows());
}

int RawSheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.cols());
}

QVariant RawSheetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const CellValue& v = rows_.at(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
    switch (role) {
    case Qt::DisplayRole:
        return shown_text(v);
    case Qt::BackgroundRole: {
        const auto row = static_cast<std::size_t>(index.row());
        // The band is inclusive at both ends; band 4..9 greys rows 4 through 9 and no others.
        if (row < band_.first || row > band_.last) return {};
        QColor grey(QString::fromLatin1(theme::tokens::DISABLED));
        // Alpha 110 of 255 makes the grey partly transparent over the row.
        grey.setAlpha(110);
        return grey;
    }
    case Qt::DecorationRole:
        if (is_keyword(v)) return QIcon(set_svg_icon(QStringLiteral("icon_key.svg")));
        return {};
    default:
        return {};
    }
}

QVariant RawSheetModel::headerData(int section, Qt::Orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    // Both orientations show the 0-based index, the same numbering RowBand uses.
    return QString::number(section);
}

}  // namespace dodedir::app
