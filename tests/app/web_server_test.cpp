// The web server with a stand-in for the machine: what it serves, what it
// refuses and why, and that it stops.
#include "web_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sheethost {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void WriteFile(const fs::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// What the server hands to the machine side, seen from the test's thread.
struct FakeMachine {
    std::mutex mutex;
    std::vector<win16::InputEvent> events;
    std::vector<std::optional<uint64_t>> seqs;
    std::vector<std::pair<int16_t, int16_t>> screens;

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
        WriteFile(folder_ / "dist" / "98.css",
                  "@font-face{src:url(font.woff2) format(\"woff2\"),url('font.woff')}"
                  "a{background:url(\"data:image/svg+xml;x\")}b{background:url(gone.png)}");
        WriteFile(folder_ / "dist" / "font.woff2", "woff2 bytes");
        WriteFile(folder_ / "dist" / "font.woff", "woff bytes");
        WriteFile(folder_ / "dist" / "unnamed.png", "not referenced");

        snapshots_.Publish({1, R"({"version":1})", {}});
        server_ = std::make_unique<WebServer>(
            WebServerOptions{"127.0.0.1", 0, folder_ / "web", folder_ / "dist"},
            machine_.Side(&snapshots_));
        const std::string error = server_->Start();
        ASSERT_EQ(error, "");
        ASSERT_GT(server_->Port(), 0);
        thread_ = std::thread([this] { server_->Run(); });
    }

    void TearDown() override
    {
        if (server_) {
            server_->Stop();
        }
        if (thread_.joinable()) {
            thread_.join();
        }
        fs::remove_all(folder_);
    }

    httplib::Client Client()
    {
        httplib::Client client("127.0.0.1", server_->Port());
        client.set_read_timeout(5, 0);
        return client;
    }
    httplib::Headers WithToken() { return {{"X-Tavixl-Token", server_->Token()}}; }
    std::string Host() { return "127.0.0.1:" + std::to_string(server_->Port()); }

    fs::path folder_;
    FakeMachine machine_;
    PublishedSnapshot snapshots_;
    std::unique_ptr<WebServer> server_;
    std::thread thread_;
};

TEST_F(WebServerTest, PrintsItsAddressWithAFreshToken)
{
    const std::string &token = server_->Token();
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(server_->Address(), "http://" + Host() + "/?token=" + token);
    EXPECT_NE(MakeToken(), MakeToken());
}

TEST_F(WebServerTest, ServesTheFixedFilesOnly)
{
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    const Case cases[] = {
        {"/", 200, "<!doctype html><title>page</title>"},
        {"/app.js", 200, "'use strict';"},
        {"/style.css", 200, "body{}"},
        {"/font.woff2", 200, "woff2 bytes"},
        {"/font.woff", 200, "woff bytes"},
        {"/index.html", 404, ""},
        {"/unnamed.png", 404, ""},   // in the folder but not named by the style sheet
        {"/gone.png", 404, ""},      // named but not in the folder
        {"/../web/app.js", 404, ""}, // nothing outside the list, however written
        {"/%2e%2e/dist/98.css", 404, ""},
    };
    httplib::Client client = Client();
    for (const Case &c : cases) {
        auto answer = client.Get(c.path, WithToken());
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->status, c.status) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(answer->body, c.body) << c.path;
        } else {
            EXPECT_NE(answer->body.find("no such path"), std::string::npos) << c.path;
        }
    }
    auto css = client.Get("/98.css", WithToken());
    ASSERT_TRUE(css);
    EXPECT_EQ(css->status, 200);
    EXPECT_EQ(css->get_header_value("Content-Type"), "text/css; charset=utf-8");
}

