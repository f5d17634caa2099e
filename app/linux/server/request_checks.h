// What a request must show before the server does anything for it
// (docs/protocol.md, "HTTP"): a header block that says one thing only, the
// listening address as its Host, the page's own Origin if any, and the
// token. Each refusal carries its status and a one-line reason.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheethost {

struct Refusal {
    int status = 0;
    std::string reason;
};

// The reason of a request that shows no token at all, as against one that
// shows another.
inline constexpr std::string_view kMissingTokenReason = "missing token";

// The raw header block, from the request line to the blank line that ends
// it (CR LF CR LF included). Looked at before any parser, which may cut a
// value at a NUL, join folded lines or keep only the first of two fields:
// every later check must see the whole of the one value there is. Refuses
// a NUL, a CR or an LF inside a line, a folded line, and a second Host,
// Origin or token header.
std::optional<Refusal> CheckHeaderBlock(std::string_view block);

// What a request presents to the guard, as the parser gave it.
struct PresentedRequest {
    std::string_view target; // path and query
    std::optional<std::string_view> host;
    std::optional<std::string_view> origin;
    std::optional<std::string_view> tokenHeader;
    std::vector<std::string_view> cookieHeaders;
};

class RequestGuard {
public:
    RequestGuard() = default;
    // cookieName is the token cookie of this run's port (TokenCookieName).
    RequestGuard(std::string token, std::string cookieName, std::vector<std::string> hosts,
                 std::vector<std::string> origins);

    // Host, Origin and token, in that order; nothing when all are right.
    std::optional<Refusal> Check(const PresentedRequest &request) const;

private:
    std::string token_;
    std::string cookieName_;
    std::vector<std::string> hosts_;
    std::vector<std::string> origins_;
};

// The path of a request target, without its query.
std::string_view TargetPath(std::string_view target);

// Every value of a query parameter, percent escapes and '+' decoded.
std::vector<std::string> QueryValues(std::string_view target, std::string_view name);

// Whether two texts are the same, taking a time that depends on the
// length of `expected` only.
bool SameInConstantTime(std::string_view given, std::string_view expected);

inline constexpr const char *kTokenHeader = "X-Tavixl-Token";
inline constexpr const char *kTokenCookiePrefix = "tavixl_token_";
inline constexpr const char *kTokenParameter = "token";

// The token cookie of the run listening on port: "tavixl_token_8080". A
// browser sends the cookies of every port of an address to each of them,
// so that one name for all would let the latest run's cookie displace the
// token of every other run's tab.
std::string TokenCookieName(uint16_t port);

} // namespace sheethost
