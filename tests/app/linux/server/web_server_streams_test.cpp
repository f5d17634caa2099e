// The event streams: the snapshots, grids and cell blocks each one carries,
// their cap, and stopping with one open.
#include "web_server_fixture.h"

#include <gtest/gtest.h>

namespace sheethost::testing_server {

// Opens event streams against the running server, publishes snapshots through snapshots_ and
// checks the text each stream receives. A StreamReader gathers that text, and a test waits for a
// snapshot's JSON before it looks at what came ahead of it. Order is checked by comparing
// positions in the text. The last two tests also use raw sockets, to hold many streams open and to
// leave a connection idle during a stop.
TEST_F(WebServerTest, EventsDeliverTheCurrentSnapshotThenEachNewOne)
{
    StreamReader reader(server_->Port(), server_->Token());
    ASSERT_TRUE(reader.WaitFor("event: snapshot\ndata: {\"version\":1}\n\n")) << reader.Text();
    EXPECT_TRUE(
        reader.Text().starts_with("event: run\ndata: {\"run\":\"" + server_->RunId() + "\"}\n\n"))
        << reader.Text();
    EXPECT_TRUE(reader.Head().starts_with("HTTP/1.1 200 OK\r\n")) << reader.Head();
    EXPECT_NE(reader.Head().find("Content-Type: text/event-stream\r\n"), std::string::npos)
        << reader.Head();

    // A newline inside the JSON would end the data field of an event, so each of its lines goes
    // out behind its own data: prefix, and the browser joins them again with a newline.
    snapshots_.Publish({2, "{\"version\":2,\n\"lines\":2}", {}, {}});
    ASSERT_TRUE(reader.WaitFor("event: snapshot\ndata: {\"version\":2,\ndata: \"lines\":2}\n\n"))
        << reader.Text();
    snapshots_.Publish({3, R"({"version":3})", {}, {}});
    ASSERT_TRUE(reader.WaitFor(R"(data: {"version":3})")) << reader.Text();
    // find and rfind meet at one position only if the text occurs once.
    EXPECT_EQ(reader.Text().find(R"({"version":1})"), reader.Text().rfind(R"({"version":1})"))
        << "the first snapshot came twice";
}

TEST_F(WebServerTest, EachStreamGetsAGridOnceBeforeTheFirstSnapshotThatNamesIt)
{
    auto grid = [](uint64_t version) {
        return std::make_shared<const std::string>("{\"zoom\":" + std::to_string(version) + "}");
    };
    const GridPart first{12, 5, grid(5)};
    snapshots_.Publish({2, R"({"version":2})", {first}, {}});
    StreamReader early(server_->Port(), server_->Token());
    ASSERT_TRUE(early.WaitFor(R"({"version":2})")) << early.Text();
    // Compares the whole text, which fixes the order run, grid, snapshot and lets nothing else
    // come between. The page thus has the grid in hand before the snapshot that refers to it.
    EXPECT_EQ(early.Text(),
              "event: run\ndata: {\"run\":\"" + server_->RunId() +
                  "\"}\n\n"
                  "event: grid\ndata: {\"handle\":12,\"version\":5,\"grid\":{\"zoom\":5}}"
                  "\n\nevent: snapshot\ndata: {\"version\":2}\n\n");

    // The same grid again: the snapshot alone.
    snapshots_.Publish({3, R"({"version":3})", {first}, {}});
    ASSERT_TRUE(early.WaitFor(R"({"version":3})")) << early.Text();
    EXPECT_EQ(early.Text().find("\"grid\""), early.Text().rfind("\"grid\"")) << early.Text();

    // A new grid for that window, and one for a second window.
    snapshots_.Publish({4, R"({"version":4})", {{12, 9, grid(9)}, {30, 10, grid(10)}}, {}});
    ASSERT_TRUE(early.WaitFor(R"({"version":4})")) << early.Text();
    const std::string text = early.Text();
    const size_t newGrid = text.find(R"({"handle":12,"version":9,"grid":{"zoom":9}})");
    const size_t secondWindow = text.find(R"({"handle":30,"version":10,"grid":{"zoom":10}})");
    const size_t snapshot = text.find(R"({"version":4})");
    // A missing text gives npos, the largest size_t, so these comparisons fail for an absent grid
    // as well as for one that comes late.
    EXPECT_LT(newGrid, snapshot) << text;
    EXPECT_LT(secondWindow, snapshot) << text;

    // A stream that joins later gets the grids it lacks with its first snapshot.
    StreamReader late(server_->Port(), server_->Token());
    ASSERT_TRUE(late.WaitFor(R"({"version":4})")) << late.Text();
    EXPECT_NE(late.Text().find(R"("version":9,)"), std::string::npos) << late.Text();
    EXPECT_NE(late.Text().find(R"("version":10,)"), std::string::npos) << late.Text();
    // Version 5 was replaced by 9 for window 12 before this stream opened, so it is not sent. The
    // comma in the pattern keeps it from matching a snapshot such as {"version":4}, which ends in
    // a brace.
    EXPECT_EQ(late.Text().find(R"("version":5,)"), std::string::npos) << late.Text();
}

// The page keeps the blocks the latest snapshot names and lets the others
// go, so a block travels again once a snapshot left it out, or with a new
// version of the window's cells.
TEST_F(WebServerTest, EachStreamSendsACellBlockWhileItsPageLacksIt)
{
    auto block = [](uint64_t cellsVersion, uint16_t column) {
        return CellBlockPart{12,
                             cellsVersion,
                             {0, column},
                             std::make_shared<const std::string>(
                                 "[[0," + std::to_string(column * 32) + ",\"l\",\"x\"]]")};
    };
    const CellBlockPart a = block(1, 0), b = block(1, 1), newerA = block(2, 0);
    StreamReader stream(server_->Port(), server_->Token());
    ASSERT_TRUE(stream.WaitFor(R"({"version":1})")) << stream.Text();
    // The steps build on each other over one stream. The first sends a and b, the second nothing,
    // and the third names only a, so the page drops b. The fourth sends b again but not a. The
    // fifth sends newerA, which has a's place with cells version 2, and not b, because the page
    // still holds it.
    const struct {
        std::vector<CellBlockPart> named;
        std::vector<std::string> sent;
    } steps[] = {
        {{a, b},
         {R"({"handle":12,"cellsVersion":1,"block":[0,0],"runs":[[0,0,"l","x"]]})",
          R"({"handle":12,"cellsVersion":1,"block":[0,1],"runs":[[0,32,"l","x"]]})"}},
        {{a, b}, {}},
        {{a}, {}},
        {{a, b}, {R"("block":[0,1])"}},
        {{newerA, b}, {R"("cellsVersion":2,"block":[0,0])"}},
    };
    uint64_t version = 1;
    for (const auto &step : steps) {
        const std::string snapshot = "{\"version\":" + std::to_string(++version) + "}";
        SCOPED_TRACE(snapshot);
        // Text before this mark belongs to earlier steps, so the count below covers only what this
        // snapshot brought.
        const size_t from = stream.Text().size();
        snapshots_.Publish({version, snapshot, {}, step.named});
        ASSERT_TRUE(stream.WaitFor(snapshot)) << stream.Text();
        const std::string events = stream.Text().substr(from);
        size_t cellsEvents = 0;
        for (size_t at = events.find("event: cells"); at != std::string::npos;
             at = events.find("event: cells", at + 1)) {
            ++cellsEvents;
        }
        EXPECT_EQ(cellsEvents, step.sent.size()) << events;
        for (const std::string &text : step.sent) {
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
        // Either text settles the matter: an open stream reaches its first snapshot, while a
        // refusal is an ordinary answer with a Content-Length. Waiting for the end instead would
        // hang on an open stream.
        while (seen.find("event: snapshot") == std::string::npos &&
               seen.find("Content-Length") == std::string::npos) {
            const ssize_t got = recv(socket, chunk, sizeof(chunk), 0);
            ASSERT_GT(got, 0) << "stream " << i;
            seen.append(chunk, static_cast<size_t>(got));
        }
        if (seen.starts_with("HTTP/1.1 200")) {
            streams.push_back(socket);
            continue;
        }
        // The read may have stopped before the body, so the request is sent again through Exchange
        // to get the complete refusal. The streams already open keep their places meanwhile.
        close(socket);
        refused = Exchange(request);
    }
    ASSERT_TRUE(refused) << streams.size() << " streams and none refused";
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
    // Tries again because the place is freed at some moment after the close, not within it. A
    // failed try pauses 20 ms before the next.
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

TEST_F(WebServerTest, StopsPromptlyWithAStreamOpen)
{
    StreamReader reader(server_->Port(), server_->Token());
    ASSERT_TRUE(reader.WaitFor(R"({"version":1})"));
    // A keep-alive connection left idle, as a browser leaves one.
    const int idle = rawhttp::Connect(server_->Port());
    ASSERT_GE(idle, 0);
    ASSERT_TRUE(rawhttp::SendAll(idle, "GET /app.js HTTP/1.1\r\nHost: " + Host() +
                                           "\r\nX-Tavixl-Token: " + server_->Token() + "\r\n\r\n"));
    // Reading the answer leaves the connection idle, and not in the middle of a request, when Stop
    // is called.
    ASSERT_TRUE(rawhttp::ReadAnswer(idle));

    const auto start = std::chrono::steady_clock::now();
    server_->Stop();
    // join returns once Run has ended, so the measured time covers the whole shutdown. A server
    // that waited for the open stream or the idle connection to finish by itself would exceed the
    // second.
    thread_.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(reader.WaitForEnd(5s)) << "the event stream did not end";
    EXPECT_TRUE(rawhttp::ClosedWithin(idle, 1s)) << "the idle connection stayed open";
    close(idle);
}

} // namespace sheethost::testing_server
