// What the server serves and what it refuses and why; input, Host and
// Origin, connections reused, and the cookie the first page sets.
#include "web_server_fixture.h"

#include <gtest/gtest.h>

namespace sheethost::testing_server {

// Sends requests to a server that runs on its own thread and checks the status, headers and body
// that come back, along with what reached machine_. Get, Post and rawhttp::Request build the
// bytes, or a test spells them out itself, and Exchange sends them and yields an optional answer
// that is asserted before it is read. machine_ is filled while requests are served, so tests hold
// its mutex when they read its lists directly.
TEST_F(WebServerTest, PrintsItsAddressWithAFreshToken)
{
    const std::string &token = server_->Token();
    ASSERT_EQ(token.size(), 32u);
    // find_first_not_of gives npos only if each character is a lowercase hex digit, so the token
    // can stand in a URL, a header and a cookie without escaping.
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(server_->Address(), "http://" + Host() + "/?token=" + token);
    EXPECT_NE(MakeToken(), MakeToken());
    EXPECT_EQ(server_->RunId().size(), 32u);
    // The run id goes out to pages in the stream's run event, so it must be a value of its own and
    // not the token that grants access.
    EXPECT_NE(server_->RunId(), token);
}

// Asks for each path with a valid token, so that a 404 speaks about the path and cannot be
// mistaken for a refusal of the token.
TEST_F(WebServerTest, ServesTheFixedFilesOnly)
{
    struct Case {
        std::string path;
        int status;
        std::string body;
    };
    // %2E is an encoded dot, so "/app%2Ejs" would name the served /app.js if it were decoded
    // first. Expecting 404 fixes the rule that a path has to match as it was written.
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
    // This file is checked for its headers and not its text. nosniff holds the browser to the
    // declared type, and no-store keeps it from reusing a stored copy.
    auto css = Exchange(Get("/98.css", WithToken()));
    ASSERT_TRUE(css);
    EXPECT_EQ(css->status, 200);
    EXPECT_EQ(css->Header("content-type"), "text/css; charset=utf-8");
    EXPECT_EQ(css->Header("x-content-type-options"), "nosniff");
    EXPECT_EQ(css->Header("cache-control"), "no-store");
}

// Sends each broken request to the same server and checks the status, the reason within a one-line
// body, and that no event got through. A valid event has to be served afterwards, which shows that
// the refusals left the server working.
TEST_F(WebServerTest, RefusesWithAReasonAndGoesOn)
{
    const std::string token = server_->Token();
    // A POST to /input whose body is sent in chunks as given.
    const auto Chunked = [&](const std::string &chunks) {
        // The blank line ends the headers, so chunks begins at the first byte of the body and must
        // bring its own sizes and line ends. In "1\r\nab\r\n0\r\n\r\n" the size 1 covers only the
        // a, and the b stands where the line end has to be.
        return "POST /input HTTP/1.1\r\nHost: " + Host() + "\r\nX-Tavixl-Token: " + token +
               "\r\nTransfer-Encoding: chunked\r\n\r\n" + chunks;
    };
    const std::string port = std::to_string(server_->Port());
    const std::string host = Host();
    // This body is acceptable in itself, so a case that sends it can be refused only for its
    // headers.
    const std::string validEvent = R"({"kind":"move","x":5,"y":6})";
    const std::string origin = "http://127.0.0.1:" + port;
    using namespace std::string_literals;
    struct Case {
        std::string name;
        // A std::string can hold NUL bytes, but a plain literal joined to one ends at its first
        // NUL. The cases with \0 therefore put the s suffix on that literal, which keeps its full
        // length.
        std::string request; // the bytes sent
        int status;
        std::string reason;
    };
    // Most cases spoil one thing and keep the rest valid, so the expected reason can come from
    // that alone. Where two things are wrong, the answer shows which check comes first: an
    // oversized body without a token gets 401 and not 413. As for sizes, the padding of 9000
    // exceeds the 8192 header bytes, and chunk size 1388 is hexadecimal for 5000, over the body
    // limit of 4096.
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
        {"wrong cookie", Get("/app.js", {{"Cookie", Cookie(std::string(32, '1'))}}), 401,
         "wrong token"},
        // Another port's run's cookie is not this run's, whatever it holds.
        {"another port's cookie", Get("/app.js", {{"Cookie", "tavixl_token_1=" + token}}), 401,
         "missing token"},
        {"the cookie of no port", Get("/app.js", {{"Cookie", "tavixl_token=" + token}}), 401,
         "missing token"},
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
        {"unknown event kind", Post("/input", WithToken(), R"({"kind":"swipe","x":1,"y":1})"), 400,
         "unknown event kind \"swipe\""},
        {"a wheel without its turn", Post("/input", WithToken(), R"({"kind":"wheel","x":1,"y":1})"),
         400, "missing \"delta\""},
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
        // Chunked bodies that break the rules, each told why.
        {"chunk size not hex", Chunked("zz\r\nab\r\n0\r\n\r\n"), 400, "malformed request body"},
        {"chunk size missing", Chunked("\r\nab\r\n0\r\n\r\n"), 400, "malformed request body"},
        {"negative chunk size", Chunked("-2\r\nab\r\n0\r\n\r\n"), 400, "malformed request body"},
        {"chunk longer than its size", Chunked("1\r\nab\r\n0\r\n\r\n"), 400,
         "malformed request body"},
        {"chunk without its line end", Chunked("2\r\nabXY0\r\n\r\n"), 400,
         "malformed request body"},
        {"control character in an extension", Chunked("2;\x01\r\nab\r\n0\r\n\r\n"), 400,
         "malformed request body"},
        {"extension without a name", Chunked("2;=x\r\nab\r\n0\r\n\r\n"), 400,
         "malformed request body"},
        {"malformed trailer", Chunked("2\r\nab\r\n0\r\nno colon\r\n\r\n"), 400,
         "malformed request body"},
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
        EXPECT_EQ(std::count(answer->body.begin(), answer->body.end(), '\n'), 1) << c.name;
        EXPECT_EQ(answer->body.back(), '\n') << c.name;
        // The count runs over the whole table, so an event let through would fail this case and
        // those after it. The list whose second event is bad begins with a valid move, and zero
        // here means that the list is refused as a whole.
        EXPECT_EQ(machine_.EventCount(), 0u) << c.name << " reached the machine";
    }

