// The web server's own thread, private to server/: the accepting end, the
// connections it admits and evicts, the sweep of their deadlines, and the
// snapshots they stream.
#pragma once

#include "server/connection.h"
#include "server/page_files.h"
#include "server/request_checks.h"
#include "server/stream_events.h"
#include "server/web_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace sheethost::server {

// Every stream gets every snapshot; the cap bounds that work.
constexpr size_t kMaxEventStreams = 64;

bool IsWildcard(const std::string &address);
// An address as it appears before ":PORT" in a Host header or a URL.
std::string HostPart(const std::string &address);

// The accepting end, the connections and the snapshots they stream: all of
// it lives on the one thread that runs the io_context.
class ServerLoop {
public:
    ServerLoop(WebServerOptions options, MachineSide machine)
        : options_(std::move(options)), machine_(std::move(machine))
    {
    }

    std::string Start(const std::string &token, const std::string &runId, int &port);
    void Run();
    void Stop();

    const WebServerOptions &Options() const { return options_; }
    const MachineSide &Machine() const { return machine_; }
    const RequestGuard &Guard() const { return guard_; }
    const PageFiles &Files() const { return files_; }
    const std::string &Token() const { return token_; }
    // The cookie that carries the token for this run's port.
    const std::string &TokenCookie() const { return tokenCookie_; }
    // The first event of every stream: which run of sheethost this is.
    const SharedText &RunEvent() const { return runEvent_; }

    // The method a known path takes, or null for an unknown path.
    const char *MethodFor(std::string_view path) const
    {
        if (path == "/input" || path == "/screen") {
            return "POST";
        }
        if (path == "/events" || files_.contains(std::string(path))) {
            return "GET";
        }
        return nullptr;
    }

    // A place for one more event stream, if the cap allows.
    bool TakeStreamPlace()
    {
        if (streams_ >= kMaxEventStreams) {
            return false;
        }
        ++streams_;
        return true;
    }
    void ReleaseStreamPlace() { --streams_; }

    // Where what a connection sends but nobody reads goes; its connections
    // share it, since nothing is ever taken from it.
    std::array<char, 4096> &DroppedBytes() { return dropped_; }

    // The events of the latest snapshot, or null before the first.
    const SnapshotEvents *Latest()
    {
        if (stale_) {
            stale_ = false;
            std::shared_ptr<const PageSnapshot> snapshot = machine_.snapshots->Latest();
            if (snapshot && (!latest_ || latest_->version != snapshot->version)) {
                latest_ = MakeSnapshotEvents(*snapshot, latest_ ? &*latest_ : nullptr);
            }
        }
        return latest_ ? &*latest_ : nullptr;
    }

private:
    // Opens, binds and listens on one endpoint; closed again on failure.
    error_code Listen(const tcp::endpoint &endpoint);
    void Accept();
    void Admit(tcp::socket socket);
    bool EvictOne();
    void Sweep();
    void OnPublished();

    WebServerOptions options_;
    MachineSide machine_;
    PageFiles files_;
    RequestGuard guard_;
    std::string token_;
    std::string tokenCookie_;
    SharedText runEvent_;
    net::io_context io_{1};
    tcp::acceptor acceptor_{io_};
    net::steady_timer sweep_{io_};
    net::steady_timer acceptRetry_{io_};
    // In the order they came: the front ones are the first to make room.
    std::list<std::shared_ptr<Connection>> connections_;
    size_t connectionLimit_ = 0;
    size_t streams_ = 0;
    std::array<char, 4096> dropped_{};
    std::optional<SnapshotEvents> latest_;
    bool stale_ = true;
    bool listening_ = false;
    // Set by the publishing thread, so that many publications make one wake-up.
    std::atomic<bool> publishPosted_{false};

    std::atomic<bool> stopping_{false};
    std::mutex runMutex_;
    std::condition_variable runEnded_;
    bool running_ = false;
};

} // namespace sheethost::server
