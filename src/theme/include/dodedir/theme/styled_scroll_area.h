#pragma once
// A frameless vertical scroll area with the design system's thin scroll bar.
#include <QScrollArea>
#include <optional>

namespace dodedir::theme {

class StyledScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // With `dark` given the area keeps that variant; without it, it follows the application theme.
    explicit StyledScrollArea(QWidget* parent = nullptr, std::optional<bool> dark = std::nullopt);

    // Rebuilds the sheet for the application theme; an area with a fixed variant keeps it.
    void refresh_theme();
    // The variant the area currently shows.
    bool shows_dark() const { return shown_dark_; }

private:
    void apply_variant(bool dark);

    std::optional<bool> fixed_dark_;
    bool shown_dark_ = false;
};

}  // namespace dodedir::theme
