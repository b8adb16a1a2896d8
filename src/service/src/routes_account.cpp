// Password sign-in, remembered sign-in and sign-out.
#include <string>

#include "dodedir/service/accounts.h"
#include "dodedir/service/crypto.h"
#include "dodedir/service/user_input.h"
#include "dodedir/service/versions.h"
#include "service_context.h"

namespace dodedir::service {
namespace {

// Sends the success answer of both sign-in routes. The latest version is chosen by the body's
// "system" text, falling back to the general one.
void reply_signed_in(ServiceContext& context, httplib::Response& res, const User& user, const std::string& token,
                     const nlohmann::json& body) {
    reply_json(res, 200,
               {{"category", "success"},
                {"message", "login success"},
                {"user", user_record(user)},
                {"latest_version", context.settings.latest_for(text_field(body, "system")).to_json()},
                {"refresh_token", token}});
}

void client_login(ServiceContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto body = json_body(req, res);
    if (!body) return;
    // Old clients are refused with status 200 and a failure message, as are the other refusals
    // here except the 429.
    if (version_below(text_field(*body, "version"), context.settings.min_client_version)) {
        return reply_failure(res, 200, "version too low");
    }
    const auto email = normalize_email(text_field(*body, "email"));
    // Throttling is keyed by the normalized email and checked before any lookup. The Retry-After
    // header carries the count of the remaining wait.
    if (const auto wait = context.limiter.blocked_for(email, context.clock())) {
        res.set_header("Retry-After", std::to_string(wait->count()));
        return reply_failure(res, 429, "too many attempts");
    }
    const auto user = email.empty() ? std::nullopt : context.store.find_user_by_email(email);
    // An empty or unknown email answers "no user" and is not recorded as a failure; only a wrong
    // password counts toward the limit.
    if (!user) return reply_failure(res, 200, "no user");
    // An account without a password hash is answered as a wrong password and counts as a failure.
    if (user->password_hash.empty() || !verify_password(text_field(*body, "password"), user->password_hash)) {
        context.limiter.record_failure(email, context.clock());
        return reply_failure(res, 200, "wrong password");
    }
    // The limiter is cleared on a correct password, even when the account then turns out to be
    // unverified.
    context.limiter.clear(email);
    if (!user->verified) return reply_failure(res, 200, "unverified email");
    reply_signed_in(context, res, *user, issue_refresh_token(context, user->id), *body);
}

// Signing in again needs the refresh token of an earlier sign-in, not the user id alone.
// Each use replaces the token with a new one.
void auto_login(ServiceContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto body = json_body(req, res);
    if (!body) return;
    if (version_below(text_field(*body, "version"), context.settings.min_client_version)) {
        return reply_failure(res, 200, "version too low");
    }
    // The user id must be a JSON integer; an id given as text finds nothing and answers 401.
    const auto id = body->find("user_id");
    const auto token = text_field(*body, "refresh_token");
    const auto now = context.now();
    const auto user = (id != body->end() && id->is_number_integer()) ? context.store.find_user(id->get<std::int64_t>())
                                                                      : std::nullopt;
    // A missing user, an empty token, or a token the store does not report live for this user all
    // answer 401 with the same message.
    if (!user || token.empty() || !context.store.refresh_token_live(sha256_hex(token), user->id, now)) {
        return reply_failure(res, 401, "invalid refresh token");
    }
    if (!user->verified) return reply_failure(res, 200, "unverified email");
    const auto fresh = random_hex(32);
    // When the store declines the rotation, no new token is handed out and the answer is 401
    // again.
    if (!context.store.rotate_refresh_token(sha256_hex(token), user->id, sha256_hex(fresh), now,
                                            now + REFRESH_TOKEN_SECONDS)) {
        return reply_failure(res, 401, "invalid refresh token");
    }
    reply_signed_in(context, res, *user, fresh, *body);
}

void logout(ServiceContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto body = json_body(req, res);
    if (!body) return;
    const auto token = text_field(*body, "refresh_token");
    if (token.empty()) return reply_failure(res, 400, "refresh_token missing");
    // Unknown and already revoked tokens answer the same, so the answer tells nothing about them.
    context.store.revoke_refresh_token(sha256_hex(token), context.now());
    reply_json(res, 200, {{"category", "success"}, {"message", "logged out"}});
}

}  // namespace

// The handlers capture context by reference, so it must outlive the server.
void add_account_routes(httplib::Server& server, ServiceContext& context) {
    server.Post("/api/client_login", [&context](const auto& req, auto& res) { client_login(context, req, res); });
    server.Post("/api/auto_login", [&context](const auto& req, auto& res) { auto_login(context, req, res); });
    server.Post("/api/logout", [&context](const auto& req, auto& res) { logout(context, req, res); });
}

}  // namespace dodedir::service
