// The web server's accept loop: binding the port, admitting connections
// under the connection limit and evicting for room, sweeping their
// deadlines, handing published snapshots to the streams, running and
// stopping.
#include "server/server_loop.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace sheethost::server {

using namespace std::chrono_literals;

namespace {

// Descriptors kept for everything but connections: files, the module, ...
constexpr rlim_t kOtherDescriptors = 128;
// How often deadlines are looked at; they hold to within this.
constexpr auto kSweepInterval = 100ms;

// Raises the soft descriptor limit as far as allowed for `wanted`
// connections, since every connection takes one, and answers how many fit
// under it.
size_t ConnectionLimit(size_t wantedConnections)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 256;
    }
    // With 4096 connections wanted this asks for 4224 descriptors. Only the soft limit is raised,
    // and no further than the hard one: under a hard limit of 1024 it becomes 1024 and the answer
    // is 896.
    const rlim_t wanted = wantedConnections + kOtherDescriptors;
    if (limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur = std::min(wanted, limit.rlim_max);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    // Taking 128 off a small limit would leave next to nothing, or wrap around below zero as the
    // type is unsigned. Half is used instead: a limit of 200 gives 100, and at 256 both ways give
    // 128.
    if (limit.rlim_cur <= 2 * kOtherDescriptors) {
        return static_cast<size_t>(std::min<rlim_t>(wantedConnections, limit.rlim_cur / 2));
    }
    return static_cast<size_t>(
        std::min<rlim_t>(wantedConnections, limit.rlim_cur - kOtherDescriptors));
}

// What to say when every port tried is taken, with the way to choose
// another through make as well as on the command line.
std::string PortsInUseText(int first, int tries)
{
    const std::string ports = tries == 1 ? "port " + std::to_string(first) + " is"
                                         : "ports " + std::to_string(first) + " to " +
                                               std::to_string(first + tries - 1) + " are";
    return ports + " in use; choose another with --port N, or --port 0 for any free one" +
           " (through make: make run ARGS=\"--port 0\")";
}

} // namespace

bool IsWildcard(const std::string &address)
{
    return address == "0.0.0.0" || address == "::" || address.empty();
}

// Only an IPv6 address holds a colon; the brackets keep its colons apart from the one before the
// port, so "::1" becomes "[::1]".
std::string HostPart(const std::string &address)
{
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

// Each step runs only if the one before succeeded, so the first error is the one answered. The
// acceptor is closed on failure because Start calls this again for the next port, and an acceptor
// still open could not be opened anew.
error_code ServerLoop::Listen(const tcp::endpoint &endpoint)
{
    error_code error;
    acceptor_.open(endpoint.protocol(), error);
    // SO_REUSEADDR only: SO_REUSEPORT would let a second sheethost share a
    // port in use instead of being told about it.
    if (!error) {
        acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        acceptor_.bind(endpoint, error);
    }
    if (!error) {
        acceptor_.listen(net::socket_base::max_listen_connections, error);
    }
    if (error) {
        error_code ignored;
        acceptor_.close(ignored);
    }
    return error;
}

// Answers an empty text on success and the reason otherwise; `port` is written only once a port is
// bound. The cookie name, the hosts and the origins contain the port, so they are made after
// binding.
std::string ServerLoop::Start(const std::string &token, const std::string &runId, int &port)
{
    auto files = LoadPageFiles(options_.webDirectory, options_.cssDirectory);
    if (auto *error = std::get_if<std::string>(&files)) {
        return *error;
    }
    files_ = std::move(std::get<PageFiles>(files));
    token_ = token;
    runEvent_ =
        std::make_shared<const std::string>(EventText("run", R"({"run":")" + runId + "\"}"));

    const std::string &listen = options_.listenAddress;
    const std::string cannotListen =
        "cannot listen on " + HostPart(listen) + ":" + std::to_string(options_.port);
    error_code error;
    tcp::resolver resolver(io_);
    const auto endpoints = resolver.resolve(
        IsWildcard(listen) && listen.empty() ? "0.0.0.0" : listen, std::to_string(options_.port),
        tcp::resolver::passive | tcp::resolver::numeric_service, error);
    if (error || endpoints.empty()) {
        return cannotListen + (error ? ": " + error.message() : "");
    }
    // Only the first address found is used; the loop below changes nothing but its port.
    tcp::endpoint endpoint = endpoints.begin()->endpoint();
    const int tries = options_.port == 0 ? 1 : std::max(options_.portsToTry, 1);
    for (int tried = 0; tried < tries; ++tried) {
        const int candidate = options_.port + tried;
        // Past 65535 the cast below would wrap: 65536 would become 0, which asks for any free
        // port.
        if (candidate > std::numeric_limits<uint16_t>::max()) {
            break;
        }
        endpoint.port(static_cast<uint16_t>(candidate));
        error = Listen(endpoint);
        // Only a port in use is worth another try; success and every other error end the loop.
        if (error != net::error::address_in_use) {
            break;
        }
    }
    if (error == net::error::address_in_use) {
        return PortsInUseText(options_.port, tries);
    }
    if (error) {
        return cannotListen + ": " + error.message();
    }
    // Asked of the acceptor, since port 0 or a later candidate makes it differ from the one in the
    // options.
    port = acceptor_.local_endpoint().port();
    connectionLimit_ = ConnectionLimit(std::max<size_t>(options_.maxConnections, 1));

    const std::string portText = ":" + std::to_string(port);
    std::vector<std::string> hosts = {"127.0.0.1" + portText, "localhost" + portText};
    std::vector<std::string> origins = {"http://127.0.0.1" + portText,
                                        "http://localhost" + portText};
    if (!IsWildcard(listen) && listen != "127.0.0.1" && listen != "localhost") {
        hosts.push_back(HostPart(listen) + portText);
        origins.push_back("http://" + HostPart(listen) + portText);
    }
    tokenCookie_ = TokenCookieName(static_cast<uint16_t>(port));
    guard_ = RequestGuard(token, tokenCookie_, std::move(hosts), std::move(origins));

    listening_ = true;
    // The listener only sets the flag and posts; OnPublished does the work on the loop's thread.
    // Of three publications before it runs, the first posts and the other two find the flag set.
    machine_.snapshots->SetListener([this] {
        if (!publishPosted_.exchange(true)) {
            net::post(io_, [this] { OnPublished(); });
        }
    });
    // These two only queue their first waits; their handlers run once Run is called.
    Accept();
    Sweep();
    return "";
}

