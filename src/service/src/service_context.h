#pragma once
// What the request handlers share, and the helpers they answer with.
#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "dodedir/service/attempt_limiter.h"
#include "dodedir/service/clock.h"
#include "dodedir/service/request_log.h"
#include "dodedir/service/settings.h"
#include "dodedir/service/store.h"

namespace dodedir::service {

// Refresh tokens live as long as the program's remembered sign-in: 30 days.
inline constexpr std::int64_t REFRESH_TOKEN_SECONDS = 2592000;

struct ServiceContext {
    Store& store;
    const ServiceSettings& settings;
    AttemptLimiter& limiter;
    Clock clock;
    RequestLog& log;

    std::int64_t now() const { return unix_seconds(clock()); }
};

void reply_json(httplib::Response& res, int status, const nlohmann::ordered_json& body);
void reply_failure(httplib::Response& res, int status, const std::string& message);
void reply_html(httplib::Response& res, int status, const std::string& page);

// The request body as a JSON object; otherwise answers 400 and returns nothing.
std::optional<nlohmann::json> json_body(const httplib::Request& req, httplib::Response& res);

// The text under key, or "" when it is missing or not a text.
std::string text_field(const nlohmann::json& object, const char* key);

// A fresh refresh token for user_id; only its hash is stored.
std::string issue_refresh_token(ServiceContext& context, std::int64_t user_id);

void add_account_routes(httplib::Server& server, ServiceContext& context);
void add_info_routes(httplib::Server& server, ServiceContext& context);
void add_social_routes(httplib::Server& server, ServiceContext& context);

}  // namespace dodedir::service
