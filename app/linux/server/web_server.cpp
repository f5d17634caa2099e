#include "server/web_server.h"

#include "server/page_requests.h"
#include "server/request_checks.h"
#include "server/stream_events.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <random>
#include <string_view>
#include <utility>

namespace sheethost {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using boost::system::error_code;
using namespace std::chrono_literals;

constexpr size_t kMaxBodyBytes = 4096;
constexpr size_t kMaxHeaderBytes = 8192;
// A connection has this long for its request line and headers, from when it
// opens or its last answer is out: one that says nothing, or a byte now and
// then, is cut off instead of holding its place.
constexpr auto kHeaderDeadline = 3s;
constexpr auto kBodyDeadline = 3s;
// An answer, or a stream's next events, that the client does not take in
// this long ends its connection.
constexpr auto kWriteDeadline = 5s;
// After a refusal, what the client still sends is read and dropped for at
// most this long before the connection closes, so that unread bytes do not
// turn the close into a reset that loses the refusal.
constexpr auto kLingerDeadline = 1s;
// Every stream gets every snapshot; the cap bounds that work.
constexpr size_t kMaxEventStreams = 64;

// Whether reading a body failed on what the client sent (a chunk's size,
// line end, extension or trailer) rather than on the connection: the one is
// answered with its reason, the other has no one left to answer.
bool BreaksTheBodysRules(const error_code &error)
{
    return error.category() == http::make_error_code(http::error::bad_chunk).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}
// What a request without this run's token is told: by then the address it
// came from is one that an earlier run printed, or only part of one.
constexpr const char *kTokenAdvice =
    "this address is not, or no longer, the one sheethost printed: that sheethost has stopped or "
    "restarted with a new address; open the address sheethost printed in its terminal";
// The same for a person who opened the page: plain, since the page's
// styles and script would need the token too.
constexpr const char *kTokenPage =
    "<!doctype html>\n<html lang=\"en\">\n<meta charset=\"utf-8\">\n"
    "<title>sheethost: not this address</title>\n"
    "<h1>This is not the address sheethost printed</h1>\n"
    "<p>This address is not, or is no longer, the one sheethost printed. The sheethost that "
    "printed it has stopped, or has restarted with a new address.</p>\n"
    "<p>Open the address sheethost printed in its terminal: the line that begins "
    "<code>sheethost: open http://</code>.</p>\n";
// Descriptors kept for everything but connections: files, the module, ...
constexpr rlim_t kOtherDescriptors = 128;
// How often deadlines are looked at; they hold to within this.
constexpr auto kSweepInterval = 100ms;
// A comment line after this much quiet, so that a stream whose page went
// away without a word is found out by the failing write.
constexpr auto kStreamHeartbeat = 2s;

std::string_view View(boost::beast::string_view text)
{
    return {text.data(), text.size()};
}

bool IsWildcard(const std::string &address)
{
    return address == "0.0.0.0" || address == "::" || address.empty();
}

// An address as it appears before ":PORT" in a Host header or a URL.
std::string HostPart(const std::string &address)
{
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

template <typename Duration>
std::string Seconds(Duration duration)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(duration).count()) +
           " seconds";
}

void SetCommonFields(http::response_header<> &header)
{
    header.set(http::field::cache_control, "no-store");
    header.set("X-Content-Type-Options", "nosniff");
    header.set("Content-Security-Policy",
               "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
}

// Raises the soft descriptor limit as far as allowed for `wanted`
// connections, since every connection takes one, and answers how many fit
// under it.
size_t ConnectionLimit(size_t wantedConnections)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 256;
    }
    const rlim_t wanted = wantedConnections + kOtherDescriptors;
    if (limit.rlim_cur < wanted) {
        rlimit raised = limit;
        raised.rlim_cur = std::min(wanted, limit.rlim_max);
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    if (limit.rlim_cur <= 2 * kOtherDescriptors) {
        return static_cast<size_t>(std::min<rlim_t>(wantedConnections, limit.rlim_cur / 2));
    }
    return static_cast<size_t>(
        std::min<rlim_t>(wantedConnections, limit.rlim_cur - kOtherDescriptors));
}

class Server;

