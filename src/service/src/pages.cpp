/*
 * Builds the HTML bodies of the browser pages: a fixed list of information pages, the account
 * page, the announcement page, the result page of a social sign-in and the 404 page. Every page is
 * wrapped by html_page with a title. Text taken from a request passes through html_escape.
 * Announcement data goes into an HTML comment ahead of the announcement's own HTML.
 */
#include "dodedir/service/pages.h"

#include <nlohmann/json.hpp>

#include "dodedir/service/html.h"

namespace dodedir::service {

const std::vector<InfoPage>& info_pages() {
    // A function-local static, built once on first call. The routes keep references to its
    // entries, which stay valid for the rest of the program.
    static const std::vector<InfoPage> PAGES = {
        {"/register", "Register",
         "<h1>Register</h1>\n<p>Accounts of this local service are added on the machine that runs it:</p>\n"
         "<pre>dodedir-service add-user you@example.com</pre>\n<p>The password is read from standard input.</p>"},
        {"/reset_password", "Reset password",
         "<h1>Reset password</h1>\n<p>This local service sends no e-mail. Remove the account's database entry "
         "or use a new data folder, then add the account again with <code>dodedir-service add-user</code>.</p>"},
        {"/download", "Download",
         "<h1>Download</h1>\n<p>Build the latest version from the source tree with <code>scripts/setup</code>.</p>"},
        {"/docs", "Documentation",
         "<h1>Documentation</h1>\n<p>The vertical merge stacks the tables of many workbooks; the horizontal "
         "merge places statements side by side. See the README of the source tree.</p>"},
        {"/contact", "Contact", "<h1>Contact</h1>\n<p>This is a local service; ask the person who runs it.</p>"},
        {"/release", "Release notes",
         "<h1>Release notes</h1>\n<p>See the history of the source tree for what changed.</p>"},
    };
    return PAGES;
}

std::string account_page(std::string_view email, std::string_view user_id) {
    std::string body = "<h1>Account</h1>\n";
    // The email wins when both are given; with neither, the page shows only the heading and the
    // note below.
    if (!email.empty()) {
        body += "<p>Account: " + html_escape(email) + "</p>\n";
    } else if (!user_id.empty()) {
        body += "<p>User id: " + html_escape(user_id) + "</p>\n";
    }
    body += "<p>Addresses of this local service are verified by whoever runs it: add the account again "
            "without <code>--unverified</code>.</p>";
    return html_page("Account", body);
}

std::string announcement_page(const Announcement* announcement) {
    // A null announcement means the settings hold none for the language asked for.
    if (announcement == nullptr) return html_page("Announcement", "<p>No announcement.</p>");
    const nlohmann::ordered_json hidden = {{"validation_date", announcement->validation_date},
                                           {"intended_system_builds", announcement->intended_system_builds}};
    // dump() escapes control characters, so the comment stays on one line; "-->" inside
    // a text would end the comment early and is written with an escaped ">".
    std::string data = hidden.dump();
    for (std::size_t at = data.find("-->"); at != std::string::npos; at = data.find("-->", at)) {
        data.replace(at + 2, 1, "\\u003e");
    }
    // The announcement's HTML follows the comment as it is, without escaping.
    return html_page("Announcement", "<!-- Hidden data: " + data + " -->\n" + announcement->html);
}

std::string social_result_page(bool stored) {
    // stored picks the success or the failure page; the caller sets the status.
    return stored ? html_page("Signed in", "<h1>Signed in</h1>\n<p>You can close this window and return to the program.</p>")
                  : html_page("Sign-in failed",
                              "<h1>Sign-in failed</h1>\n<p>The provider's answer was incomplete. Close this window "
                              "and try again from the program.</p>");
}

std::string not_found_page() { return html_page("Not found", "<h1>404 Not Found</h1>\n<p>No page here.</p>"); }

}  // namespace dodedir::service
