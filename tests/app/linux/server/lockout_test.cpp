// sheethost itself under the load that any local process can put on it
// without the token, and a dozen pages beside: a thousand idle connections,
// a hundred that drip their headers a byte a second and fifty open event
// streams, all at once. Once they are open, a valid request is still
// answered within 100 ms (the one that comes right behind them within 500),
// the page's input still reaches the machine, a stranger's event stream is
// refused, one stream beyond the cap is refused with the reason, the slow
// connections are cut off at their deadline, and Ctrl+C still stops the
// program within a second with all of that open again.
#include "raw_http.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace sheethost {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kIdle = 1000;
constexpr int kDripping = 100;
constexpr int kStreams = 50;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Room for every connection of this test, both of whose ends may count.
void RaiseDescriptorLimit()
{
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const rlim_t wanted = 2 * (kIdle + kDripping + kStreams) + 512;
    if (limit.rlim_cur >= wanted) {
        return;
    }
    limit.rlim_cur = wanted;
    // The hard limit too, which a privileged process (CI's root) may raise.
    limit.rlim_max = std::max(limit.rlim_max, wanted);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0)
        << "cannot raise the descriptor limit to " << wanted << ": " << std::strerror(errno);
}

// sheethost on a free port, with a settings folder and a style sheet of its own.
class Sheethost {
public:
    explicit Sheethost(const fs::path &folder)
    {
        fs::create_directories(folder / "windows");
        fs::create_directories(folder / "dist");
        std::ofstream(folder / "dist" / "98.css") << "body{}";
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string windows = (folder / "windows").string();
        const std::string css = (folder / "dist").string();
        std::vector<std::string> args = {SHEETHOST_PATH,  "--port",    "0",
                                         "--windows-dir", windows,     "--web-dir",
                                         TAVIXL_WEB_DIR,  "--css-dir", css};
        std::vector<char *> argv;
        for (std::string &arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, SHEETHOST_PATH, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        output_ = out[0];
    }
    ~Sheethost()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            close(output_);
        }
    }

    // Waits for the address line; answers whether it came.
    bool WaitForAddress()
    {
        const std::string before = "open http://127.0.0.1:";
        std::string text;
        const Clock::time_point until = Clock::now() + 20s;
        while (pid_ > 0 && Clock::now() < until) {
            pollfd wait{output_, POLLIN, 0};
            if (poll(&wait, 1, 100) <= 0) {
                continue;
            }
            char chunk[512];
            const ssize_t got = read(output_, chunk, sizeof(chunk));
            if (got <= 0) {
                return false;
            }
            text.append(chunk, static_cast<size_t>(got));
            // "open http://127.0.0.1:PORT/?token=TOKEN" and its line end.
            const size_t at = text.find(before);
            const size_t end = at == std::string::npos ? at : text.find('\n', at);
            if (end != std::string::npos) {
                const std::string address =
                    text.substr(at + before.size(), end - at - before.size());
                const size_t slash = address.find("/?token=");
                if (slash == std::string::npos) {
                    return false;
                }
                port = std::stoi(address.substr(0, slash));
                token = address.substr(slash + 8);
                return token.size() == 32;
            }
        }
        return false;
    }

    // Sends SIGINT; answers how long the program took to exit, if it did
    // within `bound`, and how.
    std::optional<Clock::duration> Interrupt(std::chrono::milliseconds bound, int &status)
    {
        const Clock::time_point start = Clock::now();
        kill(pid_, SIGINT);
        while (Clock::now() - start < bound) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return Clock::now() - start;
            }
            std::this_thread::sleep_for(2ms);
        }
        return std::nullopt;
    }

    int port = 0;
    std::string token;

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

// Whether the server has closed `socket` (it says nothing before it does).
bool ServerClosed(int socket)
{
    pollfd look{socket, POLLIN, 0};
    return poll(&look, 1, 0) > 0;
}

class LockoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("lockout_test_" + std::to_string(getpid()));
        RaiseDescriptorLimit();
    }
    void TearDown() override
    {
        for (std::vector<int> *sockets : {&idle_, &dripping_, &streams_}) {
            CloseAll(*sockets);
        }
        fs::remove_all(folder_);
    }
    static void CloseAll(std::vector<int> &sockets)
    {
        for (int socket : sockets) {
            close(socket);
        }
        sockets.clear();
    }

    // The strangers' part of the load: connections that say nothing, and
    // ones that have sent the first byte of a request.
    void OpenStrangers(int port)
    {
        for (int i = 0; i < kIdle; ++i) {
            const int socket = rawhttp::Connect(port);
            ASSERT_GE(socket, 0) << "idle connection " << i;
            idle_.push_back(socket);
        }
        for (int i = 0; i < kDripping; ++i) {
            const int socket = rawhttp::Connect(port);
            ASSERT_GE(socket, 0) << "dripping connection " << i;
            dripping_.push_back(socket);
            ASSERT_TRUE(rawhttp::SendAll(socket, "G"));
        }
    }

    // A connection that has asked for an event stream, or -1.
    int OpenStream(int port, const std::string &request)
    {
        const int socket = rawhttp::Connect(port);
        if (socket >= 0) {
            streams_.push_back(socket);
            if (!rawhttp::SendAll(socket, request)) {
                return -1;
            }
        }
        return socket;
    }

    fs::path folder_;
    std::vector<int> idle_;
    std::vector<int> dripping_;
    std::vector<int> streams_;
};

