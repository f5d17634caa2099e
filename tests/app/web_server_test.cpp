// The web server with a stand-in for the machine: what it serves, what it
// refuses and why, its event streams, and that it stops. Requests go out
// as raw bytes, so that the tests say exactly what the server is sent.
#include "web_server.h"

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

namespace sheethost {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using rawhttp::Fields;

// Writes the bytes as given, without line end translation, and replaces a file of that name. The
// folder must exist already, since ofstream makes none.
void WriteFile(const fs::path &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// What the server hands to the machine side, seen from the test's thread.
struct FakeMachine {
    // Guards the three lists below: the server's side fills them through the callbacks while the
    // test's thread reads them.
    std::mutex mutex;
    std::vector<win16::InputEvent> events;
    // One entry for each event, at the same index as in events.
    std::vector<std::optional<uint64_t>> seqs;
    std::vector<std::pair<int16_t, int16_t>> screens;

    // The callbacks hold a pointer to this object, so it must outlive the server that gets them.
    // The lock is held for the whole list, so that a reader never sees half of one request's
    // events.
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
    // Takes the mutex itself, so a test that already holds it must read events.size() directly;
    // std::mutex cannot be locked twice by one thread.
    size_t EventCount()
    {
        std::lock_guard lock(mutex);
        return events.size();
    }
};

// Runs a real server on a free port, on a thread of its own, over a small folder made for each
// test. The test's thread plays the browser and publishes snapshots.
class WebServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        folder_ = fs::temp_directory_path() /
                  ("web_server_test_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_ / "web");
        fs::create_directories(folder_ / "dist");
        WriteFile(folder_ / "web" / "index.html", "<!doctype html><title>page</title>");
        WriteFile(folder_ / "web" / "app.js", "'use strict';");
        WriteFile(folder_ / "web" / "style.css", "body{}");
        // The style sheet names two fonts that exist, one with quotes and one without, a data:
        // address that is no file, and a picture that is missing. The served list is checked
        // against exactly this mix.
        WriteFile(folder_ / "dist" / "98.css",
                  "@font-face{src:url(font.woff2) format(\"woff2\"),url('font.woff')}"
                  "a{background:url(\"data:image/svg+xml;x\")}b{background:url(gone.png)}");
        WriteFile(folder_ / "dist" / "font.woff2", "woff2 bytes");
        WriteFile(folder_ / "dist" / "font.woff", "woff bytes");
        // Exists on disk but is not named in the style sheet, so it must not be served.
        WriteFile(folder_ / "dist" / "unnamed.png", "not referenced");

        // Published before the server starts, so that a stream has a first snapshot to send. Many
        // tests wait for this version 1 as the sign that their stream is open.
        snapshots_.Publish({1, R"({"version":1})", {}, {}});
        // Port 0 lets the system choose a free port; Port() gives the real one after Start.
        WebServerOptions options{"127.0.0.1", 0, folder_ / "web", folder_ / "dist"};
        // The virtual call works here because SetUp runs on the finished object. In the base
        // class's constructor it would not reach an override.
        options.maxConnections = MaxConnections();
        server_ = std::make_unique<WebServer>(options, machine_.Side(&snapshots_));
        // Start answers an empty string on success and the reason otherwise.
        const std::string error = server_->Start();
        ASSERT_EQ(error, "");
        ASSERT_GT(server_->Port(), 0);
        // Run does not return until Stop is called, hence the thread. It starts after the checks
        // above, so a failed start leaves no thread to join.
        thread_ = std::thread([this] { server_->Run(); });
    }

    // Stop has to come before join, or the join would wait forever. A test that stopped the server
    // and joined the thread itself leaves nothing to join here, but Stop is then called a second
    // time. The folder goes last, once the server no longer runs.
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

    virtual size_t MaxConnections() { return WebServerOptions().maxConnections; }
    // The Host value the server expects, port included. The port is known only after Start.
    std::string Host() { return "127.0.0.1:" + std::to_string(server_->Port()); }
    // Adds the token after the given fields and replaces none, so a case that brings a token field
    // of its own sends two. The case of the second token header is built on that.
    Fields WithToken(Fields fields = {})
    {
        fields.emplace_back("X-Tavixl-Token", server_->Token());
        return fields;
    }
    // Builds the bytes of a request and sends nothing; Exchange sends them. The error cases can
    // thus be listed as data first and sent one by one.
    std::string Get(const std::string &target, const Fields &fields)
    {
        return rawhttp::Request("GET", target, Host(), fields);
    }
    std::string Post(const std::string &target, const Fields &fields, const std::string &body)
    {
        return rawhttp::Request("POST", target, Host(), fields, body);
    }
    // The result is empty when no answer came, so the tests assert it before they read from it.
    // The namespace must be written out in the call, since the plain name would find this method
    // again.
    std::optional<rawhttp::Answer> Exchange(const std::string &request)
    {
        return rawhttp::Exchange(server_->Port(), request);
    }

    fs::path folder_;
    // Stands before server_, as does snapshots_: members are destroyed in reverse order, so the
    // server goes before the objects it points to.
    FakeMachine machine_;
    PublishedSnapshot snapshots_;
    std::unique_ptr<WebServer> server_;
    // Must be joined before the fixture is destroyed, because destroying a joinable std::thread
    // ends the whole process.
    std::thread thread_;
};

TEST_F(WebServerTest, PrintsItsAddressWithAFreshToken)
{
    const std::string &token = server_->Token();
    // 32 lowercase hexadecimal digits, which is also the length that the made-up tokens in the
    // tests below imitate.
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(server_->Address(), "http://" + Host() + "/?token=" + token);
    EXPECT_NE(MakeToken(), MakeToken());
    EXPECT_EQ(server_->RunId().size(), 32u);
    // The run id goes out to pages in the event stream, so it must not be the token itself.
    EXPECT_NE(server_->RunId(), token);
}

TEST_F(WebServerTest, ServesTheFixedFilesOnly)
{
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    // For a 404 the body column is unused and the answer must say "no such path" instead. The
    // escaped "/app%2Ejs" is refused although "/app.js" is served, so a path has to match as it is
    // written.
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
        {"/app%2Ejs", 404, ""},
    };
    for (const Case &c : cases) {
        auto answer = Exchange(Get(c.path, WithToken()));
        ASSERT_TRUE(answer) << c.path;
        EXPECT_EQ(answer->status, c.status) << c.path;
        if (c.status == 200) {
            EXPECT_EQ(answer->body, c.body) << c.path;
        } else {
            EXPECT_NE(answer->body.find("no such path"), std::string::npos) << c.path;
        }
    }
    // Kept out of the table because its headers are checked as well. It is served from the root
    // although it lies in another folder than the page.
    auto css = Exchange(Get("/98.css", WithToken()));
    ASSERT_TRUE(css);
    EXPECT_EQ(css->status, 200);
    EXPECT_EQ(css->Header("content-type"), "text/css; charset=utf-8");
    EXPECT_EQ(css->Header("x-content-type-options"), "nosniff");
    EXPECT_EQ(css->Header("cache-control"), "no-store");
}

