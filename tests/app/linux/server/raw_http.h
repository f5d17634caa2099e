// A plain socket client for the server's tests: a request goes out byte
// for byte as the test wrote it, and the answer is read whole.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheethost::rawhttp {

struct Answer {
    int status = 0;
    std::map<std::string, std::string> headers; // by lower-case name
    std::string body;

    std::string Header(const std::string &lowerCaseName) const
    {
        auto found = headers.find(lowerCaseName);
        return found == headers.end() ? "" : found->second;
    }
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// A request with its Host, the fields given, a Content-Length for a body,
// and Connection: close.
std::string Request(std::string_view method, std::string_view target, std::string_view host,
                    const Fields &fields = {}, std::string_view body = {});

// A connected socket to 127.0.0.1:port, or -1.
int Connect(int port);
bool SendAll(int socket, std::string_view bytes);

// The answer read from `socket`: up to its Content-Length, or to the close
// when it has none, or only its head for an event stream; nothing if none
// came whole within `bound`.
std::optional<Answer> ReadAnswer(int socket,
                                 std::chrono::milliseconds bound = std::chrono::seconds(5));

// Connects, sends `request` and reads the answer.
std::optional<Answer> Exchange(int port, std::string_view request);

// Whether the server closed `socket` within `bound`, what it sent before
// read and dropped.
bool ClosedWithin(int socket, std::chrono::milliseconds bound);

} // namespace sheethost::rawhttp
