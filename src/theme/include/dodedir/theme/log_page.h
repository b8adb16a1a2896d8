#pragma once
// The Activity Log window: a text browser showing the HTML log file.
#include <QWidget>

class QTextBrowser;

namespace dodedir::theme {

class LogPage : public QWidget {
    Q_OBJECT
public:
    explicit LogPage(QWidget* parent = nullptr);

    // Shows the HTML file at `path`, reading it again even when it was shown before.
    void update_data(const QString& path);
    void refresh_language();
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace dodedir::theme
