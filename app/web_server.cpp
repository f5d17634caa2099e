/*
 * Serves the page's files over HTTP, streams snapshots to it as server-sent events and hands its
 * input and screen size to the machine side. Start loads the files, binds the port and registers
 * the handlers; Run then blocks in the listening loop until Stop, called from another thread, ends
 * it. Each request first passes one pre-routing handler, which checks host, origin, token, path,
 * method and declared length, so the handlers behind it only deal with content. The files and the
 * allowed names are filled in Start and only read afterwards, which is why the server threads
 * share them without a lock; the two flags are atomic.
 */
#include "web_server.h"

#include "page_requests.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace sheethost {
namespace {

// Applied twice: to the declared length before routing, and by the library while it reads a body.
constexpr size_t kMaxBodyBytes = 4096;
// Each event stream and each idle keep-alive connection holds one thread.
constexpr size_t kServerThreads = 12;
// Short, so that stopping never waits long for an idle connection.
constexpr time_t kKeepAliveSeconds = 1;
// How long an event stream waits for a new snapshot before it looks at the
// stop flag and whether its client is still there.
constexpr std::chrono::milliseconds kStreamSlice{100};
// A comment line after this much quiet, so that a stream whose page has
// gone notices it and frees its thread.
constexpr std::chrono::seconds kStreamHeartbeat{2};

constexpr const char *kTokenHeader = "X-Tavixl-Token";
constexpr const char *kTokenCookie = "tavixl_token";

// The length goes into the result as well: without it, a longer text that begins with the expected
// token would match. A shorter text is padded with zero bytes so that the loop still runs its full
// length.
bool SameInConstantTime(std::string_view given, std::string_view expected)
{
    // Every byte of the expected token is looked at whatever the input, so
    // the time taken says nothing about how much of it matched.
    unsigned difference = given.size() == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i) {
        const char c = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned char>(c) ^ static_cast<unsigned char>(expected[i]);
    }
    return difference == 0;
}

// Collects the value of every cookie with this name, since a request can carry several. For "a=1;
// tavixl_token=xyz" the first pair ends at index 3, the second starts at 4 with a space that is
// stripped, and "xyz" is kept. A pair without an equals sign is skipped.
std::vector<std::string> CookieValues(const httplib::Request &request, std::string_view name)
{
    std::vector<std::string> values;
    const size_t headers = request.get_header_value_count("Cookie");
    for (size_t h = 0; h < headers; ++h) {
        const std::string line = request.get_header_value("Cookie", h);
        size_t start = 0;
        while (start < line.size()) {
            size_t end = line.find(';', start);
            if (end == std::string::npos) {
                end = line.size();
            }
            std::string_view pair(line.data() + start, end - start);
            while (!pair.empty() && pair.front() == ' ') {
                pair.remove_prefix(1);
            }
            const size_t equals = pair.find('=');
            if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
                values.emplace_back(pair.substr(equals + 1));
            }
            start = end + 1;
        }
    }
    return values;
}

bool IsWildcard(const std::string &address)
{
    return address == "0.0.0.0" || address == "::" || address.empty();
}

