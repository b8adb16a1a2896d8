#pragma once
// Small plain HTML pages.
#include <string>
#include <string_view>

namespace dodedir::service {

// & < > " ' written as entities.
std::string html_escape(std::string_view text);

// A whole UTF-8 page; title is escaped here, body_html is taken as it is.
std::string html_page(std::string_view title, std::string_view body_html);

}  // namespace dodedir::service