// One client connection: its requests one after another, each under a
// deadline, or the event stream it became.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Server &server, tcp::socket socket) : server_(server), socket_(std::move(socket)) {}

    void Start() { ReadHeader(); }
    // From the sweep: deadlines and heartbeats.
    void Tick(Clock::time_point now);
    // A new snapshot is out: a stream sends it when it can.
    void Pump();
    void Close();

    bool Closed() const { return closed_; }
    bool IsStream() const { return phase_ == Phase::Stream; }
    // Whether it may make room for another: it has not shown the token.
    bool Evictable() const { return !closed_ && !authenticated_; }

private:
    enum class Phase { Header, Body, Answer, Stream, Linger };

    void ReadHeader();
    void ContinueHeader();
    void OnHeader(error_code error, size_t length);
    void Route();
    void OnBody(error_code error);
    void HandlePost();
    void ServeFile(std::string_view path);
    void BeginStream();
    void WriteStream(std::vector<SharedText> texts);
    void Refuse(int status, std::string reason, std::string_view allow = {});
    void RefuseToken(std::string reason);
    void Answer(http::response<http::string_body> response, bool keepOpen);
    void Linger();
    // Reads and drops whatever comes until the peer closes, then closes:
    // what a lingering connection sends after its answer, and a page on
    // its stream, which sends nothing until it goes away.
    void DropUntilClosed();
    void Expire()
    {
        expired_ = true;
        error_code ignored;
        socket_.cancel(ignored);
    }

    Server &server_;
    tcp::socket socket_;
    Phase phase_ = Phase::Header;
    Clock::time_point deadline_ = Clock::time_point::max();
    bool expired_ = false;
    bool closed_ = false;
    bool authenticated_ = false;
    boost::beast::flat_buffer buffer_{kMaxHeaderBytes + kMaxBodyBytes};
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string path_;
    http::response<http::string_body> response_;
    // An event stream's state.
    StreamProgress progress_;
    std::vector<SharedText> writing_;
    bool streamWriting_ = false;
    Clock::time_point lastStreamWrite_;
};

// The accepting end, the connections and the snapshots they stream: all of
// it lives on the one thread that runs the io_context.
class Server {
public:
    Server(WebServerOptions options, MachineSide machine)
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

void Connection::ReadHeader()
{
    phase_ = Phase::Header;
    deadline_ = Clock::now() + kHeaderDeadline;
    ContinueHeader();
}

void Connection::ContinueHeader()
{
    // Pipelined requests may have left the next header in the buffer.
    const std::string_view seen(static_cast<const char *>(buffer_.data().data()), buffer_.size());
    const size_t end = seen.find("\r\n\r\n");
    if (end != std::string_view::npos) {
        OnHeader({}, end + 4);
        return;
    }
    if (seen.size() >= kMaxHeaderBytes) {
        OnHeader(net::error::message_size, 0);
        return;
    }
    // The buffer is taken only once there is something to read, so that an
    // idle connection costs little more than its socket.
    socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](error_code error) {
        if (error || self->closed_ || self->expired_) {
            self->OnHeader(error, 0);
            return;
        }
        const size_t room = kMaxHeaderBytes - self->buffer_.size();
        self->socket_.async_read_some(self->buffer_.prepare(room),
                                      [self](error_code readError, size_t length) {
                                          self->buffer_.commit(length);
                                          if (readError || self->closed_ || self->expired_) {
                                              self->OnHeader(readError, 0);
                                          } else {
                                              self->ContinueHeader();
                                          }
                                      });
    });
}

void Connection::OnHeader(error_code error, size_t length)
{
    if (closed_) {
        return;
    }
    if (expired_) {
        // A connection that began no request is closed as a keep-alive one is.
        if (buffer_.size() == 0) {
            Close();
        } else {
            Refuse(408, "request line and headers not complete within " + Seconds(kHeaderDeadline));
        }
        return;
    }
    if (error == net::error::message_size || length > kMaxHeaderBytes) {
        Refuse(431, "request headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes");
        return;
    }
    if (error) {
        Close();
        return;
    }
    const std::string_view block(static_cast<const char *>(buffer_.data().data()), length);
    if (std::optional<Refusal> refusal = CheckHeaderBlock(block)) {
        Refuse(refusal->status, std::move(refusal->reason));
        return;
    }
    parser_.emplace();
    parser_->header_limit(static_cast<uint32_t>(kMaxHeaderBytes));
    // Bounded once the request has passed the checks, so that an oversized
    // body from a stranger is refused as a stranger's.
    parser_->body_limit(UINT64_MAX);
    error_code parseError;
    parser_->put(net::buffer(block.data(), block.size()), parseError);
    buffer_.consume(length);
    if (parseError || !parser_->is_header_done()) {
        Refuse(400, "malformed request" + (parseError ? ": " + parseError.message() : ""));
        return;
    }
    Route();
}