TEST_F(WebServerTest, RefusesWithAReasonAndGoesOn)
{
    // A copy, from which the cases build tokens one character too short and one too long.
    const std::string token = server_->Token();
    const std::string port = std::to_string(server_->Port());
    const std::string host = Host();
    // A body the server would accept, so that a case using it can be refused only for the header
    // or token it is about. The last step sends it in earnest.
    const std::string validEvent = R"({"kind":"move","x":5,"y":6})";
    const std::string origin = "http://127.0.0.1:" + port;
    using namespace std::string_literals;
    // Each case pairs the exact bytes with the status and with a part of the reason the body must
    // give.
    struct Case {
        std::string name;
        std::string request; // the bytes sent
        int status;
        std::string reason;
    };
    // The sizes lie just past their limits: 9000 bytes of padding against 8192 for the headers,
    // 5000 against 4096 for a body. The chunk size 1388 is hexadecimal for 5000. An oversized body
    // without a token answers 401 and not 413, so the token is checked first. Strings with a NUL
    // inside need the s suffix, since a plain literal turned into std::string ends at its first
    // NUL.
    const std::vector<Case> cases = {
        {"no token", Get("/app.js", {}), 401, "missing token"},
        {"no token, post", Post("/input", {}, validEvent), 401, "missing token"},
        {"no token, event stream", Get("/events", {}), 401, "missing token"},
        {"wrong token", Get("/app.js", {{"X-Tavixl-Token", std::string(32, '0')}}), 401,
         "wrong token"},
        {"token too short", Get("/app.js", {{"X-Tavixl-Token", token.substr(0, 31)}}), 401,
         "wrong token"},
        {"token too long", Get("/app.js", {{"X-Tavixl-Token", token + "0"}}), 401, "wrong token"},
        {"wrong token in the query", Get("/app.js?token=" + std::string(32, 'f'), {}), 401,
         "wrong token"},
        {"wrong cookie", Get("/app.js", {{"Cookie", "tavixl_token=" + std::string(32, '1')}}), 401,
         "wrong token"},
        {"foreign Host",
         rawhttp::Request("GET", "/app.js", "attacker.example:" + port, WithToken()), 403,
         "foreign Host"},
        {"Host on another port", rawhttp::Request("GET", "/app.js", "127.0.0.1:1", WithToken()),
         403, "foreign Host"},
        {"no Host", "GET /app.js HTTP/1.1\r\nX-Tavixl-Token: " + token + "\r\n\r\n", 403,
         "foreign Host header \"\""},
        {"foreign Origin",
         Post("/input", WithToken({{"Origin", "http://attacker.example"}}), validEvent), 403,
         "foreign Origin"},
        {"null Origin", Post("/input", WithToken({{"Origin", "null"}}), validEvent), 403,
         "foreign Origin"},
        {"https Origin",
         Post("/input", WithToken({{"Origin", "https://127.0.0.1:" + port}}), validEvent), 403,
         "foreign Origin"},
        // A check sees the whole of a value, and the only one there is.
        {"NUL inside Host",
         "GET /app.js HTTP/1.1\r\nHost: " + host + "\0evil\r\nX-Tavixl-Token: "s + token +
             "\r\n\r\n",
         400, "header Host holds a NUL byte"},
        {"NUL after the token",
         "GET /app.js HTTP/1.1\r\nHost: " + host + "\r\nX-Tavixl-Token: " + token + "\0\r\n\r\n"s,
         400, "header X-Tavixl-Token holds a NUL byte"},
        {"NUL in the request line",
         "GET /app.js\0x HTTP/1.1\r\nHost: "s + host + "\r\nX-Tavixl-Token: " + token + "\r\n\r\n",
         400, "the request line holds a NUL byte"},
        {"CR inside Origin",
         "POST /input HTTP/1.1\r\nHost: " + host + "\r\nOrigin: " + origin +
             "\rx\r\nX-Tavixl-Token: " + token +
             "\r\nContent-Length: " + std::to_string(validEvent.size()) + "\r\n\r\n" + validEvent,
         400, "header Origin holds a CR"},
        {"CR inside Host",
         "GET /app.js HTTP/1.1\r\nHost: " + host + "\rX-Other: 1\r\nX-Tavixl-Token: " + token +
             "\r\n\r\n",
         400, "header Host holds a CR"},
        {"CR inside the token",
         "GET /app.js HTTP/1.1\r\nHost: " + host + "\r\nX-Tavixl-Token: " + token + "\rx\r\n\r\n",
         400, "header X-Tavixl-Token holds a CR"},
        {"LF inside Host",
         "GET /app.js HTTP/1.1\r\nHost: " + host + "\nX-Other: 1\r\nX-Tavixl-Token: " + token +
             "\r\n\r\n",
         400, "header Host holds an LF"},
        {"LF inside the token",
         "GET /app.js HTTP/1.1\r\nHost: " + host + "\r\nX-Tavixl-Token: " + token + "\nx\r\n\r\n",
         400, "header X-Tavixl-Token holds an LF"},
        {"a folded token",
         "GET /app.js HTTP/1.1\r\nHost: " + host + "\r\nX-Tavixl-Token: " + token +
             "\r\n more\r\n\r\n",
         400, "folded"},
        {"a second Host",
         "GET /app.js HTTP/1.1\r\nHost: " + host + "\r\nX-Tavixl-Token: " + token +
             "\r\nhost: attacker.example\r\n\r\n",
         400, "two Host headers"},
        {"the same Host twice",
         "GET /app.js HTTP/1.1\r\nHost: " + host + "\r\nHost: " + host +
             "\r\nX-Tavixl-Token: " + token + "\r\n\r\n",
         400, "two Host headers"},
        {"a second Origin",
         Post("/input", WithToken({{"Origin", origin}, {"ORIGIN", "http://attacker.example"}}),
              validEvent),
         400, "two Origin headers"},
        {"a second token header",
         Get("/app.js", WithToken({{"x-tavixl-token", std::string(32, '0')}})), 400,
         "two X-Tavixl-Token headers"},
        {"a second token parameter", Get("/?token=" + token + "&token=" + std::string(32, '0'), {}),
         400, "two token parameters"},
        {"headers too large", Get("/app.js", WithToken({{"X-Pad", std::string(9000, 'x')}})), 431,
         "request headers larger than 8192 bytes"},
        {"malformed request line", "GET\r\nHost: " + host + "\r\n\r\n", 400, "malformed request"},
        {"malformed JSON", Post("/input", WithToken(), R"({"kind":)"), 400, "malformed JSON"},
        {"unknown event kind", Post("/input", WithToken(), R"({"kind":"wheel","x":1,"y":1})"), 400,
         "unknown event kind \"wheel\""},
        {"a list with a bad event",
         Post("/input", WithToken(), R"([{"kind":"move","x":1,"y":1},{"kind":"keydown"}])"), 400,
         "event 2: missing \"key\""},
        {"malformed screen", Post("/screen", WithToken(), R"({"width":0})"), 400,
         "\"width\" is out of range"},
        {"oversized body",
         Post("/input", WithToken(),
              R"({"kind":"move","x":1,"y":1,"pad":")" + std::string(5000, 'x') + "\"}"),
         413, "larger than 4096 bytes"},
        {"oversized chunked body",
         "POST /input HTTP/1.1\r\nHost: " + host + "\r\nX-Tavixl-Token: " + token +
             "\r\nTransfer-Encoding: chunked\r\n\r\n1388\r\n" + std::string(5000, ' ') +
             "\r\n0\r\n\r\n",
         413, "larger than 4096 bytes"},
        {"oversized body, no token",
         Post("/input", {}, R"({"pad":")" + std::string(5000, 'x') + "\"}"), 401, "missing token"},
        {"unknown path", Get("/etc/passwd", WithToken()), 404, "no such path /etc/passwd"},
        {"wrong method for a file", Post("/app.js", WithToken(), "{}"), 405,
         "/app.js takes GET only"},
        {"wrong method for input", Get("/input", WithToken()), 405, "/input takes POST only"},
    };
    for (const Case &c : cases) {
        auto answer = Exchange(c.request);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, c.status) << c.name << ": " << answer->body;
        EXPECT_NE(answer->body.find(c.reason), std::string::npos) << c.name << ": " << answer->body;
        // One line feed in all, and the next check finds it at the end, so a reason is a single
        // line even when it repeats part of the request.
        EXPECT_EQ(std::count(answer->body.begin(), answer->body.end(), '\n'), 1) << c.name;
        EXPECT_EQ(answer->body.back(), '\n') << c.name;
        // The count runs over the cases so far, so the first failure names the one at fault. The
        // list whose second event is bad must not pass on its valid first event either: a list is
        // taken whole or not at all.
        EXPECT_EQ(machine_.EventCount(), 0u) << c.name << " reached the machine";
    }

    // The machine goes on: a valid request after all of them is served.
    auto answer = Exchange(Post("/input", WithToken(), validEvent));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204);
    // The events are read right after the answer, which works only if the server hands them over
    // before it answers.
    std::lock_guard lock(machine_.mutex);
    ASSERT_EQ(machine_.events.size(), 1u);
    EXPECT_EQ(machine_.events[0].kind, win16::InputEvent::Kind::PointerMove);
    EXPECT_EQ(machine_.events[0].x, 5);
    EXPECT_EQ(machine_.events[0].y, 6);
}

