#pragma once
// Checks on the e-mail addresses and passwords that accounts are made with.
#include <string>
#include <string_view>

namespace dodedir::service {

// ASCII letters, digits and !#$%&'*+/=?^_`{|}~.- with one "@" between a non-empty
// local part and domain: the addresses the program's sign-in form lets a user type.
bool is_valid_email(std::string_view email);

// 1 to 200 printable ASCII characters (space to tilde): what the sign-in form accepts.
bool is_valid_password(std::string_view password);

// The form accounts are looked up by: ASCII letters in lower case.
std::string normalize_email(std::string_view email);

}  // namespace dodedir::service