TEST_F(WebServerTest, RefusesWithAReasonAndGoesOn)
{
    const std::string token = server_->Token();
    const std::string port = std::to_string(server_->Port());
    const std::string validEvent = R"({"kind":"move","x":5,"y":6})";
    struct Case {
        std::string name;
        std::string method;
        std::string path;
        httplib::Headers headers;
        std::string body;
        int status;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no token", "GET", "/", {}, "", 401, "missing token"},
        {"no token, post", "POST", "/input", {}, validEvent, 401, "missing token"},
        {"wrong token",
         "GET",
         "/app.js",
         {{"X-Tavixl-Token", std::string(32, '0')}},
         "",
         401,
         "wrong token"},
        {"token too short",
         "GET",
         "/app.js",
         {{"X-Tavixl-Token", token.substr(0, 31)}},
         "",
         401,
         "wrong token"},
        {"wrong token in the query",
         "GET",
         "/?token=" + std::string(32, 'f'),
         {},
         "",
         401,
         "wrong token"},
        {"wrong cookie",
         "GET",
         "/app.js",
         {{"Cookie", "tavixl_token=" + std::string(32, '1')}},
         "",
         401,
         "wrong token"},
        {"foreign Host",
         "GET",
         "/app.js",
         {{"X-Tavixl-Token", token}, {"Host", "attacker.example:" + port}},
         "",
         403,
         "foreign Host"},
        {"Host on another port",
         "GET",
         "/app.js",
         {{"X-Tavixl-Token", token}, {"Host", "127.0.0.1:1"}},
         "",
         403,
         "foreign Host"},
        {"foreign Origin",
         "POST",
         "/input",
         {{"X-Tavixl-Token", token}, {"Origin", "http://attacker.example"}},
         validEvent,
         403,
         "foreign Origin"},
        {"null Origin",
         "POST",
         "/input",
         {{"X-Tavixl-Token", token}, {"Origin", "null"}},
         validEvent,
         403,
         "foreign Origin"},
        {"https Origin",
         "POST",
         "/input",
         {{"X-Tavixl-Token", token}, {"Origin", "https://127.0.0.1:" + port}},
         validEvent,
         403,
         "foreign Origin"},
        {"malformed JSON",
         "POST",
         "/input",
         {{"X-Tavixl-Token", token}},
         R"({"kind":)",
         400,
         "malformed JSON"},
        {"unknown event kind",
         "POST",
         "/input",
         {{"X-Tavixl-Token", token}},
         R"({"kind":"wheel","x":1,"y":1})",
         400,
         "unknown event kind \"wheel\""},
        {"a list with a bad event",
         "POST",
         "/input",
         {{"X-Tavixl-Token", token}},
         R"([{"kind":"move","x":1,"y":1},{"kind":"keydown"}])",
         400,
         "event 2: missing \"key\""},
        {"malformed screen",
         "POST",
         "/screen",
         {{"X-Tavixl-Token", token}},
         R"({"width":0})",
         400,
         "\"width\" is out of range"},
        {"oversized body",
         "POST",
         "/input",
         {{"X-Tavixl-Token", token}},
         R"({"kind":"move","x":1,"y":1,"pad":")" + std::string(5000, 'x') + "\"}",
         413,
         "larger than 4096 bytes"},
        {"unknown path",
         "GET",
         "/etc/passwd",
         {{"X-Tavixl-Token", token}},
         "",
         404,
         "no such path /etc/passwd"},
        {"wrong method for a file",
         "POST",
         "/app.js",
         {{"X-Tavixl-Token", token}},
         "{}",
         405,
         "/app.js takes GET only"},
        {"wrong method for input",
         "GET",
         "/input",
         {{"X-Tavixl-Token", token}},
         "",
         405,
         "/input takes POST only"},
    };
    for (const Case &c : cases) {
        httplib::Client client = Client();
        auto answer = c.method == "GET"
                          ? client.Get(c.path, c.headers)
                          : client.Post(c.path, c.headers, c.body, "application/json");
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name;
        EXPECT_NE(answer->body.find(c.reason), std::string::npos) << c.name << ": " << answer->body;
        EXPECT_EQ(std::count(answer->body.begin(), answer->body.end(), '\n'), 1) << c.name;
        EXPECT_EQ(machine_.EventCount(), 0u) << c.name << " reached the machine";
    }

    // The machine goes on: a valid request after all of them is served.
    httplib::Client client = Client();
    auto answer = client.Post("/input", WithToken(), validEvent, "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204);
    std::lock_guard lock(machine_.mutex);
    ASSERT_EQ(machine_.events.size(), 1u);
    EXPECT_EQ(machine_.events[0].kind, win16::InputEvent::Kind::PointerMove);
    EXPECT_EQ(machine_.events[0].x, 5);
    EXPECT_EQ(machine_.events[0].y, 6);
}

TEST_F(WebServerTest, TakesTheEventsOfOneListTogetherInOrder)
{
    httplib::Client client = Client();
    auto answer =
        client.Post("/input", WithToken(),
                    R"([{"kind":"keydown","key":53,"seq":7},{"kind":"char","char":"5","seq":8}])",
                    "application/json");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204) << answer->body;
    std::lock_guard lock(machine_.mutex);
    ASSERT_EQ(machine_.events.size(), 2u);
    EXPECT_EQ(machine_.events[0].kind, win16::InputEvent::Kind::KeyDown);
    EXPECT_EQ(machine_.events[1].kind, win16::InputEvent::Kind::Character);
    EXPECT_EQ(machine_.seqs, (std::vector<std::optional<uint64_t>>{7, 8}));
}