TEST_F(WebServerTest, NamesTheMethodAPathTakes)
{
    // A valid token is sent, so that the refusal is about the method. The Allow header must then
    // name the one to use.
    auto answer = Exchange(Get("/screen", WithToken()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 405);
    EXPECT_EQ(answer->Header("allow"), "POST");
}

TEST_F(WebServerTest, TakesTheEventsOfOneListTogetherInOrder)
{
    // Two events in one request, each with its own number. Both must arrive, in the order of the
    // list, and 7 and 8 must stay with their events.
    auto answer = Exchange(
        Post("/input", WithToken(),
             R"([{"kind":"keydown","key":53,"seq":7},{"kind":"char","char":"5","seq":8}])"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204) << answer->body;
    std::lock_guard lock(machine_.mutex);
    ASSERT_EQ(machine_.events.size(), 2u);
    EXPECT_EQ(machine_.events[0].kind, win16::InputEvent::Kind::KeyDown);
    EXPECT_EQ(machine_.events[1].kind, win16::InputEvent::Kind::Character);
    EXPECT_EQ(machine_.seqs, (std::vector<std::optional<uint64_t>>{7, 8}));
}

TEST_F(WebServerTest, ServesRequestsOneAfterAnotherOnOneConnection)
{
    // A plain socket is used because it has to stay open for all three requests.
    const int socket = rawhttp::Connect(server_->Port());
    ASSERT_GE(socket, 0);
    // The fields that stay the same in each request. The length is added in the loop, as it
    // belongs to the body.
    const std::string keepAlive = "X-Tavixl-Token: " + server_->Token() + "\r\nHost: " + Host() +
                                  "\r\nContent-Type: application/json\r\n";
    for (int i = 0; i < 3; ++i) {
        const std::string body = R"({"kind":"move","x":)" + std::to_string(i) + R"(,"y":1})";
        ASSERT_TRUE(rawhttp::SendAll(socket, "POST /input HTTP/1.1\r\n" + keepAlive +
                                                 "Content-Length: " + std::to_string(body.size()) +
                                                 "\r\n\r\n" + body));
        // The answer is read before the next request goes out, so that each 204 belongs to the
        // request just sent.
        auto answer = rawhttp::ReadAnswer(socket);
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(answer->status, 204) << i;
    }
    close(socket);
    EXPECT_EQ(machine_.EventCount(), 3u);
}

TEST_F(WebServerTest, AcceptsEveryAllowedHostAndOrigin)
{
    const std::string port = std::to_string(server_->Port());
    struct Case {
        std::string host;
        Fields fields;
    };
    // Both names for the local machine are accepted, each with the server's real port. An Origin
    // may be absent, as in the first case; where there is one, it names the same host as the Host
    // field.
    const std::vector<Case> accepted = {
        {"localhost:" + port, {}},
        {Host(), {{"Origin", "http://127.0.0.1:" + port}}},
        {"localhost:" + port, {{"Origin", "http://localhost:" + port}}},
    };
    for (const Case &c : accepted) {
        auto answer = Exchange(rawhttp::Request("POST", "/screen", c.host, WithToken(c.fields),
                                                R"({"width":800,"height":600})"));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 204) << c.host << ": " << answer->body;
    }
    // Taken only after the last answer. Held during the requests, this lock would block the
    // callback that stores the screen size, and the answer would not come.
    std::lock_guard lock(machine_.mutex);
    // One entry for each accepted request, so a 204 that did not reach the machine would be
    // noticed.
    ASSERT_EQ(machine_.screens.size(), accepted.size());
    EXPECT_EQ(machine_.screens[0], std::make_pair(int16_t{800}, int16_t{600}));
}

TEST_F(WebServerTest, TheFirstPageSetsTheCookieThatLaterRequestsCarry)
{
    // The token is in the address alone, as when a person opens the printed address; there is no
    // header and no cookie yet.
    auto page = Exchange(Get("/?token=" + server_->Token(), {}));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->Header("set-cookie"),
              "tavixl_token=" + server_->Token() + "; HttpOnly; SameSite=Strict; Path=/");

    // Only the cookie carries the token now, since a browser adds no header of the page's own to a
    // font that a style sheet loads. The token's cookie stands between two others, so it must be
    // found at any place in the list.
    auto font = Exchange(
        Get("/font.woff2", {{"Cookie", "other=1; tavixl_token=" + server_->Token() + "; x=2"}}));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->status, 200) << font->body;
    EXPECT_EQ(font->body, "woff2 bytes");
    // The cookie is set by the page's address with its token, not again by a request that already
    // carries it.
    EXPECT_EQ(font->Header("set-cookie"), "");

    // A cookie left from an earlier run does not stand in the way of the new address.
    auto fresh = Exchange(
        Get("/?token=" + server_->Token(), {{"Cookie", "tavixl_token=" + std::string(32, 'a')}}));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->status, 200);
}

