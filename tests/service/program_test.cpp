// The dodedir-service program itself: adding users from standard input, serving, and
// shutting down on SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "service_fixture.h"

namespace dodedir::service::testing {
namespace {

using nlohmann::json;

// Result of one program run: how it ended, and what it wrote to standard output and standard
// error.
struct Run {
    // Stays -1 until wait_exit fills it in.
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts the program with args; its standard input is a pipe (returned in stdin_fd when
// asked for), its standard output goes to out_fd's pipe when given, else to a file.
pid_t spawn(const std::vector<std::string>& args, const std::filesystem::path& scratch, int* stdin_fd, int* stdout_fd,
            const std::vector<std::string>& env = {}) {
    // stdin_fd must not be null, because the parent stores the write end through it without a
    // check.
    int in_pipe[2];
    int out_pipe[2] = {-1, -1};
    // O_CLOEXEC keeps the parent's pipe ends out of the executed program. dup2 clears the flag on
    // the copies, so the child's standard streams survive exec. Without it, the child would hold
    // the write end of its own input and never see end of input.
    if (::pipe2(in_pipe, O_CLOEXEC) != 0 || (stdout_fd && ::pipe2(out_pipe, O_CLOEXEC) != 0)) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in_pipe[0], STDIN_FILENO);
        // Without a pipe for output, standard output goes to the file "out" in scratch, which run
        // reads back after the exit.
        const int out = stdout_fd ? out_pipe[1] : ::open((scratch / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open((scratch / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(err, STDERR_FILENO);
        // putenv changes only the forked child's environment, so the test process keeps its own.
        for (const auto& assignment : env) ::putenv(const_cast<char*>(assignment.c_str()));
        std::vector<char*> argv;
        // The build supplies the program's path, which serves both as the file to execute and as
        // argv[0].
        std::string program = DODEDIR_SERVICE_BINARY;
        argv.push_back(program.data());
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        // execv needs a null-terminated argument list; if the exec fails, the child leaves with
        // 127.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in_pipe[0]);
    *stdin_fd = in_pipe[1];
    // The parent closes the child's ends, so end of input and end of output are seen once the
    // other side closes.
    if (stdout_fd) {
        ::close(out_pipe[1]);
        *stdout_fd = out_pipe[0];
    }
    return pid;
}

// A normal exit gives its code; a death by signal gives 128 plus the signal number, e.g. 137 for
// signal 9.
int wait_exit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Feeds input in one write, then closes the pipe so the program sees end of input, waits for the
// exit, and only then reads the captured files, so they are complete.
Run run(const std::vector<std::string>& args, const std::string& input, const std::vector<std::string>& env = {}) {
    TempDir scratch;
    int in = -1;
    const pid_t pid = spawn(args, scratch.path(), &in, nullptr, env);
    // A short write is recorded as a test failure rather than retried.
    if (::write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) ADD_FAILURE() << "short write";
    ::close(in);
    Run result;
    result.exit_code = wait_exit(pid);
    result.out = read_file(scratch.path() / "out");
    result.err = read_file(scratch.path() / "err");
    return result;
}

TEST(Program, AddUserReadsThePasswordFromStandardInput) {
    TempDir data;
    const auto dir = data.path().string();
    // The password arrives on standard input with its newline, and the confirmation names the
    // address.
    const auto added = run({"add-user", "eve@example.com", "--data", dir}, "s3cret pass\n");
    EXPECT_EQ(added.exit_code, 0) << added.err;
    EXPECT_NE(added.out.find("eve@example.com"), std::string::npos) << added.out;
    // Without --unverified the new user is stored as verified.
    EXPECT_EQ(query_text(data.path() / "service.sqlite3", "SELECT verified FROM users WHERE email = 'eve@example.com'"),
              "1");
    const auto bytes = read_file(data.path() / "service.sqlite3");
    // The password text must not appear anywhere in the database file's bytes.
    EXPECT_EQ(bytes.find("s3cret pass"), std::string::npos);
    // The database file carries no group or other permissions.
    EXPECT_EQ(std::filesystem::status(data.path() / "service.sqlite3").permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);

    // A mixed-case address is stored in lower case, and a "\r\n" line end is accepted.
    const auto unverified = run({"add-user", "Zed@Example.com", "--data", dir, "--unverified"}, "pw\r\n");
    EXPECT_EQ(unverified.exit_code, 0) << unverified.err;
    EXPECT_EQ(query_text(data.path() / "service.sqlite3", "SELECT verified FROM users WHERE email = 'zed@example.com'"),
              "0");

    // Rejected input (existing or malformed address, bad password) exits with 1; a malformed
    // command line exits with 2.
    const struct {
        std::vector<std::string> args;
        std::string input;
        int exit_code;
    } refused[] = {
        {{"add-user", "eve@example.com", "--data", dir}, "other\n", 1},  // exists already
        {{"add-user", "EVE@example.com", "--data", dir}, "other\n", 1},  // the same address
        {{"add-user", "new@example.com", "--data", dir}, "\n", 1},       // empty password
        {{"add-user", "new@example.com", "--data", dir}, "", 1},         // nothing on standard input
        {{"add-user", "new@example.com", "--data", dir}, "p\xc3\xa4ss\n", 1},  // not typeable in the program
        {{"add-user", "not an address", "--data", dir}, "pw\n", 1},
        {{"add-user"}, "pw\n", 2},
        {{"add-user", "new@example.com", "--port", "1"}, "pw\n", 2},
        {{"--port", "http"}, "", 2},
        {{"--bogus"}, "", 2},
    };
    for (const auto& c : refused) {
        const auto result = run(c.args, c.input);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "") << ": " << result.err;
        // Every refusal explains itself on standard error.
        EXPECT_FALSE(result.err.empty());
    }
    // None of the refused runs added a row: only eve and zed exist.
    EXPECT_EQ(query_text(data.path() / "service.sqlite3", "SELECT COUNT(*) FROM users"), "2");
}

TEST(Program, DefaultDataFolderFollowsXdgDataHome) {
    TempDir home;
    // Without --data, the database goes to the "brindle-dodedir-service" folder under
    // XDG_DATA_HOME.
    const auto added = run({"add-user", "eve@example.com"}, "pw\n", {"XDG_DATA_HOME=" + home.path().string()});
    EXPECT_EQ(added.exit_code, 0) << added.err;
    EXPECT_TRUE(std::filesystem::exists(home.path() / "brindle-dodedir-service" / "service.sqlite3"));
}

TEST(Program, ServesUntilSigtermAndSaysWhereItListens) {
    TempDir data;
    ASSERT_EQ(run({"add-user", "eve@example.com", "--data", data.path().string()}, "s3cret\n").exit_code, 0);

    TempDir scratch;
    int in = -1;
    int out = -1;
    // Port 0 lets the system choose the port. Output goes through a pipe, so the first line can be
    // read while the program keeps running.
    const pid_t pid = spawn({"--port", "0", "--data", data.path().string()}, scratch.path(), &in, &out);
    std::string first_line;
    char c;
    while (::read(out, &c, 1) == 1 && c != '\n') first_line += c;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(first_line, match, std::regex(R"(listening on http://127\.0\.0\.1:([0-9]+))")))
        << first_line;
    const int port = std::stoi(match[1]);
    EXPECT_GT(port, 0);

    httplib::Client client("127.0.0.1", port);
    const auto res = client.Post("/api/client_login",
                                 json({{"email", "eve@example.com"}, {"password", "s3cret"}, {"version", "1.5.2"}}).dump(),
                                 "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body)["category"], "success");

    ::kill(pid, SIGTERM);
    EXPECT_EQ(wait_exit(pid), 0);
    ::close(in);
    ::close(out);
    const auto err = read_file(scratch.path() / "err");
    // The request log goes to standard error as method, path and status, followed by more text.
    EXPECT_NE(err.find("POST /api/client_login 200 "), std::string::npos) << err;
    // The password sent in the body must not reach the log.
    EXPECT_EQ(err.find("s3cret"), std::string::npos) << err;
}

}  // namespace
}  // namespace dodedir::service::testing