// Keeps one accept pending at a time: each completion starts the next, at once after success or by
// way of the retry timer after an error.
void ServerLoop::Accept()
{
    acceptor_.async_accept([this](error_code error, tcp::socket socket) {
        if (stopping_ || error == net::error::operation_aborted) {
            return;
        }
        if (!error) {
            Admit(std::move(socket));
            Accept();
            return;
        }
        // Out of descriptors: make room, and try again shortly rather than
        // spin on a connection that cannot be taken yet.
        if (error == net::error::no_descriptors ||
            error == boost::system::errc::too_many_files_open_in_system) {
            EvictOne();
        }
        // Other accept errors take this pause too, so none of them ends accepting for good.
        acceptRetry_.expires_after(10ms);
        acceptRetry_.async_wait([this](error_code waited) {
            if (!waited && !stopping_) {
                Accept();
            }
        });
    });
}

void ServerLoop::Admit(tcp::socket socket)
{
    error_code ignored;
    // An event goes out as several writes; none may wait for an
    // acknowledgement of the one before.
    socket.set_option(tcp::no_delay(true), ignored);
    // Closed connections stay listed until the next sweep. Dropping them first keeps a live one
    // from being evicted while a place is already free.
    if (connections_.size() >= connectionLimit_) {
        connections_.remove_if([](const auto &connection) { return connection->Closed(); });
    }
    if (connections_.size() >= connectionLimit_ && !EvictOne()) {
        // The socket is owned here, so returning destroys it and thereby closes the connection.
        return;
    }
    connections_.push_back(std::make_shared<Connection>(*this, std::move(socket)));
    connections_.back()->Start();
}

// Looks from the front, so the oldest evictable connection goes. False means that none could go
// and the list is unchanged.
bool ServerLoop::EvictOne()
{
    for (auto at = connections_.begin(); at != connections_.end(); ++at) {
        if ((*at)->Evictable()) {
            (*at)->Close();
            connections_.erase(at);
            return true;
        }
    }
    return false;
}

// Ticks come before the removal, so a connection closed by its tick leaves the list in the same
// pass. The timer is set again only at the end, so passes never overlap.
void ServerLoop::Sweep()
{
    const Clock::time_point now = Clock::now();
    for (const std::shared_ptr<Connection> &connection : connections_) {
        connection->Tick(now);
    }
    connections_.remove_if([](const auto &connection) { return connection->Closed(); });
    sweep_.expires_after(kSweepInterval);
    sweep_.async_wait([this](error_code error) {
        if (!error && !stopping_) {
            Sweep();
        }
    });
}

void ServerLoop::OnPublished()
{
    // Cleared before the streams are pumped: a publication arriving meanwhile then posts another
    // wake-up instead of being missed.
    publishPosted_ = false;
    // Only marks the events as outdated; Latest makes the new ones when next asked, so without
    // streams no texts are built here.
    stale_ = true;
    if (streams_ == 0) {
        return;
    }
    for (const std::shared_ptr<Connection> &connection : connections_) {
        if (connection->IsStream()) {
            connection->Pump();
        }
    }
}

void ServerLoop::Run()
{
    {
        // Set before stopping_ is read. A Stop that finds running_ still false has already set
        // stopping_, so this Run sees it and skips the loop.
        std::lock_guard lock(runMutex_);
        running_ = true;
    }
    if (!stopping_) {
        io_.run();
    }
    // Notifying under the lock keeps a waiting Stop from returning, and the loop from being
    // destroyed, before notify_all is done.
    std::lock_guard lock(runMutex_);
    running_ = false;
    runEnded_.notify_all();
}

// The first caller shuts down and later ones only wait. Each blocks until Run has ended, so a
// handler on the loop's own thread would wait for itself.
void ServerLoop::Stop()
{
    if (stopping_.exchange(true)) {
        std::unique_lock lock(runMutex_);
        runEnded_.wait(lock, [this] { return !running_; });
        return;
    }
    // Only a Start that succeeded has set a listener.
    if (listening_) {
        machine_.snapshots->SetListener(nullptr);
    }
    // The acceptor, timers and connections belong to the loop's thread, so closing them is posted
    // there.
    net::post(io_, [this] {
        error_code ignored;
        acceptor_.close(ignored);
        sweep_.cancel();
        acceptRetry_.cancel();
        for (const std::shared_ptr<Connection> &connection : connections_) {
            connection->Close();
        }
        connections_.clear();
        // Comes last, since run then returns without waiting for handlers still queued.
        io_.stop();
    });
    std::unique_lock lock(runMutex_);
    runEnded_.wait(lock, [this] { return !running_; });
}

} // namespace sheethost::server