// A tab left from an earlier run, reloaded, or an address typed without its
// token: the person is told where to go, and so is the page's script.
TEST_F(WebServerTest, WithoutThisRunsTokenTellsWhereToGo)
{
    // As long as a real token, so it is refused for its value and not for its length.
    const std::string earlier = "tavixl_token=" + std::string(32, 'a');
    struct Case {
        std::string name;
        std::string request;
        std::string reason;
    };
    // Requests for the page itself, which a person sees in a browser, so the answer is an HTML
    // page even though its status is 401.
    const std::vector<Case> pages = {
        {"no token", Get("/", {}), "missing token"},
        {"a wrong token", Get("/?token=" + std::string(32, 'f'), {}), "wrong token"},
        {"an earlier run's cookie", Get("/", {{"Cookie", earlier}}), "wrong token"},
    };
    for (const Case &c : pages) {
        auto answer = Exchange(c.request);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, 401) << c.name;
        EXPECT_EQ(answer->Header("content-type"), "text/html; charset=utf-8") << c.name;
        EXPECT_TRUE(answer->body.starts_with("<!doctype html>")) << c.name;
        // Checks the message in pieces, so that the markup between them may change.
        for (const char *part :
             {"not, or is no longer, the one sheethost printed",
              "has stopped, or has restarted with a new address",
              "Open the address sheethost printed in its terminal", "sheethost: open http://"}) {
            EXPECT_NE(answer->body.find(part), std::string::npos) << c.name << ": " << part;
        }
        EXPECT_NE(answer->body.find("Reason: " + c.reason + "."), std::string::npos) << c.name;
        // A refused token must not be stored as a cookie, or it would come back with each later
        // request.
        EXPECT_EQ(answer->Header("set-cookie"), "") << c.name;
    }

    // Requests that a script or a tag makes. They get one line of plain text, with the reason at
    // its start where a script can read it.
    const std::vector<Case> others = {
        {"an input", Post("/input", {{"Cookie", earlier}}, R"({"kind":"move","x":1,"y":1})"),
         "wrong token"},
        {"an event stream", Get("/events", {{"Cookie", earlier}}), "wrong token"},
        {"the script", Get("/app.js", {}), "missing token"},
    };
    for (const Case &c : others) {
        auto answer = Exchange(c.request);
        ASSERT_TRUE(answer) << c.name;
        EXPECT_EQ(answer->status, 401) << c.name;
        EXPECT_EQ(answer->Header("content-type"), "text/plain; charset=utf-8") << c.name;
        EXPECT_TRUE(answer->body.starts_with(c.reason + ": ")) << c.name << ": " << answer->body;
        EXPECT_NE(answer->body.find("restarted with a new address; open the address sheethost "
                                    "printed in its terminal"),
                  std::string::npos)
            << c.name << ": " << answer->body;
        EXPECT_EQ(std::count(answer->body.begin(), answer->body.end(), '\n'), 1) << c.name;
    }
    EXPECT_EQ(machine_.EventCount(), 0u);
}

