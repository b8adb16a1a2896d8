#pragma once
// The "Origin" window: the header string of a cell as the render found it,
// one label per level.
#include <QWidget>

class QGroupBox;

namespace dodedir::app {

class OriginalColumnName : public QWidget {
    Q_OBJECT
public:
    explicit OriginalColumnName(const QString& header, QWidget* parent = nullptr);

    QStringList level_texts() const;

public slots:
    void refresh_language();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGroupBox* group_;
};

}  // namespace dodedir::app