void Connection::Route()
{
    const http::request<http::string_body> &request = parser_->get();
    auto field = [&request](auto name) -> std::optional<std::string_view> {
        const auto found = request.find(name);
        if (found == request.end()) {
            return std::nullopt;
        }
        return View(found->value());
    };
    PresentedRequest presented{View(request.target()),
                               field(http::field::host),
                               field(http::field::origin),
                               field(kTokenHeader),
                               {}};
    for (auto [at, end] = request.equal_range(http::field::cookie); at != end; ++at) {
        presented.cookieHeaders.push_back(View(at->value()));
    }
    if (std::optional<Refusal> refusal = server_.Guard().Check(presented)) {
        if (refusal->status == 401) {
            RefuseToken(std::move(refusal->reason));
        } else {
            Refuse(refusal->status, std::move(refusal->reason));
        }
        return;
    }
    authenticated_ = true;

    path_ = std::string(TargetPath(presented.target));
    const char *method = server_.MethodFor(path_);
    if (!method) {
        Refuse(404, "no such path " + path_);
        return;
    }
    if (View(request.method_string()) != method) {
        Refuse(405, path_ + " takes " + method + " only", method);
        return;
    }
    const boost::optional<uint64_t> length = parser_->content_length();
    if (length && *length > kMaxBodyBytes) {
        Refuse(413, "request body larger than " + std::to_string(kMaxBodyBytes) + " bytes");
        return;
    }
    if (std::string_view(method) == "GET") {
        if (!parser_->is_done()) {
            Refuse(400, path_ + " takes no body");
        } else if (path_ == "/events") {
            BeginStream();
        } else {
            ServeFile(path_);
        }
        return;
    }
    if (parser_->is_done()) {
        HandlePost();
        return;
    }
    parser_->body_limit(kMaxBodyBytes);
    phase_ = Phase::Body;
    deadline_ = Clock::now() + kBodyDeadline;
    http::async_read(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](error_code error, size_t) { self->OnBody(error); });
}

void Connection::OnBody(error_code error)
{
    if (closed_) {
        return;
    }
    if (expired_) {
        Refuse(408, "request body not complete within " + Seconds(kBodyDeadline));
    } else if (error == http::error::body_limit) {
        Refuse(413, "request body larger than " + std::to_string(kMaxBodyBytes) + " bytes");
    } else if (BreaksTheBodysRules(error)) {
        Refuse(400, "malformed request body: " + error.message());
    } else if (error) {
        Close();
    } else {
        HandlePost();
    }
}

void Connection::HandlePost()
{
    const std::string &body = parser_->get().body();
    if (path_ == "/input") {
        auto inputs = ParsePageInputs(body);
        if (auto *reason = std::get_if<std::string>(&inputs)) {
            Refuse(400, std::move(*reason));
            return;
        }
        server_.Machine().pushInputs(std::get<std::vector<PageInput>>(inputs));
    } else {
        auto size = ParseScreenSize(body);
        if (auto *reason = std::get_if<std::string>(&size)) {
            Refuse(400, std::move(*reason));
            return;
        }
        const ScreenSize screen = std::get<ScreenSize>(size);
        server_.Machine().setScreen(screen.width, screen.height);
    }
    http::response<http::string_body> response{http::status::no_content, 11};
    SetCommonFields(response);
    Answer(std::move(response), parser_->get().keep_alive());
}

void Connection::ServeFile(std::string_view path)
{
    const PageFile &file = server_.Files().at(std::string(path));
    http::response<http::string_body> response{http::status::ok, 11};
    SetCommonFields(response);
    response.set(http::field::content_type, file.contentType);
    if (path == "/" && !QueryValues(View(parser_->get().target()), kTokenParameter).empty()) {
        // The style sheet's fonts are fetched without the query; the cookie
        // carries the token for them and for every later request.
        response.set(http::field::set_cookie, server_.TokenCookie() + "=" + server_.Token() +
                                                  "; HttpOnly; SameSite=Strict; Path=/");
    }
    response.body() = file.body;
    Answer(std::move(response), parser_->get().keep_alive());
}