// Reads an event stream on its own thread, keeping what arrived after the
// answer's header.
class StreamReader {
public:
    // If the connection or the request fails, no thread is started and the stream counts as ended:
    // WaitForEnd then answers at once, while WaitFor runs out its time and answers false.
    StreamReader(int port, const std::string &token)
    {
        socket_ = rawhttp::Connect(port);
        const std::string request =
            "GET /events HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
            "\r\nX-Tavixl-Token: " + token + "\r\n\r\n";
        if (socket_ < 0 || !rawhttp::SendAll(socket_, request)) {
            ended_ = true;
            return;
        }
        // Started last, when the socket and the other members are ready for it.
        thread_ = std::thread([this] {
            char chunk[4096];
            while (!quit_) {
                // Waits for bytes without holding the lock, so that the test can look at the text
                // meanwhile.
                const ssize_t got = recv(socket_, chunk, sizeof(chunk), 0);
                std::lock_guard lock(mutex_);
                // Zero means that the connection was closed, by the server or by the destructor's
                // shutdown; a negative value is an error. Leaving the loop also releases the lock
                // of this round, which the thread takes again just below.
                if (got <= 0) {
                    break;
                }
                text_.append(chunk, static_cast<size_t>(got));
                arrived_.notify_all();
            }
            std::lock_guard lock(mutex_);
            // Set under the lock, so that a thread about to wait in WaitForEnd cannot miss the
            // change.
            ended_ = true;
            arrived_.notify_all();
        });
    }
    // The order matters: shutdown wakes a recv that still waits, join lets the thread finish, and
    // only then is the socket closed. Closed earlier, its number could be given to a new
    // connection while the thread still reads from it.
    ~StreamReader()
    {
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
        // Looks at all the text so far, so a part that came before the call counts at once. It
        // does not watch for the end of the stream: on one that has ended without the part, it
        // still waits the full five seconds.
        return arrived_.wait_for(lock, 5s, [&] { return Body().find(part) != std::string::npos; });
    }
    // Answers false if the stream is still open when the time is up.
    bool WaitForEnd(std::chrono::seconds bound)
    {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, bound, [&] { return ended_; });
    }
    // A copy of the events so far; more may arrive right after it is taken.
    std::string Text()
    {
        std::lock_guard lock(mutex_);
        return Body();
    }
    // The header without the blank line that ends it, so its last field has no line end here.
    // Before that blank line has come, find gives npos and the result is all the text so far.
    std::string Head()
    {
        std::lock_guard lock(mutex_);
        return text_.substr(0, text_.find("\r\n\r\n"));
    }

private:
    // The caller must hold the mutex. Empty until the header is complete. The bytes are passed on
    // as they came, so a test that compares the text exactly also requires the server to send
    // events with no chunk sizes between them.
    std::string Body() const
    {
        const size_t end = text_.find("\r\n\r\n");
        return end == std::string::npos ? "" : text_.substr(end + 4);
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string text_;
    // Atomic because the reading loop checks it without the lock.
    std::atomic<bool> quit_{false};
    // Guarded by the mutex, except in the constructor, where no second thread exists yet.
    bool ended_ = false;
    int socket_ = -1;
    std::thread thread_;
};

TEST_F(WebServerTest, EventsDeliverTheCurrentSnapshotThenEachNewOne)
{
    StreamReader reader(server_->Port(), server_->Token());
    // Waits for the whole event including its blank line, since without that line a browser would
    // not deliver it.
    ASSERT_TRUE(reader.WaitFor("event: snapshot\ndata: {\"version\":1}\n\n")) << reader.Text();
    // The run comes first of all, so a page learns which run it is talking to before it gets a
    // snapshot.
    EXPECT_TRUE(
        reader.Text().starts_with("event: run\ndata: {\"run\":\"" + server_->RunId() + "\"}\n\n"))
        << reader.Text();
    EXPECT_TRUE(reader.Head().starts_with("HTTP/1.1 200 OK\r\n")) << reader.Head();
    EXPECT_NE(reader.Head().find("Content-Type: text/event-stream\r\n"), std::string::npos)
        << reader.Head();

    // The JSON has a line feed inside. In an event stream each line needs a data: of its own, so
    // this snapshot must go out as two data lines, which the browser joins again.
    snapshots_.Publish({2, "{\"version\":2,\n\"lines\":2}", {}, {}});
    ASSERT_TRUE(reader.WaitFor("event: snapshot\ndata: {\"version\":2,\ndata: \"lines\":2}\n\n"))
        << reader.Text();
    snapshots_.Publish({3, R"({"version":3})", {}, {}});
    ASSERT_TRUE(reader.WaitFor(R"(data: {"version":3})")) << reader.Text();
    // The first and the last find are at the same place only if the text occurs once.
    EXPECT_EQ(reader.Text().find(R"({"version":1})"), reader.Text().rfind(R"({"version":1})"))
        << "the first snapshot came twice";
}