TEST_F(WebServerTest, AcceptsEveryAllowedHostAndOrigin)
{
    const std::string port = std::to_string(server_->Port());
    const std::vector<httplib::Headers> accepted = {
        {{"Host", "localhost:" + port}},
        {{"Origin", "http://127.0.0.1:" + port}},
        {{"Origin", "http://localhost:" + port}, {"Host", "localhost:" + port}},
    };
    for (httplib::Headers headers : accepted) {
        headers.emplace("X-Tavixl-Token", server_->Token());
        httplib::Client client = Client();
        auto answer =
            client.Post("/screen", headers, R"({"width":800,"height":600})", "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 204) << headers.begin()->second << ": " << answer->body;
    }
    std::lock_guard lock(machine_.mutex);
    ASSERT_EQ(machine_.screens.size(), accepted.size());
    EXPECT_EQ(machine_.screens[0], std::make_pair(int16_t{800}, int16_t{600}));
}

TEST_F(WebServerTest, TheFirstPageSetsTheCookieThatLaterRequestsCarry)
{
    httplib::Client client = Client();
    auto page = client.Get("/?token=" + server_->Token());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Set-Cookie"),
              "tavixl_token=" + server_->Token() + "; HttpOnly; SameSite=Strict; Path=/");

    auto font = client.Get("/font.woff2",
                           {{"Cookie", "other=1; tavixl_token=" + server_->Token() + "; x=2"}});
    ASSERT_TRUE(font);
    EXPECT_EQ(font->status, 200) << font->body;
    EXPECT_EQ(font->body, "woff2 bytes");

    // A cookie left from an earlier run does not stand in the way of the new address.
    auto fresh = client.Get("/?token=" + server_->Token(),
                            {{"Cookie", "tavixl_token=" + std::string(32, 'a')}});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->status, 200);
}

// Reads an event stream on its own thread, keeping what arrived.
class StreamReader {
public:
    StreamReader(int port, const std::string &token)
    {
        thread_ = std::thread([this, port, token] {
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(10, 0);
            {
                std::lock_guard lock(mutex_);
                client_ = &client;
            }
            auto answer = client.Get(
                "/events", {{"X-Tavixl-Token", token}},
                [this](const httplib::Response &response) {
                    std::lock_guard lock(mutex_);
                    contentType_ = response.get_header_value("Content-Type");
                    return true;
                },
                [this](const char *data, size_t length) {
                    std::lock_guard lock(mutex_);
                    text_.append(data, length);
                    arrived_.notify_all();
                    return !quit_;
                });
            std::lock_guard lock(mutex_);
            client_ = nullptr;
            ended_ = true;
            arrived_.notify_all();
        });
    }
    ~StreamReader()
    {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
            if (client_) {
                client_->stop();
            }
        }
        thread_.join();
    }
    // Waits until the stream holds `part`; answers whether it came.
    bool WaitFor(const std::string &part)
    {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, 5s, [&] { return text_.find(part) != std::string::npos; });
    }
    bool WaitForEnd(std::chrono::seconds bound)
    {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, bound, [&] { return ended_; });
    }
    std::string Text()
    {
        std::lock_guard lock(mutex_);
        return text_;
    }
    std::string ContentType()
    {
        std::lock_guard lock(mutex_);
        return contentType_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string text_;
    std::string contentType_;
    bool quit_ = false;
    bool ended_ = false;
    httplib::Client *client_ = nullptr; // while the stream is read
    std::thread thread_;
};

TEST_F(WebServerTest, EventsDeliverTheCurrentSnapshotThenEachNewOne)
{
    StreamReader reader(server_->Port(), server_->Token());
    ASSERT_TRUE(reader.WaitFor("event: snapshot\ndata: {\"version\":1}\n\n")) << reader.Text();
    EXPECT_EQ(reader.ContentType(), "text/event-stream");

    snapshots_.Publish({2, "{\"version\":2,\n\"lines\":2}", {}});
    ASSERT_TRUE(reader.WaitFor("event: snapshot\ndata: {\"version\":2,\ndata: \"lines\":2}\n\n"))
        << reader.Text();
    snapshots_.Publish({3, R"({"version":3})", {}});
    ASSERT_TRUE(reader.WaitFor(R"(data: {"version":3})")) << reader.Text();
    EXPECT_EQ(reader.Text().find(R"({"version":1})"), reader.Text().rfind(R"({"version":1})"))
        << "the first snapshot came twice";
}

