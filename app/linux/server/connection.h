// One client connection of the web server, private to server/: its
// requests one after another (connection.cpp), or the event stream it
// became (event_stream.cpp).
#pragma once

#include "server/stream_events.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheethost::server {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using boost::system::error_code;

constexpr size_t kMaxBodyBytes = 4096;
constexpr size_t kMaxHeaderBytes = 8192;
// An answer, or a stream's next events, that the client does not take in
// this long ends its connection.
constexpr auto kWriteDeadline = std::chrono::seconds(5);

inline std::string_view View(boost::beast::string_view text)
{
    return {text.data(), text.size()};
}

// The fields every answer carries, a stream's header too.
void SetCommonFields(http::response_header<> &header);

class ServerLoop;

// One client connection: its requests one after another, each under a
// deadline, or the event stream it became.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(ServerLoop &server, tcp::socket socket) : server_(server), socket_(std::move(socket))
    {
    }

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

    ServerLoop &server_;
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

} // namespace sheethost::server
