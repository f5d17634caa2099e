// Connections that do not finish, strangers that fill the server, and what
// stops it from starting.
#include "web_server_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace sheethost::testing_server {

// Two connections test the limit from both sides: one sends nothing, the other sends a byte every
// half second. A limit on the gap between bytes would not catch the second, so it must count from
// the start.
TEST_F(WebServerTest, CutsOffAConnectionThatDoesNotFinishItsHeaders)
{
    const int quiet = rawhttp::Connect(server_->Port());
    const int dripping = rawhttp::Connect(server_->Port());
    ASSERT_GE(quiet, 0);
    ASSERT_GE(dripping, 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(rawhttp::SendAll(dripping, "GET /app.js HTTP/1.1\r\n"));
    std::atomic<bool> answered{false};
    std::thread drip([&] {
        // Twelve bytes at 500 ms apart last 6 seconds, as long as the read below waits, so the
        // drip outlasts the 3-second limit unless an answer ends it.
        for (int i = 0; i < 12 && !answered; ++i) {
            std::this_thread::sleep_for(500ms);
            if (!rawhttp::SendAll(dripping, "X")) {
                return;
            }
        }
    });
    auto answer = rawhttp::ReadAnswer(dripping, 6s);
    const auto took = std::chrono::steady_clock::now() - start;
    // Set before the join, so that the thread stops after at most one more sleep. The join comes
    // before the first ASSERT that could return, since destroying a joinable thread ends the
    // program.
    answered = true;
    drip.join();
    ASSERT_TRUE(answer) << "no answer to a connection that dripped its headers";
    EXPECT_EQ(answer->status, 408);
    EXPECT_NE(answer->body.find("request line and headers not complete within 3 seconds"),
              std::string::npos)
        << answer->body;
    // The clock started after both connects, so a limit counted from the connection may look a
    // little shorter than 3 seconds here.
    EXPECT_GE(took, 2900ms);
    EXPECT_LT(took, 4500ms);
    EXPECT_TRUE(rawhttp::ClosedWithin(quiet, 2s)) << "a connection that sent nothing stayed open";
    close(quiet);
    close(dripping);
}

// A server that takes few connections, so that a few strangers fill it.
class CrowdedWebServerTest : public WebServerTest {
protected:
    size_t MaxConnections() override { return 8; }
};

TEST_F(CrowdedWebServerTest, TheOldestStrangerMakesRoomAndAPageKeepsItsPlace)
{
    // The page connects first and waits for its snapshot, so it is the oldest connection of all:
    // eviction by age alone would take it before any stranger.
    StreamReader page(server_->Port(), server_->Token());
    ASSERT_TRUE(page.WaitFor(R"({"version":1})"));
    std::vector<int> strangers;
    // With the page this makes 21 connections against a limit of 8, so room has to be made many
    // times over.
    for (int i = 0; i < 20; ++i) {
        strangers.push_back(rawhttp::Connect(server_->Port()));
        ASSERT_GE(strangers.back(), 0);
    }
    auto answer = Exchange(Get("/app.js", WithToken()));
    ASSERT_TRUE(answer) << "a valid request found no room";
    EXPECT_EQ(answer->status, 200);
    EXPECT_TRUE(rawhttp::ClosedWithin(strangers.front(), 1s)) << "the oldest stranger stayed";

    // Published only after the crowding, so its arrival shows that the stream is still open, not
    // just that it once was.
    snapshots_.Publish({2, R"({"version":2})", {}, {}});
    EXPECT_TRUE(page.WaitFor(R"({"version":2})")) << "the page's stream made room";
    for (int socket : strangers) {
        close(socket);
    }
}

TEST(WebServerStartTest, NamesWhatStopsItFromStarting)
{
    PublishedSnapshot snapshots;
    FakeMachine machine;
    // The process id in the name keeps test processes running at the same time out of each other's
    // folders.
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
    EXPECT_NE(missingPage.Start().find((folder / "nowhere" / "index.html").string() +
                                       ": cannot be read: No such file or directory"),
              std::string::npos);
    // A page's file is read as any file a person names: a pipe is refused
    // at once, not waited on.
    fs::create_directories(folder / "piped");
    // index.html is left out because mkfifo fails on a name that already exists.
    for (const char *name : {"app.js", "style.css"}) {
        WriteFile(folder / "piped" / name, "x");
    }
    // Nothing opens this pipe for writing, so a plain blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo((folder / "piped" / "index.html").c_str(), 0600), 0);
    WebServer pipedPage({"127.0.0.1", 0, folder / "piped", folder / "dist"},
                        machine.Side(&snapshots));
    EXPECT_NE(pipedPage.Start().find((folder / "piped" / "index.html").string() +
                                     ": is a pipe, not a regular file"),
              std::string::npos);

    WebServer missingCss({"127.0.0.1", 0, folder / "web", folder / "nodist"},
                         machine.Side(&snapshots));
    EXPECT_NE(missingCss.Start().find("npm install"), std::string::npos);

    // Port 0 lets the system choose a free port. Start alone takes it, without Run, and the second
    // server then asks for that same number.
    WebServer first({"127.0.0.1", 0, folder / "web", folder / "dist"}, machine.Side(&snapshots));
    ASSERT_EQ(first.Start(), "");
    WebServer second({"127.0.0.1", first.Port(), folder / "web", folder / "dist"},
                     machine.Side(&snapshots));
    EXPECT_EQ(second.Start(), "port " + std::to_string(first.Port()) +
                                  " is in use; choose another with --port N, or --port 0 for "
                                  "any free one (through make: make run ARGS=\"--port 0\")");
    fs::remove_all(folder);
}

TEST(WebServerStartTest, TakesTheNextPortWhenAllowedAndNamesTheRangeWhenAllAreTaken)
{
    PublishedSnapshot snapshots;
    FakeMachine machine;
    const fs::path folder =
        fs::temp_directory_path() / ("web_server_ports_" + std::to_string(::getpid()));
    fs::create_directories(folder / "web");
    fs::create_directories(folder / "dist");
    for (const char *name : {"index.html", "app.js", "style.css"}) {
        WriteFile(folder / "web" / name, "x");
    }
    WriteFile(folder / "dist" / "98.css", "a{}");
    // Starts nothing itself: the caller checks what Start returns, where an empty text means
    // success. The servers are held by pointer so that the test can give up a port by destroying
    // its server.
    auto server = [&](int port, int tries) {
        WebServerOptions options{"127.0.0.1", port, folder / "web", folder / "dist"};
        options.portsToTry = tries;
        return std::make_unique<WebServer>(options, machine.Side(&snapshots));
    };

    // Two neighbouring ports held by this test, found among free ones.
    std::unique_ptr<WebServer> low;
    std::unique_ptr<WebServer> high;
    for (int attempt = 0; attempt < 20 && !high; ++attempt) {
        low = server(0, 1);
        ASSERT_EQ(low->Start(), "");
        // 65535 is the highest port, so it has no upper neighbour to try.
        if (low->Port() < 65535) {
            high = server(low->Port() + 1, 1);
            if (!high->Start().empty()) {
                // Emptying the pointer keeps the loop going with a new pair, and makes a non-null
                // `high` mean a server that started.
                high.reset();
            }
        }
    }
    ASSERT_TRUE(high) << "no two neighbouring ports were free";
    const int port = low->Port();

    // Two tries from `port` cover exactly the two held: if it is 40000, the message names ports
    // 40000 to 40001.
    auto busy = server(port, 2);
    EXPECT_EQ(busy->Start(), "ports " + std::to_string(port) + " to " + std::to_string(port + 1) +
                                 " are in use; choose another with --port N, or --port 0 for "
                                 "any free one (through make: make run ARGS=\"--port 0\")");

    // Frees only the upper port. `low` must stay alive, or the next server would take the first
    // port and never move on.
    high.reset();
    auto next = server(port, 2);
    ASSERT_EQ(next->Start(), "");
    EXPECT_EQ(next->Port(), port + 1);
    fs::remove_all(folder);
}

} // namespace sheethost::testing_server
