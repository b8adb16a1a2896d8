#include "dodedir/theme/log_page.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace dodedir::theme {

LogPage::LogPage(QWidget* parent) : QWidget(parent), browser_(new QTextBrowser(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(500, 500);
    refresh_language();
}

void LogPage::update_data(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    // The browser skips loading a source it already shows; the log grows between openings.
    if (browser_->source() == url) browser_->reload();
    else browser_->setSource(url, QTextDocument::HtmlResource);
}

void LogPage::refresh_language() { setWindowTitle(QCoreApplication::translate("main", "Activity Log")); }

}  // namespace dodedir::theme
