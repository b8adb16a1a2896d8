// Version check, announcements, statistics, AI mapping and the browser pages.
#include <stdexcept>

#include "dodedir/service/html.h"
#include "dodedir/service/mapping_suggestion.h"
#include "dodedir/service/pages.h"
#include "service_context.h"

namespace dodedir::service {
namespace {

void version_check(ServiceContext& context, const httplib::Request& req, httplib::Response& res) {
    // A missing "system" parameter reads as "", which falls back to the general latest version
    // unless the settings list "" itself.
    const auto system = req.get_param_value("system");
    reply_json(res, 200,
               {{"category", "success"},
                {"message", ""},
                {"latest_version", context.settings.latest_for(system).to_json()}});
}

void announcement(ServiceContext& context, const httplib::Request& req, httplib::Response& res) {
    // The route's pattern lets only "cn" or "en" through, so announcements under other keys are
    // never served.
    const auto found = context.settings.announcements.find(req.matches[1].str());
    reply_html(res, 200, announcement_page(found == context.settings.announcements.end() ? nullptr : &found->second));
}

// The user id of a body, when it names an existing account.
std::optional<std::int64_t> known_user(ServiceContext& context, const nlohmann::json& body) {
    const auto id = body.find("user_id");
    // A user id given as text or as a fraction is treated as unknown.
    if (id == body.end() || !id->is_number_integer()) return std::nullopt;
    const auto user = context.store.find_user(id->get<std::int64_t>());
    return user ? std::optional(user->id) : std::nullopt;
}

// The program deletes a record answered with 500 and sends it again after anything but 200 or 500,
// so a record that can never be stored is refused with 500.
void stats(ServiceContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto body = json_body(req, res);
    if (!body) return;
    // Refusals carry both "message" and "result" and use status 500, per the comment above.
    const auto refuse = [&res](const std::string& why) {
        reply_json(res, 500, {{"category", "failure"}, {"result", "failure"}, {"message", why}});
    };
    const auto user = known_user(context, *body);
    if (!user) return refuse("unknown user_id");
    const auto record = body->find("stats");
    if (record == body->end() || !record->is_object()) return refuse("stats must be a JSON object");
    // The record is kept as its JSON text, with the user id and the current time.
    context.store.add_stats(*user, record->dump(), context.now());
    reply_json(res, 200, {{"category", "success"}, {"result", "success"}, {"message", "stored"}});
}

void mapping(ServiceContext& context, const httplib::Request& req, httplib::Response& res) {
    const auto body = json_body(req, res);
    if (!body) return;
    // An unknown user is answered with status 200 and "no user", unlike the 400 for a malformed
    // body.
    if (!known_user(context, *body)) return reply_failure(res, 200, "no user");
    const auto new_chat = body->find("new_chat");
    const auto prompt = body->find("prompt");
    // The prompt is required even when new_chat is false, though only suggest_mapping reads it.
    if (new_chat == body->end() || !new_chat->is_boolean() || prompt == body->end()) {
        return reply_failure(res, 400, "prompt and new_chat are required");
    }
    nlohmann::ordered_json answer;
    if (new_chat->get<bool>()) {
        try {
            // suggest_mapping reports a prompt that is not a list of lists of texts by
            // std::invalid_argument, which becomes a 400 here. Other exceptions reach the
            // service's exception handler.
            answer = suggest_mapping(*prompt);
        } catch (const std::invalid_argument& e) {
            return reply_failure(res, 400, e.what());
        }
    } else {
        // The answer is then a plain JSON text instead of an object from header to spelling.
        answer = chat_reply();
    }
    // Both kinds of answer are nested under message.answer.
    reply_json(res, 200, {{"category", "success"}, {"message", {{"answer", answer}}}});
}

}  // namespace

void add_info_routes(httplib::Server& server, ServiceContext& context) {
    server.Get("/api/version/check", [&context](const auto& req, auto& res) { version_check(context, req, res); });
    server.Get("/announcement/(cn|en)", [&context](const auto& req, auto& res) { announcement(context, req, res); });
    server.Post("/api/stats", [&context](const auto& req, auto& res) { stats(context, req, res); });
    server.Post("/v2/mapping", [&context](const auto& req, auto& res) { mapping(context, req, res); });
    for (const auto& page : info_pages()) {
        // page refers into the static list of info_pages, which lives for the whole program, so
        // the capture stays valid.
        server.Get(page.path, [&page](const auto&, auto& res) { reply_html(res, 200, html_page(page.title, page.body_html)); });
    }
    // Query values are passed as given; account_page escapes them.
    server.Get("/account", [](const httplib::Request& req, httplib::Response& res) {
        reply_html(res, 200, account_page(req.get_param_value("email"), req.get_param_value("user_id")));
    });
}

}  // namespace dodedir::service