void Connection::Refuse(int status, std::string reason, std::string_view allow)
{
    // One line, whatever a value quoted in it held.
    std::replace_if(
        reason.begin(), reason.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    http::response<http::string_body> response{static_cast<http::status>(status), 11};
    SetCommonFields(response);
    if (!allow.empty()) {
        response.set(http::field::allow, boost::beast::string_view(allow.data(), allow.size()));
    }
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.body() = std::move(reason) + "\n";
    // What follows a refused request cannot be trusted to start a new one.
    Answer(std::move(response), false);
}

void Connection::RefuseToken(std::string reason)
{
    const http::request<http::string_body> &request = parser_->get();
    if (request.method() != http::verb::get || TargetPath(View(request.target())) != "/") {
        Refuse(401, reason + ": " + kTokenAdvice);
        return;
    }
    // Someone opened the page: a tab left from an earlier run, reloaded, or
    // an address typed without its token. They are told where to go.
    http::response<http::string_body> response{http::status::unauthorized, 11};
    SetCommonFields(response);
    response.set(http::field::content_type, "text/html; charset=utf-8");
    response.body() = std::string(kTokenPage) + "<p>Reason: " + reason + ".</p>\n";
    Answer(std::move(response), false);
}

void Connection::Answer(http::response<http::string_body> response, bool keepOpen)
{
    response.keep_alive(keepOpen);
    response.prepare_payload();
    response_ = std::move(response);
    phase_ = Phase::Answer;
    deadline_ = Clock::now() + kWriteDeadline;
    http::async_write(socket_, response_,
                      [self = shared_from_this(), keepOpen](error_code error, size_t) {
                          if (self->closed_) {
                              return;
                          }
                          if (error) {
                              self->Close();
                          } else if (keepOpen) {
                              self->ReadHeader();
                          } else {
                              self->Linger();
                          }
                      });
}

void Connection::Linger()
{
    phase_ = Phase::Linger;
    deadline_ = Clock::now() + kLingerDeadline;
    error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    DropUntilClosed();
}

void Connection::DropUntilClosed()
{
    socket_.async_read_some(net::buffer(server_.DroppedBytes()),
                            [self = shared_from_this()](error_code error, size_t) {
                                if (self->closed_) {
                                    return;
                                }
                                if (error) {
                                    self->Close();
                                } else {
                                    self->DropUntilClosed();
                                }
                            });
}

void Connection::BeginStream()
{
    if (!server_.TakeStreamPlace()) {
        Refuse(503, "too many event streams open (" + std::to_string(kMaxEventStreams) +
                        "); close another page of this sheethost");
        return;
    }
    phase_ = Phase::Stream;
    deadline_ = Clock::time_point::max();
    http::response_header<> header;
    header.result(http::status::ok);
    header.version(11);
    SetCommonFields(header);
    header.set(http::field::content_type, "text/event-stream");
    // The stream ends when the connection does.
    header.set(http::field::connection, "close");
    std::string text = "HTTP/1.1 200 OK\r\n";
    for (const auto &line : header) {
        text +=
            std::string(View(line.name_string())) + ": " + std::string(View(line.value())) + "\r\n";
    }
    text += "\r\n";
    DropUntilClosed();
    std::vector<SharedText> texts{std::make_shared<const std::string>(std::move(text)),
                                  server_.RunEvent()};
    if (const SnapshotEvents *latest = server_.Latest()) {
        std::vector<SharedText> events = progress_.Next(*latest);
        texts.insert(texts.end(), events.begin(), events.end());
    }
    WriteStream(std::move(texts));
}

void Connection::Pump()
{
    if (closed_ || phase_ != Phase::Stream || streamWriting_) {
        return;
    }
    if (const SnapshotEvents *latest = server_.Latest()) {
        std::vector<SharedText> texts = progress_.Next(*latest);
        if (!texts.empty()) {
            WriteStream(std::move(texts));
        }
    }
}

void Connection::WriteStream(std::vector<SharedText> texts)
{
    streamWriting_ = true;
    writing_ = std::move(texts);
    deadline_ = Clock::now() + kWriteDeadline;
    std::vector<net::const_buffer> buffers;
    for (const SharedText &text : writing_) {
        buffers.push_back(net::buffer(*text));
    }
    net::async_write(socket_, buffers, [self = shared_from_this()](error_code error, size_t) {
        if (self->closed_) {
            return;
        }
        if (error) {
            self->Close();
            return;
        }
        self->streamWriting_ = false;
        self->writing_.clear();
        self->deadline_ = Clock::time_point::max();
        self->lastStreamWrite_ = Clock::now();
        // The latest snapshot may have moved on while this one went out.
        self->Pump();
    });
}

void Connection::Tick(Clock::time_point now)
{
    if (closed_) {
        return;
    }
    if (now >= deadline_) {
        deadline_ = Clock::time_point::max();
        if ((phase_ == Phase::Header || phase_ == Phase::Body) && !expired_) {
            // The read ends, and its handler answers why.
            Expire();
        } else {
            Close();
        }
        return;
    }
    if (phase_ == Phase::Stream && !streamWriting_ && now - lastStreamWrite_ >= kStreamHeartbeat) {
        static const SharedText heartbeat = std::make_shared<const std::string>(":\n\n");
        WriteStream({heartbeat});
    }
}

void Connection::Close()
{
    if (closed_) {
        return;
    }
    closed_ = true;
    if (phase_ == Phase::Stream) {
        server_.ReleaseStreamPlace();
    }
    error_code ignored;
    socket_.close(ignored);
}

std::string Server::Start(const std::string &token, const std::string &runId, int &port)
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
    const tcp::endpoint endpoint = endpoints.begin()->endpoint();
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
        if (error == net::error::address_in_use) {
            return "port " + std::to_string(options_.port) +
                   " is in use; choose another with --port";
        }
        return cannotListen + ": " + error.message();
    }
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
    machine_.snapshots->SetListener([this] {
        if (!publishPosted_.exchange(true)) {
            net::post(io_, [this] { OnPublished(); });
        }
    });
    Accept();
    Sweep();
    return "";
}

