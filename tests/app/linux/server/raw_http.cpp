/*
 * Writes HTTP/1.1 requests as text, sends them over a loopback socket and parses the answer by
 * hand. Exchange runs the whole path: Connect, SendAll, ReadAnswer, close. Reading goes through
 * one helper that polls before each recv, so ReadAnswer and ClosedWithin can hold many small reads
 * to a single deadline. The socket belongs to whoever called Connect; ReadAnswer and ClosedWithin
 * leave it open. Failures come back as -1, false or an empty optional, without saying which step
 * failed.
 */
#include "raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace sheethost::rawhttp {
namespace {

using Clock = std::chrono::steady_clock;

// Reads what is there within the time left: the count, 0 at the end, -1 on
// an error or when the time ran out.
long ReadSome(int socket, std::string &into, Clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() <= 0) {
        return -1;
    }
    pollfd wait{socket, POLLIN, 0};
    if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
        return -1;
    }
    char chunk[16384];
    const ssize_t got = recv(socket, chunk, sizeof(chunk), 0);
    if (got > 0) {
        into.append(chunk, static_cast<size_t>(got));
    }
    return got;
}

std::string Lower(std::string text)
{
    // tolower is undefined for a negative char, so each byte goes through unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string Request(std::string_view method, std::string_view target, std::string_view host,
                    const Fields &fields, std::string_view body)
{
    std::string text = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\n";
    text += "Host: " + std::string(host) + "\r\n";
    for (const auto &[name, value] : fields) {
        text += name + ": " + value + "\r\n";
    }
    // A POST states its length even when the body is empty, as Content-Length: 0, so the server
    // need not guess where it ends.
    if (!body.empty() || method == "POST") {
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n";
    }
    text += "Connection: close\r\n\r\n";
    text += body;
    return text;
}

int Connect(int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        close(socket);
        return -1;
    }
    return socket;
}

bool SendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the test program. send may take only part of the bytes, so the loop
        // goes on from what is left.
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

std::optional<Answer> ReadAnswer(int socket, std::chrono::milliseconds bound)
{
    // Fixed once, so that a server sending a byte at a time cannot stretch the bound.
    const Clock::time_point until = Clock::now() + bound;
    std::string text;
    size_t headerEnd;
    while ((headerEnd = text.find("\r\n\r\n")) == std::string::npos) {
        if (ReadSome(socket, text, until) <= 0) {
            return std::nullopt;
        }
    }
    Answer answer;
    const std::string head = text.substr(0, headerEnd);
    // What recv brought past the blank line is already body and stays in text; 4 is the length of
    // the two line ends.
    text.erase(0, headerEnd + 4);
    size_t lineEnd = head.find("\r\n");
    const std::string statusLine = head.substr(0, lineEnd);
    // The shortest line taken is 12 characters, such as "HTTP/1.1 200"; the status then starts at
    // index 9.
    if (statusLine.size() < 12 || !statusLine.starts_with("HTTP/1.1 ")) {
        return std::nullopt;
    }
    answer.status = std::atoi(statusLine.c_str() + 9);
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line =
            head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            answer.headers[Lower(line.substr(0, colon))] =
                line.substr(line.find_first_not_of(' ', colon + 1));
        }
    }
    const std::string length = answer.Header("content-length");
    if (!length.empty()) {
        // Only bytes not yet in text are waited for: with a length of 10 and 4 that came with the
        // head, 6 are still to read.
        const size_t wanted = std::strtoul(length.c_str(), nullptr, 10);
        while (text.size() < wanted) {
            if (ReadSome(socket, text, until) <= 0) {
                return std::nullopt;
            }
        }
        answer.body = text.substr(0, wanted);
        return answer;
    }
    // An event stream has no end to wait for: what came with its head is its body.
    if (answer.status == 204 || answer.status == 304 ||
        answer.Header("content-type") == "text/event-stream") {
        answer.body = text;
        return answer;
    }
    long got;
    // With no length the body runs until the server closes, so 0 is the good end, and -1 throws
    // the partial body away.
    while ((got = ReadSome(socket, text, until)) > 0) {
    }
    if (got < 0) {
        return std::nullopt;
    }
    answer.body = text;
    return answer;
}

std::optional<Answer> Exchange(int port, std::string_view request)
{
    const int socket = Connect(port);
    if (socket < 0) {
        return std::nullopt;
    }
    std::optional<Answer> answer;
    if (SendAll(socket, request)) {
        answer = ReadAnswer(socket);
    }
    close(socket);
    return answer;
}

bool ClosedWithin(int socket, std::chrono::milliseconds bound)
{
    const Clock::time_point until = Clock::now() + bound;
    std::string dropped;
    long got;
    while ((got = ReadSome(socket, dropped, until)) > 0) {
        dropped.clear();
    }
    return got == 0 || (got < 0 && Clock::now() < until);
}

} // namespace sheethost::rawhttp
