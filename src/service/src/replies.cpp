/*
 * Shared answering helpers for the request handlers. They write JSON and HTML replies, give
 * failures a category-and-message shape, read a JSON object body and a text field, and issue a
 * refresh token of which the store keeps only the SHA-256 hash.
 */
#include "service_context.h"

#include "dodedir/service/crypto.h"

namespace dodedir::service {

void reply_json(httplib::Response& res, int status, const nlohmann::ordered_json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void reply_failure(httplib::Response& res, int status, const std::string& message) {
    reply_json(res, status, {{"category", "failure"}, {"message", message}});
}

void reply_html(httplib::Response& res, int status, const std::string& page) {
    res.status = status;
    res.set_content(page, "text/html; charset=utf-8");
}

std::optional<nlohmann::json> json_body(const httplib::Request& req, httplib::Response& res) {
    // Parses without exceptions, so malformed text yields a discarded value. Arrays and scalars
    // are refused too, so callers only check for an empty optional.
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        reply_failure(res, 400, "the request body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

std::string text_field(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string issue_refresh_token(ServiceContext& context, std::int64_t user_id) {
    const auto token = random_hex(32);
    const auto now = context.now();
    // The token expires REFRESH_TOKEN_SECONDS after issue. Only its hash goes to the store, and
    // the raw token goes back to the caller.
    context.store.add_refresh_token(sha256_hex(token), user_id, now, now + REFRESH_TOKEN_SECONDS);
    return token;
}

}  // namespace dodedir::service