void Server::Accept()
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
        acceptRetry_.expires_after(10ms);
        acceptRetry_.async_wait([this](error_code waited) {
            if (!waited && !stopping_) {
                Accept();
            }
        });
    });
}

void Server::Admit(tcp::socket socket)
{
    error_code ignored;
    // An event goes out as several writes; none may wait for an
    // acknowledgement of the one before.
    socket.set_option(tcp::no_delay(true), ignored);
    if (connections_.size() >= connectionLimit_) {
        connections_.remove_if([](const auto &connection) { return connection->Closed(); });
    }
    if (connections_.size() >= connectionLimit_ && !EvictOne()) {
        return;
    }
    connections_.push_back(std::make_shared<Connection>(*this, std::move(socket)));
    connections_.back()->Start();
}

bool Server::EvictOne()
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

void Server::Sweep()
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

void Server::OnPublished()
{
    publishPosted_ = false;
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

void Server::Run()
{
    {
        std::lock_guard lock(runMutex_);
        running_ = true;
    }
    if (!stopping_) {
        io_.run();
    }
    std::lock_guard lock(runMutex_);
    running_ = false;
    runEnded_.notify_all();
}

void Server::Stop()
{
    if (stopping_.exchange(true)) {
        std::unique_lock lock(runMutex_);
        runEnded_.wait(lock, [this] { return !running_; });
        return;
    }
    if (listening_) {
        machine_.snapshots->SetListener(nullptr);
    }
    net::post(io_, [this] {
        error_code ignored;
        acceptor_.close(ignored);
        sweep_.cancel();
        acceptRetry_.cancel();
        for (const std::shared_ptr<Connection> &connection : connections_) {
            connection->Close();
        }
        connections_.clear();
        io_.stop();
    });
    std::unique_lock lock(runMutex_);
    runEnded_.wait(lock, [this] { return !running_; });
}

} // namespace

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

struct WebServer::Impl {
    Impl(WebServerOptions options, MachineSide machine)
        : server(std::move(options), std::move(machine))
    {
    }
    Server server;
};

WebServer::WebServer(WebServerOptions options, MachineSide machine)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(machine))), token_(MakeToken()),
      runId_(MakeToken())
{
}

WebServer::~WebServer()
{
    Stop();
}

std::string WebServer::Address() const
{
    const std::string &listen = impl_->server.Options().listenAddress;
    const std::string host = IsWildcard(listen) ? "127.0.0.1" : HostPart(listen);
    return "http://" + host + ":" + std::to_string(port_) + "/?token=" + token_;
}

std::string WebServer::Start()
{
    return impl_->server.Start(token_, runId_, port_);
}

void WebServer::Run()
{
    impl_->server.Run();
}

void WebServer::Stop()
{
    impl_->server.Stop();
}

} // namespace sheethost
