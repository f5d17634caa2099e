// The event-stream half of a connection: the stream's header and first
// events, each later snapshot pumped out as the connection can take it,
// and the sweep's tick that keeps deadlines and sends heartbeats.
#include "server/connection.h"

#include "server/server_loop.h"

#include <boost/asio/write.hpp>

#include <string>
#include <utility>

namespace sheethost::server {

using namespace std::chrono_literals;

namespace {

// A comment line after this much quiet, so that a stream whose page went
// away without a word is found out by the failing write.
constexpr auto kStreamHeartbeat = 2s;

} // namespace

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

} // namespace sheethost::server
