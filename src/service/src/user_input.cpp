/*
 * Validates emails and passwords by size and ASCII character class, and lowercases emails.
 */
#include "dodedir/service/user_input.h"

#include <algorithm>

namespace dodedir::service {
namespace {

// Accepts only ASCII letters, digits and the listed punctuation, so any non-ASCII byte fails.
bool email_char(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    constexpr std::string_view OTHERS = "@.!#$%&'*+/=?^_`{|}~-";
    return OTHERS.find(c) != std::string_view::npos;
}

}  // namespace

// For 1 to 100 allowed characters with exactly one '@' that is neither first nor last: "a@b"
// passes, "@b", "a@" and "a@b@c" fail. Dots are not checked.
bool is_valid_email(std::string_view email) {
    if (email.empty() || email.size() > 100) return false;
    if (!std::all_of(email.begin(), email.end(), email_char)) return false;
    const auto at = email.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < email.size() &&
           email.find('@', at + 1) == std::string_view::npos;
}

bool is_valid_password(std::string_view password) {
    if (password.empty() || password.size() > 200) return false;
    return std::all_of(password.begin(), password.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Only ASCII A–Z change; other bytes are kept.
std::string normalize_email(std::string_view email) {
    std::string out(email);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace dodedir::service
