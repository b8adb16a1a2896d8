#pragma once
// Factories that give plain Qt widgets the design system's looks, mostly by object name.
#include <QIcon>
#include <QString>
#include <optional>

#include "dodedir/theme/tokens.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace dodedir::theme {

// Buttons: the filled brand button, and the variants named "secondaryButton",
// "secondaryDangerButton", "destructiveButton" and "ghostButton".
QPushButton* create_primary_button(const QString& text, const QIcon& icon = {}, QWidget* parent = nullptr);
QPushButton* create_secondary_button(const QString& text, const QIcon& icon = {}, QWidget* parent = nullptr);
QPushButton* create_secondary_danger_button(const QString& text, const QIcon& icon = {}, QWidget* parent = nullptr);
QPushButton* create_destructive_button(const QString& text, const QIcon& icon = {}, QWidget* parent = nullptr);
QPushButton* create_ghost_button(const QString& text = {}, const QIcon& icon = {}, QWidget* parent = nullptr);

// Line edits; an empty placeholder leaves none. The search input defaults to "Search...".
QLineEdit* create_input(const QString& placeholder = {}, QWidget* parent = nullptr);
QLineEdit* create_password_input(const QString& placeholder = {}, QWidget* parent = nullptr);
QLineEdit* create_search_input(const std::optional<QString>& placeholder = std::nullopt, QWidget* parent = nullptr);

// Labels named "headingLabel", "secondaryLabel", "captionLabel"; a link label ("linkLabel")
// shows an anchor to the URL and opens it with the desktop.
QLabel* create_heading_label(const QString& text, QWidget* parent = nullptr);
QLabel* create_secondary_label(const QString& text, QWidget* parent = nullptr);
QLabel* create_caption_label(const QString& text, QWidget* parent = nullptr);
QLabel* create_link_label(const QString& text, const QString& url, QWidget* parent = nullptr);

// A thin progress bar with its own sheet and the chunk in `colour`.
QProgressBar* create_progress_bar(QWidget* parent = nullptr, const QString& colour = tokens::BRAND);

// One-pixel lines in the light border colour; owners that follow the theme recolour them.
QFrame* create_horizontal_divider(QWidget* parent = nullptr);
QFrame* create_vertical_divider(QWidget* parent = nullptr);
// The sheet of a divider in the given colour.
QString divider_style(const QString& colour);

}  // namespace dodedir::theme