// An address as it appears before ":PORT" in a Host header or a URL.
std::string HostPart(const std::string &address)
{
    // A colon marks an IPv6 address, whose brackets keep its own colons apart from the one before
    // the port: "::1" becomes "[::1]".
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

void Refuse(httplib::Response &response, int status, const std::string &reason)
{
    response.status = status;
    response.set_content(reason + "\n", "text/plain; charset=utf-8");
}

// Texts for refusals that come without a body of their own, such as those the library makes
// itself; the error handler in Start fills them in.
std::string DefaultReason(int status)
{
    switch (status) {
    case 400:
        return "malformed request";
    case 413:
        return "request body larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    case 404:
        return "no such path";
    default:
        return "request refused";
    }
}

// The Content-Length a request declares; a chunked body is bounded by the
// server's own limit while it is read.
uint64_t DeclaredLength(const httplib::Request &request)
{
    // A missing or malformed header counts as 0 and passes this check. A number too large for 64
    // bits becomes the largest value instead, so it is refused as too long and not mistaken for
    // malformed.
    const std::string text = request.get_header_value("Content-Length");
    uint64_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
    if (error == std::errc::result_out_of_range) {
        return UINT64_MAX;
    }
    return error == std::errc() && end == text.data() + text.size() ? length : 0;
}

void AppendEvent(std::string &text, std::string_view name, const std::string &json)
{
    // A data field ends at a line break; every line of the JSON gets its own.
    text += "event: ";
    text += name;
    text += '\n';
    // Runs once more than there are line breaks, so even an empty text gives one data line: "a\nb"
    // becomes "data: a" and "data: b". The empty line appended after the loop ends the event;
    // without it the browser would not deliver it.
    size_t start = 0;
    while (true) {
        const size_t end = json.find('\n', start);
        text += "data: ";
        text.append(json, start, end == std::string::npos ? end : end - start);
        text += '\n';
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    text += '\n';
}

} // namespace

// Each of the 32 hex digits carries 4 random bits, 128 in all. The constructor calls this once, so
// a token lasts as long as its WebServer object.
std::string MakeToken()
{
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token;
    for (int i = 0; i < 32; ++i) {
        token += "0123456789abcdef"[digit(device)];
    }
    return token;
}

// The stopping flag is never cleared, so a server that was stopped cannot be run again. The
// running flag is true only while Run is active, and Stop waits on it.
struct WebServer::Impl {
    WebServerOptions options;
    MachineSide machine;
    PageFiles files;
    httplib::Server server;
    std::vector<std::string> allowedHosts;
    std::vector<std::string> allowedOrigins;
    std::atomic<bool> stopping{false};
    std::atomic<bool> running{false};

    // Host, Origin and token: an empty text lets the request through.
    std::pair<int, std::string> Guard(const httplib::Request &request,
                                      const std::string &token) const
    {
        // The comparison is exact and includes the port. A request without a Host header yields an
        // empty text, which is not in the list, and is refused too.
        const std::string host = request.get_header_value("Host");
        if (std::find(allowedHosts.begin(), allowedHosts.end(), host) == allowedHosts.end()) {
            return {403, "foreign Host header \"" + host + "\""};
        }
        // Checked only when present, because browsers leave Origin out of ordinary page loads.
        if (request.has_header("Origin")) {
            const std::string origin = request.get_header_value("Origin");
            if (std::find(allowedOrigins.begin(), allowedOrigins.end(), origin) ==
                allowedOrigins.end()) {
                return {403, "foreign Origin \"" + origin + "\""};
            }
        }
        // The token may come by cookie, query or header, and one match among them is enough. So a
        // cookie left over from an earlier run does not block a page opened with the current token
        // in its address.
        std::vector<std::string> given = CookieValues(request, kTokenCookie);
        if (request.has_param("token")) {
            given.push_back(request.get_param_value("token"));
        }
        if (request.has_header(kTokenHeader)) {
            given.push_back(request.get_header_value(kTokenHeader));
        }
        if (given.empty()) {
            return {401, "missing token"};
        }
        // No early exit on a match: every candidate is compared, in keeping with the constant-time
        // comparison.
        bool matched = false;
        for (const std::string &candidate : given) {
            matched |= SameInConstantTime(candidate, token);
        }
        if (!matched) {
            return {401, "wrong token"};
        }
        return {0, ""};
    }

    // The method a known path takes, or empty for an unknown path.
    std::string MethodFor(const std::string &path) const
    {
        if (path == "/input" || path == "/screen") {
            return "POST";
        }
        if (path == "/events" || files.contains(path)) {
            return "GET";
        }
        return "";
    }
};

WebServer::WebServer(WebServerOptions options, MachineSide machine)
    : impl_(std::make_unique<Impl>()), token_(MakeToken())
{
    impl_->options = std::move(options);
    impl_->machine = std::move(machine);
}

WebServer::~WebServer()
{
    Stop();
}

// Uses the port actually bound, so the result is meaningful only after Start has succeeded, above
// all when the options ask for port 0. The token in the query is what the "/" handler turns into a
// cookie.
std::string WebServer::Address() const
{
    const std::string &listen = impl_->options.listenAddress;
    const std::string host = IsWildcard(listen) ? "127.0.0.1" : HostPart(listen);
    return "http://" + host + ":" + std::to_string(port_) + "/?token=" + token_;
}

// Answers an empty text on success, or the reason for the failure. The files are loaded before the
// port is bound, so a bad directory is reported without taking a port. Must succeed before Run,
// which listens on the socket bound here.
std::string WebServer::Start()
{
    Impl &impl = *impl_;
    auto files = LoadPageFiles(impl.options.webDirectory, impl.options.cssDirectory);
    if (auto *error = std::get_if<std::string>(&files)) {
        return *error;
    }
    impl.files = std::move(std::get<PageFiles>(files));

    httplib::Server &server = impl.server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    // A snapshot goes out as several small writes; none may wait for an
    // acknowledgement of the one before.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(2, 0);
    server.set_write_timeout(2, 0);
    server.set_payload_max_length(kMaxBodyBytes);
    // The library's default also sets SO_REUSEPORT, which would let a second
    // sheethost share a port in use instead of being told about it.
    server.set_socket_options([](socket_t sock) {
        const int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    const std::string &listen = impl.options.listenAddress;
    // Cleared so that a value left by an earlier call is not taken for the cause of a failed bind.
    errno = 0;
    if (impl.options.port == 0) {
        port_ = server.bind_to_any_port(listen);
    } else {
        port_ = server.bind_to_port(listen, impl.options.port) ? impl.options.port : -1;
    }
    if (port_ < 0) {
        const int cause = errno;
        port_ = 0;
        if (cause == EADDRINUSE) {
            return "port " + std::to_string(impl.options.port) +
                   " is in use; choose another with --port";
        }
        return "cannot listen on " + HostPart(listen) + ":" + std::to_string(impl.options.port);
    }

    const std::string port = ":" + std::to_string(port_);
    impl.allowedHosts = {"127.0.0.1" + port, "localhost" + port};
    impl.allowedOrigins = {"http://127.0.0.1" + port, "http://localhost" + port};
    if (!IsWildcard(listen) && listen != "127.0.0.1" && listen != "localhost") {
        impl.allowedHosts.push_back(HostPart(listen) + port);
        impl.allowedOrigins.push_back("http://" + HostPart(listen) + port);
    }

    server.set_pre_routing_handler(
        [this](const httplib::Request &request, httplib::Response &response) {
            Impl &impl = *impl_;
            response.set_header("Cache-Control", "no-store");
            response.set_header("X-Content-Type-Options", "nosniff");
            response.set_header("Content-Security-Policy",
                                "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
            // The guard comes before the path and method checks, so a request without the token
            // gets the same answer for known and unknown paths. Handled ends the request here;
            // Unhandled passes it on to routing.
            if (auto [status, reason] = impl.Guard(request, token_); status != 0) {
                Refuse(response, status, reason);
                return httplib::Server::HandlerResponse::Handled;
            }
            const std::string method = impl.MethodFor(request.path);
            if (method.empty()) {
                Refuse(response, 404, "no such path " + request.path);
                return httplib::Server::HandlerResponse::Handled;
            }
            if (request.method != method) {
                response.set_header("Allow", method);
                Refuse(response, 405, request.path + " takes " + method + " only");
                return httplib::Server::HandlerResponse::Handled;
            }
            if (DeclaredLength(request) > kMaxBodyBytes) {
                Refuse(response, 413, DefaultReason(413));
                return httplib::Server::HandlerResponse::Handled;
            }
            return httplib::Server::HandlerResponse::Unhandled;
        });
    // Refuse has already written a body for the refusals made in this file; only an empty one is
    // filled, so the more precise reason is kept.
    server.set_error_handler([](const httplib::Request &, httplib::Response &response) {
        if (response.body.empty()) {
            Refuse(response, response.status, DefaultReason(response.status));
        }
    });

    for (const auto &[path, file] : impl.files) {
        // The path is copied into the handler, which outlives the loop; the file itself is looked
        // up in the map at each request instead of being copied.
        server.Get(path, [this, path = path](const httplib::Request &request,
                                             httplib::Response &response) {
            const PageFile &page = impl_->files.at(path);
            if (path == "/" && request.has_param("token")) {
                // The style sheet's fonts are fetched without the query; the
                // cookie carries the token for them and for every later request.
                response.set_header("Set-Cookie", std::string(kTokenCookie) + "=" + token_ +
                                                      "; HttpOnly; SameSite=Strict; Path=/");
            }
            response.set_content(page.body, page.contentType);
        });
    }

    server.Get("/events", [this](const httplib::Request &, httplib::Response &response) {
        // State of one connection, kept between calls of the content provider. A page that
        // reconnects gets a new one with nothing marked as sent, and so receives all grids again.
        struct Stream {
            std::optional<uint64_t> sent;
            // The grid version this stream's page has, by host window.
            std::map<uint16_t, uint64_t> sentGrids;
            std::chrono::steady_clock::time_point lastWrite = std::chrono::steady_clock::now();

            // The grids the page lacks, then the snapshot that names them.
            std::string EventsFor(const PageSnapshot &snapshot)
            {
                std::string text;
                for (const GridPart &grid : snapshot.grids) {
                    auto [known, added] = sentGrids.try_emplace(grid.handle, grid.version);
                    // A grid goes out when its window is new to this stream or its version
                    // differs. If the page has version 3 and the snapshot names 4, the grid is
                    // sent; at the next snapshot still naming 4, it is not.
                    if (added || known->second != grid.version) {
                        known->second = grid.version;
                        AppendEvent(text, "grid",
                                    "{\"handle\":" + std::to_string(grid.handle) +
                                        ",\"version\":" + std::to_string(grid.version) +
                                        ",\"grid\":" + *grid.json + "}");
                    }
                }
                AppendEvent(text, "snapshot", snapshot.json);
                sent = snapshot.version;
                return text;
            }
        };
        // Shared ownership keeps the state alive after this handler returns, since the library
        // calls the provider later and repeatedly.
        auto stream = std::make_shared<Stream>();
        response.set_chunked_content_provider(
            "text/event-stream", [this, stream](size_t, httplib::DataSink &sink) {
                Impl &impl = *impl_;
                // Each call of the provider writes at most one piece and returns; the library then
                // calls it again. Returning false, when stopping or when the client is gone, ends
                // the stream and frees its thread.
                while (!impl.stopping && sink.is_writable()) {
                    std::optional<PageSnapshot> snapshot =
                        impl.machine.snapshots->WaitNewer(stream->sent, kStreamSlice);
                    const auto now = std::chrono::steady_clock::now();
                    std::string text;
                    if (snapshot) {
                        text = stream->EventsFor(*snapshot);
                    } else if (now - stream->lastWrite >= kStreamHeartbeat) {
                        // A line that starts with a colon is a comment in an event stream, which
                        // the browser ignores.
                        text = ":\n\n";
                    } else {
                        continue;
                    }
                    stream->lastWrite = now;
                    return sink.write(text.data(), text.size());
                }
                return false;
            });
    });

    server.Post("/input", [this](const httplib::Request &request, httplib::Response &response) {
        // The parser answers either the inputs or a reason, so a refused body pushes nothing to
        // the machine.
        auto inputs = ParsePageInputs(request.body);
        if (auto *reason = std::get_if<std::string>(&inputs)) {
            Refuse(response, 400, *reason);
            return;
        }
        impl_->machine.pushInputs(std::get<std::vector<PageInput>>(inputs));
        response.status = 204;
    });

    server.Post("/screen", [this](const httplib::Request &request, httplib::Response &response) {
        auto size = ParseScreenSize(request.body);
        if (auto *reason = std::get_if<std::string>(&size)) {
            Refuse(response, 400, *reason);
            return;
        }
        const ScreenSize screen = std::get<ScreenSize>(size);
        impl_->machine.setScreen(screen.width, screen.height);
        response.status = 204;
    });
    return "";
}

// The running flag is set before stopping is read, while Stop sets stopping before it reads
// running. Whichever comes first, either Run sees the stop and does not listen, or Stop sees Run
// and waits for it.
void WebServer::Run()
{
    Impl &impl = *impl_;
    impl.running = true;
    if (!impl.stopping) {
        impl.server.listen_after_bind();
    }
    impl.running = false;
}

// Returns at once when Run is not active; otherwise it repeats the library's stop until Run has
// left its loop. The event streams see the stopping flag after their current wait.
void WebServer::Stop()
{
    Impl &impl = *impl_;
    impl.stopping = true;
    // The server only stops once it is listening; Run may be just about to.
    while (impl.running) {
        impl.server.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace sheethost
