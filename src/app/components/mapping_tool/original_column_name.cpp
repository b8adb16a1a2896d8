/*
 * Shows a header text split at '|' into one selectable label per level, with sunken vertical lines
 * between the labels, inside a titled group. It opens as an application-modal window that deletes
 * itself on close. level_texts reads the labels back through their shared object name, and Escape
 * closes the window.
 */
#include "components/mapping_tool/original_column_name.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "dodedir/theme/tokens.h"

namespace dodedir::app {

OriginalColumnName::OriginalColumnName(const QString& header, QWidget* parent)
    : QWidget(parent, Qt::Window), group_(new QGroupBox(this)) {
    setObjectName(QStringLiteral("OriginalColumnName"));
    // Application modality blocks the other windows until this one closes. Deleting on close lets
    // a QPointer to it become null.
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(200, 100);

    auto* row = new QHBoxLayout(group_);
    row->setSpacing(theme::tokens::SPACING_SM);
    // For example, "A|B|C" gives three labels and two lines. Text without '|', including empty
    // text, gives a single label.
    const QStringList levels = header.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < levels.size(); ++i) {
        if (i > 0) {
            auto* line = new QFrame(group_);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            row->addWidget(line);
        }
        auto* label = new QLabel(levels.at(i), group_);
        label->setObjectName(QStringLiteral("label_level"));
        label->setFixedHeight(25);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(label);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    // Calling this last sets the translated window and group titles for the first time.
    refresh_language();
}

QStringList OriginalColumnName::level_texts() const {
    QStringList out;
    // The object name separates the level labels from any other QLabel below the group.
    for (const QLabel* label : group_->findChildren<QLabel*>(QStringLiteral("label_level"))) out.append(label->text());
    return out;
}

void OriginalColumnName::refresh_language() {
    setWindowTitle(QCoreApplication::translate("OriginalColumnName", "Origin"));
    group_->setTitle(QCoreApplication::translate("OriginalColumnName", "Original Column"));
}

void OriginalColumnName::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window. Every other key goes to the base handler.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace dodedir::app
