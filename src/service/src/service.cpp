/*
 * Builds and runs the HTTP service. Impl loads the settings and the data folder and owns the
 * store, the attempt limiter, the request log and the context the handlers share. The constructor
 * sets up logging, error and exception handling, then registers the account, info and social
 * routes. Callers bind first, then call serve, which blocks while listening. stop, also run by the
 * destructor, ends serve from another thread, and the two atomics let a stop arriving before or
 * during the start of serve still take effect.
 */
#include "dodedir/service/service.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "dodedir/service/attempt_limiter.h"
#include "dodedir/service/data_dir.h"
#include "dodedir/service/html.h"
#include "dodedir/service/pages.h"
#include "dodedir/service/request_log.h"
#include "dodedir/service/settings.h"
#include "dodedir/service/store.h"
#include "service_context.h"

namespace dodedir::service {

struct Service::Impl {
    // Members are initialised in declaration order, so settings, store, limiter and log exist
    // before context takes references to them. Loading the settings can throw, which aborts
    // construction.
    explicit Impl(ServiceOptions options)
        : settings(load_settings(options.data_dir)),
          store(prepare_data_dir(options.data_dir)),
          log(*options.log),
          context{store, settings, limiter, std::move(options.clock), log} {}

    ServiceSettings settings;
    Store store;
    AttemptLimiter limiter;
    RequestLog log;
    ServiceContext context;
    // Declared after context, so it is destroyed before the context its handlers capture.
    httplib::Server server;
    std::atomic<bool> stop_requested{false};
    std::atomic<bool> serving{false};
};

Service::Service(ServiceOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
    auto& server = impl_->server;
    auto& log = impl_->log;
    // Statistics records with many columns can be large, but nothing the program sends comes near this.
    server.set_payload_max_length(16 * 1024 * 1024);
    // Starts the request timer on the handling thread and returns Unhandled so routing proceeds as
    // usual.
    server.set_pre_routing_handler([&log](const httplib::Request&, httplib::Response&) {
        log.begin();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Runs after each answer and logs the status the handler set.
    server.set_logger([&log](const httplib::Request& req, const httplib::Response& res) {
        log.write(req.method, req.path, res.status);
    });
    // Unknown paths (and any other error without a body of its own) answer with an HTML page.
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // Handlers that wrote a body, such as JSON failures with an error status, keep it.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const auto status = std::to_string(res.status);
        res.set_content(res.status == 404 ? not_found_page() : html_page(status, "<h1>" + status + "</h1>"),
                        "text/html; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    }));
    // Uncaught exceptions from a handler are logged with the masked path and answered as a JSON
    // failure with status 500. A thrown value that is not a std::exception logs "unknown error".
    server.set_exception_handler([&log](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        log.note("error in " + req.method + " " + RequestLog::loggable_path(req.path) + ": " + what);
        reply_failure(res, 500, "server error");
    });
    add_account_routes(server, impl_->context);
    add_info_routes(server, impl_->context);
    add_social_routes(server, impl_->context);
}

Service::~Service() {
    // Ends a serve running in another thread before the members go away.
    stop();
}

int Service::bind(const std::string& host, int port) {
    auto& server = impl_->server;
    // Port 0 asks for any free port, and the port chosen is returned.
    if (port == 0) {
        const int bound = server.bind_to_any_port(host);
        if (bound < 0) throw std::runtime_error("cannot listen on " + host);
        return bound;
    }
    if (!server.bind_to_port(host, port)) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    return port;
}

void Service::serve() {
    impl_->serving = true;
    // Checked after serving is set. A stop that came first is seen here, and a later stop waits
    // for the server to run before stopping it.
    if (!impl_->stop_requested) impl_->server.listen_after_bind();
    impl_->serving = false;
}

void Service::stop() {
    impl_->stop_requested = true;
    // A serve() that has begun but does not accept yet would miss the stop: wait for it.
    while (impl_->serving && !impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->server.stop();
}

}  // namespace dodedir::service
