// The web server between the page and the machine (docs/protocol.md). Its
// one thread waits for every connection at once; it only hands input events
// and screen sizes on through the callbacks and reads the published
// snapshot, and never touches the machine.
#pragma once

#include "server/page_files.h"
#include "server/page_requests.h"
#include "server/published_snapshot.h"

#include <win16/desktop.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sheethost {

struct WebServerOptions {
    std::string listenAddress = "127.0.0.1";
    int port = 8470; // 0: any free port
    std::filesystem::path webDirectory;
    std::filesystem::path cssDirectory;
    // Connections open at once, at most (fewer where the descriptor limit
    // is lower). At the limit, the oldest one that has not shown the token
    // makes room for a new one.
    size_t maxConnections = 4096;
    // Ports tried from port on while the one tried is in use: more than one
    // for the default, which a second run finds taken; one for a port the
    // person named.
    int portsToTry = 1;
};

// What the server hands on to the machine thread, and where it reads from.
struct MachineSide {
    // The events of one POST /input, in order.
    std::function<void(const std::vector<PageInput> &)> pushInputs;
    std::function<void(int16_t width, int16_t height)> setScreen;
    PublishedSnapshot *snapshots = nullptr;
};

class WebServer {
public:
    WebServer(WebServerOptions options, MachineSide machine);
    ~WebServer();
    WebServer(const WebServer &) = delete;
    WebServer &operator=(const WebServer &) = delete;

    // Reads the page's files and binds the port. Answers an empty text, or
    // what went wrong (a file that cannot be read, a port in use).
    std::string Start();
    // Serves until Stop; call on the server's own thread after Start.
    void Run();
    // From any thread: ends the event streams and Run.
    void Stop();

    int Port() const { return port_; }
    const std::string &Token() const { return token_; }
    // Made afresh for each run, as the token is, but no secret: every event
    // stream names it first, so that a page can tell a new run of sheethost
    // from the one it was opened on.
    const std::string &RunId() const { return runId_; }
    // The address to open: http://HOST:PORT/?token=TOKEN.
    std::string Address() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string token_;
    std::string runId_;
    int port_ = 0;
};

// 32 hex digits from std::random_device.
std::string MakeToken();

} // namespace sheethost