TEST_F(WebServerTest, EachStreamGetsAGridOnceBeforeTheFirstSnapshotThatNamesIt)
{
    // Makes a grid whose content repeats its version, so that the text shows which grid was sent.
    auto grid = [](uint64_t version) {
        return std::make_shared<const std::string>("{\"zoom\":" + std::to_string(version) + "}");
    };
    // Window handle 12 with grid version 5. The same part is published twice below, and the stream
    // must send it once.
    const GridPart first{12, 5, grid(5)};
    // Published before the stream opens, so version 2 is its first snapshot and version 1 must not
    // appear at all.
    snapshots_.Publish({2, R"({"version":2})", {first}, {}});
    StreamReader early(server_->Port(), server_->Token());
    ASSERT_TRUE(early.WaitFor(R"({"version":2})")) << early.Text();
    // Compares the whole stream: the run, then the grid, then the snapshot that needs it. With the
    // snapshot first, a page would have to draw a window whose grid it does not have.
    EXPECT_EQ(early.Text(),
              "event: run\ndata: {\"run\":\"" + server_->RunId() +
                  "\"}\n\n"
                  "event: grid\ndata: {\"handle\":12,\"version\":5,\"grid\":{\"zoom\":5}}"
                  "\n\nevent: snapshot\ndata: {\"version\":2}\n\n");

    // The same grid again: the snapshot alone.
    snapshots_.Publish({3, R"({"version":3})", {first}, {}});
    ASSERT_TRUE(early.WaitFor(R"({"version":3})")) << early.Text();
    // With its quotes the word matches only the key inside the data, not the line "event: grid",
    // so a single match means a single grid.
    EXPECT_EQ(early.Text().find("\"grid\""), early.Text().rfind("\"grid\"")) << early.Text();

    // A new grid for that window, and one for a second window.
    snapshots_.Publish({4, R"({"version":4})", {{12, 9, grid(9)}, {30, 10, grid(10)}}, {}});
    ASSERT_TRUE(early.WaitFor(R"({"version":4})")) << early.Text();
    const std::string text = early.Text();
    const size_t newGrid = text.find(R"({"handle":12,"version":9,"grid":{"zoom":9}})");
    const size_t secondWindow = text.find(R"({"handle":30,"version":10,"grid":{"zoom":10}})");
    const size_t snapshot = text.find(R"({"version":4})");
    // A missing grid fails here too, because npos is larger than any position in the text.
    EXPECT_LT(newGrid, snapshot) << text;
    EXPECT_LT(secondWindow, snapshot) << text;

    // A stream that joins later gets the grids it lacks with its first snapshot.
    StreamReader late(server_->Port(), server_->Token());
    ASSERT_TRUE(late.WaitFor(R"({"version":4})")) << late.Text();
    // The comma after the number keeps this from matching a snapshot, whose version is followed by
    // a closing brace.
    EXPECT_NE(late.Text().find(R"("version":9,)"), std::string::npos) << late.Text();
    EXPECT_NE(late.Text().find(R"("version":10,)"), std::string::npos) << late.Text();
    EXPECT_EQ(late.Text().find(R"("version":5,)"), std::string::npos) << late.Text();
}

// The page keeps the blocks the latest snapshot names and lets the others
// go, so a block travels again once a snapshot left it out, or with a new
// version of the window's cells.
TEST_F(WebServerTest, EachStreamSendsACellBlockWhileItsPageLacksIt)
{
    // A block of window 12 in the first row of blocks. A block is 32 columns wide here: block
    // column 1 holds a cell in column 32.
    auto block = [](uint64_t cellsVersion, uint16_t column) {
        return CellBlockPart{
            12,
            cellsVersion,
            {0, column},
            std::make_shared<const std::string>("[[0," + std::to_string(column * 32) + ",\"x\"]]")};
    };
    // a and newerA are the same block of the window with different cell versions, and b is its
    // neighbour.
    const CellBlockPart a = block(1, 0), b = block(1, 1), newerA = block(2, 0);
    StreamReader stream(server_->Port(), server_->Token());
    // The first snapshot must be in before the steps begin, so that it cannot be mistaken for part
    // of one.
    ASSERT_TRUE(stream.WaitFor(R"({"version":1})")) << stream.Text();
    // Each step lists the blocks its snapshot names and the ones that must be sent for it. The
    // third names only a, so the page drops b, and the fourth has to send b again but not a. In
    // the fifth a has a new cell version and travels, while b stays as it is.
    const struct {
        std::vector<CellBlockPart> named;
        std::vector<std::string> sent;
    } steps[] = {
        {{a, b},
         {R"({"handle":12,"cellsVersion":1,"block":[0,0],"cells":[[0,0,"x"]]})",
          R"({"handle":12,"cellsVersion":1,"block":[0,1],"cells":[[0,32,"x"]]})"}},
        {{a, b}, {}},
        {{a}, {}},
        {{a, b}, {R"("block":[0,1])"}},
        {{newerA, b}, {R"("cellsVersion":2,"block":[0,0])"}},
    };
    uint64_t version = 1;
    for (const auto &step : steps) {
        // The count goes up before it is used, so the first step publishes version 2, after the
        // fixture's version 1.
        const std::string snapshot = "{\"version\":" + std::to_string(++version) + "}";
        SCOPED_TRACE(snapshot);
        // Remembers how much text there is, so that the checks look only at what this step adds.
        const size_t from = stream.Text().size();
        snapshots_.Publish({version, snapshot, {}, step.named});
        ASSERT_TRUE(stream.WaitFor(snapshot)) << stream.Text();
        const std::string events = stream.Text().substr(from);
        size_t cellsEvents = 0;
        // Counts the cell events, so that a block sent without need is caught as well as a missing
        // one.
        for (size_t at = events.find("event: cells"); at != std::string::npos;
             at = events.find("event: cells", at + 1)) {
            ++cellsEvents;
        }
        EXPECT_EQ(cellsEvents, step.sent.size()) << events;
        for (const std::string &text : step.sent) {
            // The snapshot is known to be there, since the wait above found it. A block that is
            // missing gives npos and fails the comparison.
            EXPECT_LT(events.find(text), events.find(snapshot)) << events;
        }
    }
}