    // The machine goes on: a valid request after all of them is served.
    auto answer = Exchange(Post("/input", WithToken(), validEvent));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204);
    std::lock_guard lock(machine_.mutex);
    ASSERT_EQ(machine_.events.size(), 1u);
    EXPECT_EQ(machine_.events[0].kind, win16::InputEvent::Kind::PointerMove);
    EXPECT_EQ(machine_.events[0].x, 5);
    EXPECT_EQ(machine_.events[0].y, 6);
}

// Uses a valid token, so the request gets as far as the check of its method. HTTP asks that a 405
// name the permitted methods in Allow, and here that is POST alone.
TEST_F(WebServerTest, NamesTheMethodAPathTakes)
{
    auto answer = Exchange(Get("/screen", WithToken()));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 405);
    EXPECT_EQ(answer->Header("allow"), "POST");
}

TEST_F(WebServerTest, TakesTheEventsOfOneListTogetherInOrder)
{
    // Both events travel in one POST, and a single 204 answers for the pair.
    auto answer = Exchange(
        Post("/input", WithToken(),
             R"([{"kind":"keydown","key":53,"seq":7},{"kind":"char","char":"5","seq":8}])"));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204) << answer->body;
    std::lock_guard lock(machine_.mutex);
    ASSERT_EQ(machine_.events.size(), 2u);
    EXPECT_EQ(machine_.events[0].kind, win16::InputEvent::Kind::KeyDown);
    EXPECT_EQ(machine_.events[1].kind, win16::InputEvent::Kind::Character);
    // The entries match the events by position, so 7 belongs to the keydown and 8 to the
    // character. The element type is optional, and other tests send events without a seq.
    EXPECT_EQ(machine_.seqs, (std::vector<std::optional<uint64_t>>{7, 8}));
}

// Opens one socket and sends three requests over it, reading each answer before the next request
// goes out. A server that closed after the first answer would fail the second round.
TEST_F(WebServerTest, ServesRequestsOneAfterAnotherOnOneConnection)
{
    const int socket = rawhttp::Connect(server_->Port());
    ASSERT_GE(socket, 0);
    const std::string keepAlive = "X-Tavixl-Token: " + server_->Token() + "\r\nHost: " + Host() +
                                  "\r\nContent-Type: application/json\r\n";
    for (int i = 0; i < 3; ++i) {
        const std::string body = R"({"kind":"move","x":)" + std::to_string(i) + R"(,"y":1})";
        // The length has to be exact, since on a reused connection it tells where the next request
        // starts. For i = 0 the body is {"kind":"move","x":0,"y":1}, which is 27 bytes.
        ASSERT_TRUE(rawhttp::SendAll(socket, "POST /input HTTP/1.1\r\n" + keepAlive +
                                                 "Content-Length: " + std::to_string(body.size()) +
                                                 "\r\n\r\n" + body));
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
    // Locked only after the last answer has come, so the lock is not held while the server's
    // thread may still need it to record a screen.
    std::lock_guard lock(machine_.mutex);
    ASSERT_EQ(machine_.screens.size(), accepted.size());
    EXPECT_EQ(machine_.screens[0], std::make_pair(int16_t{800}, int16_t{600}));
}

TEST_F(WebServerTest, TheFirstPageSetsTheCookieThatLaterRequestsCarry)
{
    auto page = Exchange(Get("/?token=" + server_->Token(), {}));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // HttpOnly keeps the cookie from scripts, SameSite=Strict from requests that other sites
    // start, and Path=/ has it sent for each path, which lets /font.woff2 below go without a token
    // header.
    EXPECT_EQ(page->Header("set-cookie"),
              Cookie(server_->Token()) + "; HttpOnly; SameSite=Strict; Path=/");

    // The browser sends the cookies of every port of the address: another
    // run's beside this one's leaves this one's in force.
    auto font =
        Exchange(Get("/font.woff2", {{"Cookie", "other=1; tavixl_token_1=" + std::string(32, 'b') +
                                                    "; " + Cookie(server_->Token()) + "; x=2"}}));
    ASSERT_TRUE(font);
    // Of the four cookies in the header, only the one named for this port counts. Taking the first
    // name that begins like it would find the 32 b's and answer 401.
    EXPECT_EQ(font->status, 200) << font->body;
    EXPECT_EQ(font->body, "woff2 bytes");
    EXPECT_EQ(font->Header("set-cookie"), "");

    // A cookie left from an earlier run does not stand in the way of the new address.
    auto fresh =
        Exchange(Get("/?token=" + server_->Token(), {{"Cookie", Cookie(std::string(32, 'a'))}}));
    ASSERT_TRUE(fresh);
    // The query holds the right token and the cookie a wrong one. The query has to win, or a
    // person with an old cookie could not open a newly printed address.
    EXPECT_EQ(fresh->status, 200);
}

} // namespace sheethost::testing_server
