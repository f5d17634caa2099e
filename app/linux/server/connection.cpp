// The request half of a connection: reading a request's header and body
// under their deadlines, routing it past the checks, serving the page's
// files and the posted bodies, and answering or refusing.
#include "server/connection.h"

#include "server/page_requests.h"
#include "server/request_checks.h"
#include "server/server_loop.h"

#include <boost/asio/error.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace sheethost::server {

using namespace std::chrono_literals;

namespace {

// A connection has this long for its request line and headers, from when it
// opens or its last answer is out: one that says nothing, or a byte now and
// then, is cut off instead of holding its place.
constexpr auto kHeaderDeadline = 3s;
constexpr auto kBodyDeadline = 3s;
// After a refusal, what the client still sends is read and dropped for at
// most this long before the connection closes, so that unread bytes do not
// turn the close into a reset that loses the refusal.
constexpr auto kLingerDeadline = 1s;

// Whether reading a body failed on what the client sent (a chunk's size,
// line end, extension or trailer) rather than on the connection: the one is
// answered with its reason, the other has no one left to answer.
bool BreaksTheBodysRules(const error_code &error)
{
    return error.category() == http::make_error_code(http::error::bad_chunk).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}
// What a request without this run's token is told. Whatever answers is a
// running sheethost: one that the address was cut from, without its token,
// or a later run on the address of an earlier one.
constexpr const char *kMissingTokenAdvice =
    "sheethost is running here, but this address lacks its token; open the address sheethost "
    "printed in its terminal, token and all";
constexpr const char *kWrongTokenAdvice =
    "this address is not, or no longer, the one sheethost printed: that sheethost has stopped or "
    "restarted with a new address; open the address sheethost printed in its terminal";
// The same for a person who opened the page: plain, since the page's
// styles and script would need the token too.
constexpr const char *kMissingTokenPage =
    "<!doctype html>\n<html lang=\"en\">\n<meta charset=\"utf-8\">\n"
    "<title>sheethost: this address needs its token</title>\n"
    "<h1>sheethost is running: this address lacks its token</h1>\n"
    "<p>sheethost is running here, but the address opened lacks the token that lets a browser "
    "in.</p>\n"
    "<p>Open the address sheethost printed in its terminal, token and all: the line that begins "
    "<code>sheethost: open http://</code>.</p>\n";
constexpr const char *kWrongTokenPage =
    "<!doctype html>\n<html lang=\"en\">\n<meta charset=\"utf-8\">\n"
    "<title>sheethost: not this address</title>\n"
    "<h1>This is not the address sheethost printed</h1>\n"
    "<p>This address is not, or is no longer, the one sheethost printed. The sheethost that "
    "printed it has stopped, or has restarted with a new address.</p>\n"
    "<p>Open the address sheethost printed in its terminal: the line that begins "
    "<code>sheethost: open http://</code>.</p>\n";

template <typename Duration>
std::string Seconds(Duration duration)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(duration).count()) +
           " seconds";
}

} // namespace

void SetCommonFields(http::response_header<> &header)
{
    header.set(http::field::cache_control, "no-store");
    header.set("X-Content-Type-Options", "nosniff");
    header.set("Content-Security-Policy",
               "default-src 'self'; img-src 'self' data:; frame-ancestors 'none'");
}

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
    const bool missing = reason == kMissingTokenReason;
    if (request.method() != http::verb::get || TargetPath(View(request.target())) != "/") {
        Refuse(401, reason + ": " + (missing ? kMissingTokenAdvice : kWrongTokenAdvice));
        return;
    }
    // Someone opened the page: a tab left from an earlier run, reloaded, or
    // an address typed without its token. They are told where to go.
    http::response<http::string_body> response{http::status::unauthorized, 11};
    SetCommonFields(response);
    response.set(http::field::content_type, "text/html; charset=utf-8");
    response.body() = std::string(missing ? kMissingTokenPage : kWrongTokenPage) +
                      "<p>Reason: " + reason + ".</p>\n";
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

} // namespace sheethost::server