TEST_F(WebServerTest, CapsTheEventStreamsAndFreesAPlaceWhenOneCloses)
{
    const std::string request = Get("/events", WithToken());
    std::vector<int> streams;
    std::optional<rawhttp::Answer> refused;
    // Far more than the cap; each one is open once its first snapshot came.
    for (int i = 0; i < 200 && !refused; ++i) {
        const int socket = rawhttp::Connect(server_->Port());
        ASSERT_GE(socket, 0);
        ASSERT_TRUE(rawhttp::SendAll(socket, request));
        std::string seen;
        char chunk[4096];
        // Reads until it is clear which answer came: a snapshot means an open stream, and a
        // Content-Length means a refusal, since a stream has no length to announce.
        while (seen.find("event: snapshot") == std::string::npos &&
               seen.find("Content-Length") == std::string::npos) {
            const ssize_t got = recv(socket, chunk, sizeof(chunk), 0);
            ASSERT_GT(got, 0) << "stream " << i;
            seen.append(chunk, static_cast<size_t>(got));
        }
        if (seen.starts_with("HTTP/1.1 200")) {
            // The socket stays open on purpose, to keep its place taken.
            streams.push_back(socket);
            continue;
        }
        close(socket);
        // Asks again to get the refusal as a parsed answer. No stream was closed in between, so
        // the server must still be full.
        refused = Exchange(request);
    }
    ASSERT_TRUE(refused) << streams.size() << " streams and none refused";
    // At least 32 must fit. The exact cap is left to the server, but the number in its message
    // must equal the streams counted here.
    EXPECT_GE(streams.size(), 32u);
    EXPECT_EQ(refused->status, 503);
    EXPECT_NE(
        refused->body.find("too many event streams open (" + std::to_string(streams.size()) + ")"),
        std::string::npos)
        << refused->body;
    EXPECT_EQ(std::count(refused->body.begin(), refused->body.end(), '\n'), 1);

    // The server hears the close on its own; a place is free soon after.
    close(streams.back());
    streams.pop_back();
    bool opened = false;
    // Tries again because the server may need a moment to notice the close. The reader closes its
    // connection at the end of each round, so a failed try takes no place from the next.
    for (int attempt = 0; attempt < 50 && !opened; ++attempt) {
        StreamReader reader(server_->Port(), server_->Token());
        opened = reader.WaitFor(R"({"version":1})");
        if (!opened) {
            std::this_thread::sleep_for(20ms);
        }
    }
    EXPECT_TRUE(opened);
    for (int socket : streams) {
        close(socket);
    }
}

TEST_F(WebServerTest, CutsOffAConnectionThatDoesNotFinishItsHeaders)
{
    // One connection sends nothing at all; the other keeps sending, but never the blank line that
    // would end its headers.
    const int quiet = rawhttp::Connect(server_->Port());
    const int dripping = rawhttp::Connect(server_->Port());
    ASSERT_GE(quiet, 0);
    ASSERT_GE(dripping, 0);
    // Taken before the first byte goes out, so the measured time cannot come out shorter than the
    // server's own wait.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(rawhttp::SendAll(dripping, "GET /app.js HTTP/1.1\r\n"));
    std::atomic<bool> answered{false};
    std::thread drip([&] {
        // One byte every half second, for up to six seconds. A limit that began anew with each
        // byte would never be reached while this goes on, so an answer shows that the three
        // seconds count for the headers as a whole.
        for (int i = 0; i < 12 && !answered; ++i) {
            std::this_thread::sleep_for(500ms);
            if (!rawhttp::SendAll(dripping, "X")) {
                return;
            }
        }
    });
    auto answer = rawhttp::ReadAnswer(dripping, 6s);
    // Measured before the join, which can take up to another half second and would spoil the upper
    // bound.
    const auto took = std::chrono::steady_clock::now() - start;
    answered = true;
    // Joined before the next assertion, because a failed ASSERT leaves the function at once, and a
    // thread still joinable at that point would end the process.
    drip.join();
    ASSERT_TRUE(answer) << "no answer to a connection that dripped its headers";
    EXPECT_EQ(answer->status, 408);
    EXPECT_NE(answer->body.find("request line and headers not complete within 3 seconds"),
              std::string::npos)
        << answer->body;
    // A little under three seconds, to allow for clocks and rounding; the upper bound leaves room
    // for a slow machine.
    EXPECT_GE(took, 2900ms);
    EXPECT_LT(took, 4500ms);
    // The silent connection is only required to be closed; whether it got an answer first is not
    // checked.
    EXPECT_TRUE(rawhttp::ClosedWithin(quiet, 2s)) << "a connection that sent nothing stayed open";
    close(quiet);
    close(dripping);
}

TEST_F(WebServerTest, StopsPromptlyWithAStreamOpen)
{
    // Waits for the snapshot, so that the stream is really open when Stop is called.
    StreamReader reader(server_->Port(), server_->Token());
    ASSERT_TRUE(reader.WaitFor(R"({"version":1})"));
    // A keep-alive connection left idle, as a browser leaves one.
    const int idle = rawhttp::Connect(server_->Port());
    ASSERT_GE(idle, 0);
    ASSERT_TRUE(rawhttp::SendAll(idle, "GET /app.js HTTP/1.1\r\nHost: " + Host() +
                                           "\r\nX-Tavixl-Token: " + server_->Token() + "\r\n\r\n"));
    // Reading the answer leaves the connection open with nothing under way, which is the state the
    // stop has to deal with.
    ASSERT_TRUE(rawhttp::ReadAnswer(idle));

    const auto start = std::chrono::steady_clock::now();
    server_->Stop();
    // Run has to return for this to finish, so the measured second covers the whole stop. TearDown
    // then finds no thread left to join.
    thread_.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(reader.WaitForEnd(5s)) << "the event stream did not end";
    EXPECT_TRUE(rawhttp::ClosedWithin(idle, 1s)) << "the idle connection stayed open";
    close(idle);
}

