#pragma once
// Making accounts and the user record that sign-in answers carry.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "dodedir/service/store.h"

namespace dodedir::service {

// Adds an account with a password. Throws std::invalid_argument for an address or
// password the program's sign-in form could not send, StoreError when the address exists.
std::int64_t add_account(Store& store, const std::string& email, const std::string& password,
                         bool verified, std::int64_t now);

// {"id", "email", "verified"}: the record the program keeps as the signed-in user.
nlohmann::ordered_json user_record(const User& user);

}  // namespace dodedir::service
