#include "dodedir/service/accounts.h"

#include <stdexcept>

#include "dodedir/service/crypto.h"
#include "dodedir/service/user_input.h"

namespace dodedir::service {

std::int64_t add_account(Store& store, const std::string& email, const std::string& password, bool verified,
                         std::int64_t now) {
    if (!is_valid_email(email)) throw std::invalid_argument("not an address the program accepts: " + email);
    if (!is_valid_password(password)) {
        throw std::invalid_argument("the password must be 1 to 200 printable ASCII characters (space to tilde)");
    }
    return store.add_user(normalize_email(email), hash_password(password), verified, now);
}

nlohmann::ordered_json user_record(const User& user) {
    return {{"id", user.id}, {"email", user.email}, {"verified", user.verified}};
}

}  // namespace dodedir::service
