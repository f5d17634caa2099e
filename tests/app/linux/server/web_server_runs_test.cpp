// A page that meets another run than its own: without this run's token it
// is told where to go, and a run on the same address refuses the one before.
#include "web_server_fixture.h"

#include <gtest/gtest.h>

namespace sheethost::testing_server {

// A tab left from an earlier run, reloaded, or an address typed without its
// token: the person is told where to go, and so is the page's script.
TEST_F(WebServerTest, WithoutThisRunsTokenTellsWhereToGo)
{
    const std::string earlier = Cookie(std::string(32, 'a'));
    struct Case {
        std::string name;
        std::string request;
        std::string reason;
    };
    // A request with no token at all came from a running sheethost's
    // address cut short; one with another token from an earlier run's.
    auto told = [](const std::string &reason) {
        return reason == "missing token"
                   ? std::vector<std::string>{"sheethost is running here", "lacks its token",
                                              "token and all"}
                   : std::vector<std::string>{"has stopped", "restarted with a new address"};
    };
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
        std::vector<std::string> parts = told(c.reason);
        parts.insert(parts.end(), {"Open the address sheethost printed in its terminal",
                                   "sheethost: open http://"});
        for (const std::string &part : parts) {
            EXPECT_NE(answer->body.find(part), std::string::npos) << c.name << ": " << part;
        }
        EXPECT_NE(answer->body.find("Reason: " + c.reason + "."), std::string::npos) << c.name;
        EXPECT_EQ(answer->Header("set-cookie"), "") << c.name;
    }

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
        for (const std::string &part : told(c.reason)) {
            EXPECT_NE(answer->body.find(part), std::string::npos) << c.name << ": " << part;
        }
        EXPECT_NE(answer->body.find("open the address sheethost printed in its terminal"),
                  std::string::npos)
            << c.name << ": " << answer->body;
        EXPECT_EQ(std::count(answer->body.begin(), answer->body.end(), '\n'), 1) << c.name;
    }
    EXPECT_EQ(machine_.EventCount(), 0u);
}

// sheethost stopped and started again on the same port, as a tab left open
// meets it: the tab's token is refused, and a stream names the new run.
TEST_F(WebServerTest, ARunOnTheSameAddressRefusesTheTokenOfTheOneBefore)
{
    const std::string earlierToken = server_->Token();
    const std::string earlierRun = server_->RunId();
    const int port = server_->Port();
    server_->Stop();
    thread_.join();
    server_ = std::make_unique<WebServer>(
        WebServerOptions{"127.0.0.1", port, folder_ / "web", folder_ / "dist"},
        machine_.Side(&snapshots_));
    ASSERT_EQ(server_->Start(), "");
    thread_ = std::thread([this] { server_->Run(); });
    ASSERT_NE(server_->Token(), earlierToken);
    ASSERT_NE(server_->RunId(), earlierRun);

    const Fields earlierCookie = {{"Cookie", Cookie(earlierToken)}};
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

} // namespace sheethost::testing_server
