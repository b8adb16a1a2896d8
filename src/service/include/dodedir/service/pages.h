#pragma once
// The web pages of the service: those the program opens in the browser, the
// announcement pages and the pages that end a social sign-in in the browser.
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/service/settings.h"

namespace dodedir::service {

struct InfoPage {
    std::string path;  // "/register"
    std::string title;
    std::string body_html;
};

// "/register", "/reset_password", "/download", "/docs", "/contact", "/release".
const std::vector<InfoPage>& info_pages();

// "/account": names the address or user id it was opened for (escaped).
std::string account_page(std::string_view email, std::string_view user_id);

// The announcement page; with an announcement it carries, on one line, the comment
// "<!-- Hidden data: {...} -->" with "validation_date" and "intended_system_builds".
// Without one the page has no such comment, so the program shows nothing.
std::string announcement_page(const Announcement* announcement);

// Shown in the browser after a provider redirected to the service.
std::string social_result_page(bool stored);

std::string not_found_page();

}  // namespace dodedir::service
