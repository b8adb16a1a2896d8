// dodedir-service: the local stand-in for the vendor web service.
//   dodedir-service [--host 127.0.0.1] [--port N] [--data DIR]
//   dodedir-service add-user EMAIL [--data DIR] [--unverified]   (password on standard input)
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dodedir/service/accounts.h"
#include "dodedir/service/data_dir.h"
#include "dodedir/service/service.h"
#include "dodedir/service/store.h"

namespace {

using namespace dodedir::service;

constexpr const char* USAGE =
    "usage: dodedir-service [--host HOST] [--port N] [--data DIR]\n"
    "       dodedir-service add-user EMAIL [--data DIR] [--unverified]   (password on standard input)\n";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    bool add_user = false;
    std::string email;
    bool unverified = false;
    std::string host = "127.0.0.1";
    int port = 8765;
    std::optional<std::filesystem::path> data;
};

int parse_port(const std::string& text) {
    std::size_t used = 0;
    int port = -1;
    try {
        port = std::stoi(text, &used);
    } catch (const std::exception&) {
    }
    if (used != text.size() || port < 0 || port > 65535) throw UsageError("--port: not a port number: " + text);
    return port;
}

Options parse_options(const std::vector<std::string>& args) {
    Options options;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "add-user") {
        options.add_user = true;
        if (args.size() < 2 || args[1].rfind("--", 0) == 0) throw UsageError("add-user needs an e-mail address");
        options.email = args[1];
        i = 2;
    }
    for (; i < args.size(); ++i) {
        const auto& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--data") {
            options.data = value();
        } else if (arg == "--unverified" && options.add_user) {
            options.unverified = true;
        } else if (arg == "--host" && !options.add_user) {
            options.host = value();
        } else if (arg == "--port" && !options.add_user) {
            options.port = parse_port(value());
        } else {
            throw UsageError("unknown argument: " + arg);
        }
    }
    return options;
}

// One line from standard input without its line end; no echo when it is a terminal.
std::string read_password_line(const char* prompt) {
    const bool terminal = ::isatty(STDIN_FILENO) == 1;
    termios saved{};
    if (terminal) {
        std::cerr << prompt << std::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool got = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (!got && line.empty()) throw std::runtime_error("no password on standard input");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int add_user(const Options& options) {
    const auto dir = options.data.value_or(default_data_dir());
    Store store(prepare_data_dir(dir));
    const auto password = read_password_line("Password: ");
    if (::isatty(STDIN_FILENO) == 1 && read_password_line("Repeat password: ") != password) {
        throw std::runtime_error("the passwords differ");
    }
    const auto now = unix_seconds(system_now());
    const auto id = add_account(store, options.email, password, !options.unverified, now);
    std::cout << "added " << options.email << " (user id " << id << (options.unverified ? ", unverified" : "")
              << ") in " << dir.string() << std::endl;
    return 0;
}

int serve(const Options& options) {
    // SIGINT and SIGTERM are taken by one thread that stops the server; every other
    // thread (the server's workers included) inherits the blocked mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    Service service(ServiceOptions{options.data.value_or(default_data_dir())});
    const int port = service.bind(options.host, options.port);
    std::thread stopper([&service, &signals] {
        int received = 0;
        sigwait(&signals, &received);
        service.stop();
    });
    std::cout << "listening on http://" << options.host << ":" << port << std::endl;
    service.serve();
    // When serving ended by itself, wake the stopper so it can be joined.
    ::kill(::getpid(), SIGTERM);
    stopper.join();
    std::cerr << "stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << USAGE;
        return 0;
    }
    try {
        const auto options = parse_options(std::vector<std::string>(argv + 1, argv + argc));
        return options.add_user ? add_user(options) : serve(options);
    } catch (const UsageError& e) {
        std::cerr << "dodedir-service: " << e.what() << '\n' << USAGE;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "dodedir-service: " << e.what() << '\n';
        return 1;
    }
}
