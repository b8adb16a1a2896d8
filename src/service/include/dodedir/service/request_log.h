#pragma once
// One line per request: method, path, status and milliseconds. Query strings and
// bodies are never written, and the state token of social code paths is masked.
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

namespace dodedir::service {

class RequestLog {
public:
    explicit RequestLog(std::ostream& out) : out_(out) {}

    // Marks the start of the request handled by the calling thread.
    void begin();
    // Writes the line of the request handled by the calling thread.
    void write(std::string_view method, std::string_view path, int status);
    // Writes a line that is not about one request (start, stop, errors).
    void note(std::string_view text);

    // path as it may be written: the last part of "/api/social_code/P/STATE" becomes "***".
    static std::string loggable_path(std::string_view path);

private:
    std::ostream& out_;
    std::mutex mutex_;
};

}  // namespace dodedir::service
