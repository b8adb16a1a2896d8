#pragma once
// The HTTP service: endpoints, pages, request log and shutdown.
#include <filesystem>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "dodedir/service/clock.h"

namespace dodedir::service {

struct ServiceOptions {
    std::filesystem::path data_dir;  // database and settings.json
    Clock clock = system_now;
    std::ostream* log = &std::cerr;  // request log
};

class Service {
public:
    // Opens the database and reads the settings; throws std::runtime_error naming what failed.
    explicit Service(ServiceOptions options);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Binds host:port (0: a free port) and returns the port; throws when binding fails.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns once every request under way is answered.
    void serve();
    // Safe from any thread, also before serve() has started accepting.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dodedir::service