TEST_F(WebServerTest, EachStreamGetsAGridOnceBeforeTheFirstSnapshotThatNamesIt)
{
    auto grid = [](uint64_t version) {
        return std::make_shared<const std::string>("{\"zoom\":" + std::to_string(version) + "}");
    };
    const GridPart first{12, 5, grid(5)};
    snapshots_.Publish({2, R"({"version":2})", {first}});
    StreamReader early(server_->Port(), server_->Token());
    ASSERT_TRUE(early.WaitFor(R"({"version":2})")) << early.Text();
    EXPECT_EQ(early.Text(), "event: grid\ndata: {\"handle\":12,\"version\":5,\"grid\":{\"zoom\":5}}"
                            "\n\nevent: snapshot\ndata: {\"version\":2}\n\n");

    // The same grid again: the snapshot alone.
    snapshots_.Publish({3, R"({"version":3})", {first}});
    ASSERT_TRUE(early.WaitFor(R"({"version":3})")) << early.Text();
    EXPECT_EQ(early.Text().find("\"grid\""), early.Text().rfind("\"grid\"")) << early.Text();

    // A new grid for that window, and one for a second window.
    snapshots_.Publish({4, R"({"version":4})", {{12, 9, grid(9)}, {30, 10, grid(10)}}});
    ASSERT_TRUE(early.WaitFor(R"({"version":4})")) << early.Text();
    const std::string text = early.Text();
    const size_t newGrid = text.find(R"({"handle":12,"version":9,"grid":{"zoom":9}})");
    const size_t secondWindow = text.find(R"({"handle":30,"version":10,"grid":{"zoom":10}})");
    const size_t snapshot = text.find(R"({"version":4})");
    EXPECT_LT(newGrid, snapshot) << text;
    EXPECT_LT(secondWindow, snapshot) << text;

    // A stream that joins later gets the grids it lacks with its first snapshot.
    StreamReader late(server_->Port(), server_->Token());
    ASSERT_TRUE(late.WaitFor(R"({"version":4})")) << late.Text();
    EXPECT_NE(late.Text().find(R"("version":9,)"), std::string::npos) << late.Text();
    EXPECT_NE(late.Text().find(R"("version":10,)"), std::string::npos) << late.Text();
    EXPECT_EQ(late.Text().find(R"("version":5,)"), std::string::npos) << late.Text();
}

TEST_F(WebServerTest, StopsPromptlyWithAStreamOpen)
{
    StreamReader reader(server_->Port(), server_->Token());
    ASSERT_TRUE(reader.WaitFor(R"({"version":1})"));
    // A keep-alive connection left idle, as a browser leaves one.
    httplib::Client idle = Client();
    idle.set_keep_alive(true);
    ASSERT_TRUE(idle.Get("/app.js", WithToken()));

    const auto start = std::chrono::steady_clock::now();
    server_->Stop();
    thread_.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_TRUE(reader.WaitForEnd(5s)) << "the event stream did not end";
}

TEST(WebServerStartTest, NamesWhatStopsItFromStarting)
{
    PublishedSnapshot snapshots;
    FakeMachine machine;
    const fs::path folder =
        fs::temp_directory_path() / ("web_server_start_" + std::to_string(::getpid()));
    fs::create_directories(folder / "web");
    fs::create_directories(folder / "dist");
    for (const char *name : {"index.html", "app.js", "style.css"}) {
        WriteFile(folder / "web" / name, "x");
    }
    WriteFile(folder / "dist" / "98.css", "a{}");

    WebServer missingPage({"127.0.0.1", 0, folder / "nowhere", folder / "dist"},
                          machine.Side(&snapshots));
    EXPECT_NE(
        missingPage.Start().find("cannot read " + (folder / "nowhere" / "index.html").string()),
        std::string::npos);

    WebServer missingCss({"127.0.0.1", 0, folder / "web", folder / "nodist"},
                         machine.Side(&snapshots));
    EXPECT_NE(missingCss.Start().find("npm install"), std::string::npos);

    WebServer first({"127.0.0.1", 0, folder / "web", folder / "dist"}, machine.Side(&snapshots));
    ASSERT_EQ(first.Start(), "");
    WebServer second({"127.0.0.1", first.Port(), folder / "web", folder / "dist"},
                     machine.Side(&snapshots));
    EXPECT_EQ(second.Start(),
              "port " + std::to_string(first.Port()) + " is in use; choose another with --port");
    fs::remove_all(folder);
}

} // namespace
} // namespace sheethost
