// The web server with a stand-in for the machine, for the server's tests.
// Requests go out as raw bytes, so that the tests say exactly what the
// server is sent.
#pragma once

#include "server/web_server.h"

#include "raw_http.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <optional>

namespace sheethost::testing_server {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rawhttp::Fields;

inline void WriteFile(const fs::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// What the server hands to the machine side, seen from the test's thread.
struct FakeMachine {
    // Guards the three lists below, which the server's callbacks fill while the test's thread
    // reads them. A test that reads a list directly while the server runs must hold it too.
    std::mutex mutex;
    std::vector<win16::InputEvent> events;
    // Runs parallel to events: seqs[i] belongs to events[i], and is nullopt if that input had
    // none.
    std::vector<std::optional<uint64_t>> seqs;
    std::vector<std::pair<int16_t, int16_t>> screens;

    // The callbacks capture this, so the fake must outlive the server they are given to and must
    // stay where it is.
    MachineSide Side(PublishedSnapshot *snapshots)
    {
        return MachineSide{[this](const std::vector<PageInput> &inputs) {
                               std::lock_guard lock(mutex);
                               for (const PageInput &input : inputs) {
                                   events.push_back(input.event);
                                   seqs.push_back(input.seq);
                               }
                           },
                           [this](int16_t width, int16_t height) {
                               std::lock_guard lock(mutex);
                               screens.emplace_back(width, height);
                           },
                           snapshots};
    }
    size_t EventCount()
    {
        std::lock_guard lock(mutex);
        return events.size();
    }
};

// Gives each test its own folder and a server already running on its own thread. SetUp goes in
// order: files, first snapshot, Start, then Run. TearDown stops the server, joins the thread and
// only then removes the folder.
class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("web_server_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "web");
        fs::create_directories(folder_ / "dist");
        WriteFile(folder_ / "web" / "index.html", "<!doctype html><title>page</title>");
        WriteFile(folder_ / "web" / "app.js", "'use strict';");
        WriteFile(folder_ / "web" / "style.css", "body{}");
        // The style sheet writes its URLs unquoted, single-quoted and double-quoted; one is a data
        // URL, and one, gone.png, has no file behind it.
        WriteFile(folder_ / "dist" / "98.css",
                  "@font-face{src:url(font.woff2) format(\"woff2\"),url('font.woff')}"
                  "a{background:url(\"data:image/svg+xml;x\")}b{background:url(gone.png)}");
        WriteFile(folder_ / "dist" / "font.woff2", "woff2 bytes");
        WriteFile(folder_ / "dist" / "font.woff", "woff bytes");
        WriteFile(folder_ / "dist" / "unnamed.png", "not referenced");

        snapshots_.Publish({1, R"({"version":1})", {}, {}});
        WebServerOptions options{"127.0.0.1", 0, folder_ / "web", folder_ / "dist"};
        options.maxConnections = MaxConnections();
        server_ = std::make_unique<WebServer>(options, machine_.Side(&snapshots_));
        // Start comes before the thread, so that a failure is reported here and the port, which
        // the system chose because the options ask for 0, is known to the test.
        const std::string error = server_->Start();
        ASSERT_EQ(error, "");
        ASSERT_GT(server_->Port(), 0);
        thread_ = std::thread([this] { server_->Run(); });
    }

    void TearDown() override
    {
        // TearDown runs even if SetUp failed an assertion, so neither the server nor the thread
        // can be taken for granted.
        if (server_) {
            server_->Stop();
        }
        if (thread_.joinable()) {
            thread_.join();
        }
        fs::remove_all(folder_);
    }

    // Called from SetUp, not from the constructor, so an override in a derived fixture takes
    // effect.
    virtual size_t MaxConnections() { return WebServerOptions().maxConnections; }
    std::string Host() { return "127.0.0.1:" + std::to_string(server_->Port()); }
    // "tavixl_token_PORT=TOKEN", the cookie of this run's port.
    std::string Cookie(const std::string &token)
    {
        return "tavixl_token_" + std::to_string(server_->Port()) + "=" + token;
    }
    Fields WithToken(Fields fields = {})
    {
        fields.emplace_back("X-Tavixl-Token", server_->Token());
        return fields;
    }
    std::string Get(const std::string &target, const Fields &fields)
    {
        return rawhttp::Request("GET", target, Host(), fields);
    }
    std::string Post(const std::string &target, const Fields &fields, const std::string &body)
    {
        return rawhttp::Request("POST", target, Host(), fields, body);
    }
    std::optional<rawhttp::Answer> Exchange(const std::string &request)
    {
        return rawhttp::Exchange(server_->Port(), request);
    }

    fs::path folder_;
    FakeMachine machine_;
    PublishedSnapshot snapshots_;
    // Declared after the machine and the snapshots it was given, so it is destroyed before them.
    std::unique_ptr<WebServer> server_;
    std::thread thread_;
};

// Reads an event stream on its own thread, keeping what arrived after the
// answer's header.
class StreamReader {
public:
    StreamReader(int port, const std::string &token)
    {
        socket_ = rawhttp::Connect(port);
        const std::string request =
            "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
            "\r\nX-Tavixl-Token: " + token + "\r\n\r\n";
        if (socket_ < 0 || !rawhttp::SendAll(socket_, request)) {
            // No thread has started yet, so this needs no lock; WaitForEnd then returns at once.
            ended_ = true;
            return;
        }
        thread_ = std::thread([this] {
            char chunk[4096];
            while (!quit_) {
                // recv waits outside the lock, or a quiet stream would block the test's own calls.
                const ssize_t got = recv(socket_, chunk, sizeof(chunk), 0);
                std::lock_guard lock(mutex_);
                if (got <= 0) {
                    // Leaving the loop body releases this lock, so the one taken after the loop
                    // does not deadlock.
                    break;
                }
                text_.append(chunk, static_cast<size_t>(got));
                arrived_.notify_all();
            }
            std::lock_guard lock(mutex_);
            ended_ = true;
            arrived_.notify_all();
        });
    }
    ~StreamReader()
    {
        // Order matters: shutdown wakes a recv that is waiting, join waits for the thread to
        // leave, and only then is the descriptor closed, so its number cannot be reused under a
        // running recv.
        quit_ = true;
        if (socket_ >= 0) {
            shutdown(socket_, SHUT_RDWR);
        }
        if (thread_.joinable()) {
            thread_.join();
        }
        if (socket_ >= 0) {
            close(socket_);
        }
    }
    // Waits until the stream holds `part`; answers whether it came.
    bool WaitFor(const std::string &part)
    {
        std::unique_lock lock(mutex_);
        // The condition is tested under the lock and before the first wait, so text that came
        // earlier counts.
        return arrived_.wait_for(lock, 5s, [&] { return Body().find(part) != std::string::npos; });
    }
    bool WaitForEnd(std::chrono::seconds bound)
    {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, bound, [&] { return ended_; });
    }
    std::string Text()
    {
        std::lock_guard lock(mutex_);
        return Body();
    }
    std::string Head()
    {
        std::lock_guard lock(mutex_);
        // If the blank line has not come yet, find gives npos and the result is what has arrived
        // so far.
        return text_.substr(0, text_.find("\r\n\r\n"));
    }

private:
    std::string Body() const
    {
        // Takes no lock itself: the callers already hold mutex_, which cannot be locked twice by
        // one thread.
        const size_t end = text_.find("\r\n\r\n");
        return end == std::string::npos ? "" : text_.substr(end + 4);
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string text_;
    std::atomic<bool> quit_{false};
    bool ended_ = false;
    int socket_ = -1;
    std::thread thread_;
};

} // namespace sheethost::testing_server