// sheethost stopped and started again on the same port, as a tab left open
// meets it: the tab's token is refused, and a stream names the new run.
TEST_F(WebServerTest, ARunOnTheSameAddressRefusesTheTokenOfTheOneBefore)
{
    // Copies of the token and the run id, because the server they come from is replaced below.
    const std::string earlierToken = server_->Token();
    const std::string earlierRun = server_->RunId();
    const int port = server_->Port();
    server_->Stop();
    thread_.join();
    // The new server is built before the assignment destroys the old one. The port is asked for
    // only in Start, which comes after that, when the old server is gone.
    server_ = std::make_unique<WebServer>(
        WebServerOptions{"127.0.0.1", port, folder_ / "web", folder_ / "dist"},
        machine_.Side(&snapshots_));
    ASSERT_EQ(server_->Start(), "");
    thread_ = std::thread([this] { server_->Run(); });
    ASSERT_NE(server_->Token(), earlierToken);
    ASSERT_NE(server_->RunId(), earlierRun);

    const Fields earlierCookie = {{"Cookie", std::string("tavixl_token=") + earlierToken}};
    // A stream is refused with the earlier token too, so an old tab cannot quietly go on with the
    // new run.
    auto stream = Exchange(Get("/events", earlierCookie));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->status, 401) << stream->body;
    auto page = Exchange(Get("/", earlierCookie));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 401);
    EXPECT_EQ(page->Header("content-type"), "text/html; charset=utf-8");

    StreamReader reader(port, server_->Token());
    ASSERT_TRUE(reader.WaitFor(R"({"version":1})")) << reader.Text();
    EXPECT_TRUE(reader.Text().starts_with("event: run\ndata: {\"run\":\"" + server_->RunId()))
        << reader.Text();
}

// A server that takes few connections, so that a few strangers fill it.
class CrowdedWebServerTest : public WebServerTest {
protected:
    // Small enough that one page and a handful of silent connections fill the server. SetUp reads
    // it before the server is made.
    size_t MaxConnections() override { return 8; }
};

TEST_F(CrowdedWebServerTest, TheOldestStrangerMakesRoomAndAPageKeepsItsPlace)
{
    // This connection has shown the token, so it must keep its place however many strangers
    // follow.
    StreamReader page(server_->Port(), server_->Token());
    ASSERT_TRUE(page.WaitFor(R"({"version":1})"));
    std::vector<int> strangers;
    // Twenty connections that send nothing, against room for eight, so the server has to drop some
    // of them to take more.
    for (int i = 0; i < 20; ++i) {
        strangers.push_back(rawhttp::Connect(server_->Port()));
        ASSERT_GE(strangers.back(), 0);
    }
    // Comes when the places are taken, and must still be answered.
    auto answer = Exchange(Get("/app.js", WithToken()));
    ASSERT_TRUE(answer) << "a valid request found no room";
    EXPECT_EQ(answer->status, 200);
    // One second is less than the three that a connection has for its headers, so on a quick run
    // the close comes from the crowding and not from that limit.
    EXPECT_TRUE(rawhttp::ClosedWithin(strangers.front(), 1s)) << "the oldest stranger stayed";

    // A new snapshot that arrives proves that the stream is still alive, which its old text could
    // not show.
    snapshots_.Publish({2, R"({"version":2})", {}, {}});
    EXPECT_TRUE(page.WaitFor(R"({"version":2})")) << "the page's stream made room";
    for (int socket : strangers) {
        close(socket);
    }
}

// Needs no fixture, since none of these servers gets as far as Run; Start alone finds the trouble
// and says what it is.
TEST(WebServerStartTest, NamesWhatStopsItFromStarting)
{
    PublishedSnapshot snapshots;
    FakeMachine machine;
    const fs::path folder =
        fs::temp_directory_path() / ("web_server_start_" + std::to_string(::getpid()));
    fs::create_directories(folder / "web");
    fs::create_directories(folder / "dist");
    // The least content that lets a start succeed, so that each failure below has a single cause.
    for (const char *name : {"index.html", "app.js", "style.css"}) {
        WriteFile(folder / "web" / name, "x");
    }
    WriteFile(folder / "dist" / "98.css", "a{}");

    WebServer missingPage({"127.0.0.1", 0, folder / "nowhere", folder / "dist"},
                          machine.Side(&snapshots));
    // The message must give the full path of the file, so that a wrong folder can be seen from it.
    EXPECT_NE(
        missingPage.Start().find("cannot read " + (folder / "nowhere" / "index.html").string()),
        std::string::npos);

    WebServer missingCss({"127.0.0.1", 0, folder / "web", folder / "nodist"},
                         machine.Side(&snapshots));
    // A missing style sheet is answered with the command that brings it, not just with a path.
    EXPECT_NE(missingCss.Start().find("npm install"), std::string::npos);

    WebServer first({"127.0.0.1", 0, folder / "web", folder / "dist"}, machine.Side(&snapshots));
    // Holds the port from Start on, without Run, and stays in scope while the second server tries
    // the same port.
    ASSERT_EQ(first.Start(), "");
    WebServer second({"127.0.0.1", first.Port(), folder / "web", folder / "dist"},
                     machine.Side(&snapshots));
    // The whole message is compared, as it tells the person both the busy port and the option that
    // picks another.
    EXPECT_EQ(second.Start(),
              "port " + std::to_string(first.Port()) + " is in use; choose another with --port");
    fs::remove_all(folder);
}

} // namespace
} // namespace sheethost