TEST_F(LockoutTest, NoLocalProcessLocksThePageOut)
{
    Sheethost program(folder_);
    ASSERT_TRUE(program.WaitForAddress()) << "sheethost did not print its address";
    const int port = program.port;
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const rawhttp::Fields token = {{"X-Tavixl-Token", program.token}};
    const std::string streamRequest = rawhttp::Request("GET", "/events", host, token);

    // The pages: their streams are read all along, as a browser reads them.
    for (int i = 0; i < kStreams; ++i) {
        ASSERT_GE(OpenStream(port, streamRequest), 0) << "stream " << i;
    }
    std::vector<std::string> streamed(kStreams);
    auto drainStreams = [&] {
        char chunk[65536];
        for (int i = 0; i < kStreams; ++i) {
            ssize_t got;
            while ((got = recv(streams_[i], chunk, sizeof(chunk), MSG_DONTWAIT)) > 0) {
                streamed[i].append(chunk, static_cast<size_t>(got));
                // Only the most recent part matters for what is looked for.
                if (streamed[i].size() > (1u << 20)) {
                    streamed[i].erase(0, streamed[i].size() - (1u << 19));
                }
            }
        }
    };

    const Clock::time_point loadStart = Clock::now();
    OpenStrangers(port);
    ASSERT_FALSE(HasFatalFailure());
    const std::string dripText = "ET /app.js HTTP/1.1\r\nHost: " + host + "\r\n";
    size_t dripped = 1;
    Clock::time_point lastDrip = Clock::now();
    const double loadOpened = Milliseconds(Clock::now() - loadStart);

    // The first request comes behind all of those new connections, which
    // the server takes one after another.
    const Clock::time_point firstSent = Clock::now();
    auto first = rawhttp::Exchange(port, rawhttp::Request("GET", "/app.js", host, token));
    const double behindTheFlood = Milliseconds(Clock::now() - firstSent);
    ASSERT_TRUE(first) << "no answer to a valid request";
    EXPECT_EQ(first->status, 200);

    // Valid requests, one after another, while all of that holds.
    std::vector<double> answers;
    uint64_t seq = 0;
    double slowestInput = 0;
    const Clock::time_point windowEnd = Clock::now() + 2100ms;
    while (Clock::now() < windowEnd) {
        if (Clock::now() - lastDrip >= 1s && dripped < dripText.size()) {
            for (int socket : dripping_) {
                rawhttp::SendAll(socket, dripText.substr(dripped, 1));
            }
            ++dripped;
            lastDrip = Clock::now();
        }
        drainStreams();

        const Clock::time_point start = Clock::now();
        auto file = rawhttp::Exchange(port, rawhttp::Request("GET", "/app.js", host, token));
        answers.push_back(Milliseconds(Clock::now() - start));
        ASSERT_TRUE(file) << "no answer to a valid request";
        EXPECT_EQ(file->status, 200);

        // A page's input, and the snapshot that answers it on a stream.
        const Clock::time_point sent = Clock::now();
        auto input =
            rawhttp::Exchange(port, rawhttp::Request("POST", "/input", host, token,
                                                     R"({"kind":"move","x":3,"y":3,"seq":)" +
                                                         std::to_string(++seq) + "}"));
        answers.push_back(Milliseconds(Clock::now() - sent));
        ASSERT_TRUE(input) << "no answer to an input";
        EXPECT_EQ(input->status, 204) << input->body;
        const std::string answered = "\"inputSeq\":" + std::to_string(seq) + ",";
        bool seen = false;
        while (!seen && Clock::now() - sent < 1s) {
            drainStreams();
            seen = std::all_of(streamed.begin(), streamed.end(), [&](const std::string &text) {
                return text.find(answered) != std::string::npos;
            });
            if (!seen) {
                std::this_thread::sleep_for(1ms);
            }
        }
        ASSERT_TRUE(seen) << "input " << seq << " did not reach every page's stream";
        slowestInput = std::max(slowestInput, Milliseconds(Clock::now() - sent));
        std::this_thread::sleep_for(20ms);
    }
    const double heldFor = Milliseconds(Clock::now() - loadStart);

    // A stranger's stream is refused and closed, however many ask, and
    // takes no place from the pages.
    for (int i = 0; i < 20; ++i) {
        auto stranger = rawhttp::Exchange(port, rawhttp::Request("GET", "/events", host));
        ASSERT_TRUE(stranger) << "no answer to a stranger's stream";
        EXPECT_EQ(stranger->status, 401) << stranger->body;
    }
    // The pages' streams are capped: one beyond the cap is refused with
    // the reason, and the cap counts the pages' streams only.
    std::optional<rawhttp::Answer> beyondCap;
    size_t openAtRefusal = 0;
    for (int i = 0; i < 200 && !beyondCap; ++i) {
        const size_t open = streams_.size();
        const int socket = OpenStream(port, streamRequest);
        ASSERT_GE(socket, 0) << "stream " << open;
        auto answer = rawhttp::ReadAnswer(socket);
        ASSERT_TRUE(answer) << "no answer to stream " << open;
        if (answer->status != 200) {
            beyondCap = answer;
            openAtRefusal = open;
        }
    }
    const double capFound = Milliseconds(Clock::now() - loadStart);
    const size_t idleClosedEarly = std::count_if(idle_.begin(), idle_.end(), ServerClosed);
    const size_t drippingClosedEarly =
        std::count_if(dripping_.begin(), dripping_.end(), ServerClosed);
    std::sort(answers.begin(), answers.end());
    const double slowest = answers.back();
    const double median = answers[answers.size() / 2];

    // Past the deadline for headers, the slow ones are gone.
    std::this_thread::sleep_until(loadStart + 4s);
    const size_t idleClosed = std::count_if(idle_.begin(), idle_.end(), ServerClosed);
    const size_t drippingClosed = std::count_if(dripping_.begin(), dripping_.end(), ServerClosed);

    // Ctrl+C with all of it open again.
    CloseAll(idle_);
    CloseAll(dripping_);
    OpenStrangers(port);
    ASSERT_FALSE(HasFatalFailure());
    drainStreams();
    int status = 0;
    const std::optional<Clock::duration> stopped = program.Interrupt(1000ms, status);

    std::cout << "load opened in " << loadOpened << " ms; the first request behind it took "
              << behindTheFlood << " ms; load held " << heldFor << " ms: " << answers.size()
              << " valid requests, median " << median << " ms, slowest " << slowest
              << " ms; slowest input to every stream " << slowestInput << " ms (" << seq
              << " inputs); stream " << openAtRefusal + 1 << " refused by " << capFound
              << " ms; closed by then: " << idleClosedEarly << " idle, " << drippingClosedEarly
              << " dripping; closed by 4000 ms: " << idleClosed << " idle, " << drippingClosed
              << " dripping; stopped by SIGINT under the load again in "
              << (stopped ? Milliseconds(*stopped) : -1) << " ms\n";

    EXPECT_LT(behindTheFlood, 500.0) << "a valid request waited behind the new connections";
    EXPECT_GE(answers.size(), 20u);
    EXPECT_LT(slowest, 100.0) << "a valid request waited while the load held";
    ASSERT_TRUE(beyondCap) << streams_.size() << " streams open and none refused";
    EXPECT_EQ(beyondCap->status, 503);
    EXPECT_NE(
        beyondCap->body.find("too many event streams open (" + std::to_string(openAtRefusal) + ")"),
        std::string::npos)
        << beyondCap->body;
    EXPECT_GE(openAtRefusal, static_cast<size_t>(kStreams));
    EXPECT_EQ(idleClosedEarly, 0u) << "the load did not hold while it was measured";
    EXPECT_EQ(drippingClosedEarly, 0u) << "the load did not hold while it was measured";
    EXPECT_EQ(idleClosed, static_cast<size_t>(kIdle)) << "idle connections outlived their deadline";
    EXPECT_EQ(drippingClosed, static_cast<size_t>(kDripping))
        << "dripping connections outlived their deadline";
    ASSERT_TRUE(stopped) << "SIGINT did not stop sheethost within a second";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
} // namespace sheethost
