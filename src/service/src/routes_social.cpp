// Social sign-in: the pages the providers redirect the browser to keep the result under
// (provider, state) until the program fetches it once; registration links the provider's
// profile to an account.
#include <string>

#include "dodedir/service/pages.h"
#include "service_context.h"

namespace dodedir::service {
namespace {

// A code not fetched within ten minutes is dropped.
constexpr std::int64_t SOCIAL_CODE_SECONDS = 600;
// The longest code or ID token kept; longer ones are refused with the failure page.
constexpr std::size_t MAX_CODE_LENGTH = 8192;
const char* const PROVIDERS = "(wechat|google|apple)";
// Allows the same characters and length as valid_state, so a state fetched by path can match one
// stored from a callback.
const char* const STATE = "([A-Za-z0-9_-]{1,128})";

// The callbacks take the state from a query or form value, which no route pattern checks, so it is
// checked here by hand.
bool valid_state(const std::string& state) {
    if (state.empty() || state.size() > 128) return false;
    for (const char c : state) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void keep_code(ServiceContext& context, const std::string& provider, const std::string& state, const std::string& code,
               httplib::Response& res) {
    // Refused input stores nothing and shows the failure page with status 400.
    if (!valid_state(state) || code.empty() || code.size() > MAX_CODE_LENGTH) {
        return reply_html(res, 400, social_result_page(false));
    }
    // Stored under provider and state with the current time. social_code later passes the same
    // provider and state together with the ten-minute limit.
    context.store.put_social_code(provider, state, code, context.now());
    reply_html(res, 200, social_result_page(true));
}

void social_code(ServiceContext& context, const httplib::Request& req, httplib::Response& res) {
    // matches[1] is the provider and matches[2] the state, from the two groups of the route
    // pattern.
    const auto code = context.store.take_social_code(req.matches[1].str(), req.matches[2].str(), context.now(),
                                                     SOCIAL_CODE_SECONDS);
    // When no code is available for this provider and state, the answer is status 200 with a
    // failure message, not an error status.
    if (!code) return reply_failure(res, 200, "waiting for the browser");
    reply_json(res, 200, {{"category", "success"}, {"message", ""}, {"code", *code}});
}

// Each character adds six bits, and a byte is emitted whenever eight are gathered. '=' ends the
// input, and any other character outside the alphabet fails. Example: "QQ" gives 16, then 16<<6|16
// = 1040 with 12 bits, emitting (1040>>4)&0xff = 65 and leaving 4 bits that are dropped.
std::optional<std::string> base64url_decode(std::string_view text) {
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        int digit;
        if (c >= 'A' && c <= 'Z') digit = c - 'A';
        else if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
        else if (c >= '0' && c <= '9') digit = c - '0' + 52;
        else if (c == '-') digit = 62;
        else if (c == '_') digit = 63;
        else if (c == '=') break;
        else return std::nullopt;
        // value keeps growing and may wrap. That is harmless for an unsigned value, because at
        // most the low 13 bits are ever read.
        value = (value << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xff);
        }
    }
    return out;
}

// The "sub" claim of a compact JWT's payload. The signature is not checked: this local
// service cannot reach the provider's keys.
std::string jwt_subject(const std::string& token) {
    const auto first = token.find('.');
    // With fewer than two dots there is no payload, and the subject is "".
    const auto second = first == std::string::npos ? first : token.find('.', first + 1);
    if (second == std::string::npos) return {};
    // The payload is the part between the first two dots; for "h.p.s" that is "p".
    const auto payload = base64url_decode(std::string_view(token).substr(first + 1, second - first - 1));
    if (!payload) return {};
    // Parsed without exceptions, so bad JSON is discarded and gives "", like any non-object.
    const auto claims = nlohmann::json::parse(*payload, nullptr, false);
    return claims.is_object() ? text_field(claims, "sub") : std::string();
}

// The provider's own id of the user: Google's "sub", WeChat's "unionid" or "openid",
// the "sub" of Apple's ID token.
std::string subject_of(const std::string& provider, const nlohmann::json& info) {
    if (provider == "google") return text_field(info, "sub");
    if (provider == "wechat") {
        const auto unionid = text_field(info, "unionid");
        // For WeChat, unionid is used when present, otherwise openid.
        return unionid.empty() ? text_field(info, "openid") : unionid;
    }
    if (provider == "apple") return jwt_subject(text_field(info, "id_token"));
    // Unknown providers have no subject; register_user refuses them before this is reached.
    return {};
}

void register_user(ServiceContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto body = json_body(req, res);
    if (!body) return;
    const auto provider = text_field(*body, "login_type");
    // Only the three providers of the callback routes may register.
    if (provider != "wechat" && provider != "google" && provider != "apple") {
        return reply_failure(res, 400, "unknown login_type");
    }
    const auto info = body->find("user_info");
    if (info == body->end() || !info->is_object()) return reply_failure(res, 400, "user_info must be a JSON object");
    const auto subject = subject_of(provider, *info);
    if (subject.empty()) return reply_failure(res, 400, "user_info names no user");
    // The email is passed as given, or "" when user_info has none. The id that social_user returns
    // is used both in the answer and for the new refresh token.
    const auto id = context.store.social_user(provider, subject, text_field(*info, "email"), context.now());
    reply_json(res, 200,
               {{"category", "success"},
                {"message", "registered"},
                {"data", {{"user_id", id}, {"refresh_token", issue_refresh_token(context, id)}}}});
}

}  // namespace

void add_social_routes(httplib::Server& server, ServiceContext& context) {
    // The pattern becomes "/api/social_code/(wechat|google|apple)/([A-Za-z0-9_-]{1,128})", so
    // other providers or states get no route.
    server.Get(std::string("/api/social_code/") + PROVIDERS + "/" + STATE,
               [&context](const auto& req, auto& res) { social_code(context, req, res); });
    server.Get("/api/google_auth", [&context](const httplib::Request& req, httplib::Response& res) {
        // Google and WeChat redirect with the code and the state in the query string.
        keep_code(context, "google", req.get_param_value("state"), req.get_param_value("code"), res);
    });
    server.Get("/wechat_auth", [&context](const httplib::Request& req, httplib::Response& res) {
        keep_code(context, "wechat", req.get_param_value("state"), req.get_param_value("code"), res);
    });
    // Apple posts a form; the program wants the ID token as its "code".
    server.Post("/api/apple_auth", [&context](const httplib::Request& req, httplib::Response& res) {
        keep_code(context, "apple", req.get_param_value("state"), req.get_param_value("id_token"), res);
    });
    server.Post("/api/register_user", [&context](const auto& req, auto& res) { register_user(context, req, res); });
}

}  // namespace dodedir::service
