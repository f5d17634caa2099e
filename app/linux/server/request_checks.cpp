// The checks a request passes before it is served: its raw header block,
// then its Host, Origin and token, the token compared in constant time.
#include "server/request_checks.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sheethost {
namespace {

// The characters HTTP allows in a field name. Space, colon, control characters and bytes from 0x80
// up are not among them.
bool IsTokenCharacter(char c)
{
    const auto code = static_cast<unsigned char>(c);
    if ((code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') ||
        (code >= 'A' && code <= 'Z')) {
        return true;
    }
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Compares field names, which HTTP treats without regard to case, folding A to Z only. The sizes
// are compared first because std::equal takes the length from a alone and would read past the end
// of a shorter b.
bool SameLetters(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// How a reason names a header line: by its field name when it has one.
std::string LineName(std::string_view line)
{
    const std::string_view name = line.substr(0, line.find(':'));
    // Equal sizes mean that no colon was found. A name with other bytes in it, such as "Host :"
    // with its space, is not repeated in the reason.
    if (name.empty() || name.size() == line.size() ||
        !std::all_of(name.begin(), name.end(), IsTokenCharacter)) {
        return "a header line";
    }
    return "header " + std::string(name);
}

// The digit's value, or -1 for any other character, which Decoded uses to tell a real escape from
// a stray '%'.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string Decoded(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // One pass, so decoded text is not decoded again: "a%2Bb+c" gives "a+b c", and "%252B"
            // gives "%2B". A '%' without two hex digits after it stays as it is, as in "100%".
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The values of one cookie across every Cookie header.
std::vector<std::string_view> CookieValues(const std::vector<std::string_view> &headers,
                                           std::string_view name)
{
    // The values are views into the header lines, so they last only as long as the request's own
    // text.
    std::vector<std::string_view> values;
    for (std::string_view line : headers) {
        while (!line.empty()) {
            // Without a ';' the pair runs to the end of the line, and the second min keeps the
            // removal inside it. "a=1; b=2" gives "a=1", leaves " b=2", then gives that and leaves
            // nothing.
            const size_t end = std::min(line.find(';'), line.size());
            std::string_view pair = line.substr(0, end);
            line.remove_prefix(std::min(end + 1, line.size()));
            while (!pair.empty() && pair.front() == ' ') {
                pair.remove_prefix(1);
            }
            const size_t equals = pair.find('=');
            if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
                // Only the first '=' divides name from value, so "b=x=y" has the value "x=y". A
                // cookie that appears twice yields both values.
                values.push_back(pair.substr(equals + 1));
            }
        }
    }
    return values;
}

} // namespace

std::optional<Refusal> CheckHeaderBlock(std::string_view block)
{
    // The fields that say who is asking: a second one could say otherwise
    // than the first, and a parser keeps one of them.
    constexpr std::array<const char *, 3> kSingle = {"Host", "Origin", kTokenHeader};
    std::array<bool, kSingle.size()> seen{};
    bool requestLine = true;
    while (!block.empty()) {
        // Splits at CR LF only, so a lone CR or LF stays inside its line for the tests below to
        // find.
        const size_t end = std::min(block.find("\r\n"), block.size());
        const std::string_view line = block.substr(0, end);
        block.remove_prefix(std::min(end + 2, block.size()));
        if (line.empty()) {
            break;
        }
        const std::string what = requestLine ? "the request line" : LineName(line);
        if (line.find('\0') != std::string_view::npos) {
            return Refusal{400, what + " holds a NUL byte"};
        }
        // Lines end with CR LF: any other CR or LF is inside one.
        if (line.find('\r') != std::string_view::npos) {
            return Refusal{400, what + " holds a CR"};
        }
        if (line.find('\n') != std::string_view::npos) {
            return Refusal{400, what + " holds an LF"};
        }
        if (!requestLine) {
            // The empty line has already ended the loop, so there is a first character to look at.
            if (line.front() == ' ' || line.front() == '\t') {
                return Refusal{400, "a header line is folded onto the one before it"};
            }
            const std::string_view name = line.substr(0, line.find(':'));
            for (size_t i = 0; i < kSingle.size(); ++i) {
                if (SameLetters(name, kSingle[i])) {
                    // Two fields are refused even when their values agree, and "host" counts as a
                    // second "Host".
                    if (seen[i]) {
                        return Refusal{400, std::string("two ") + kSingle[i] + " headers"};
                    }
                    seen[i] = true;
                }
            }
        }
        requestLine = false;
    }
    return std::nullopt;
}

std::string TokenCookieName(uint16_t port)
{
    return kTokenCookiePrefix + std::to_string(port);
}

RequestGuard::RequestGuard(std::string token, std::string cookieName,
                           std::vector<std::string> hosts, std::vector<std::string> origins)
    : token_(std::move(token)), cookieName_(std::move(cookieName)), hosts_(std::move(hosts)),
      origins_(std::move(origins))
{
}

// The order decides which reason is given: a foreign Host is answered before the token is looked
// at.
std::optional<Refusal> RequestGuard::Check(const PresentedRequest &request) const
{
    // A missing Host is compared as an empty text. The match is exact, so the lists must hold the
    // very text a browser sends, port included where it sends one. With an empty host list, as in
    // a default-constructed guard, every request is refused.
    const std::string_view host = request.host.value_or("");
    if (std::find(hosts_.begin(), hosts_.end(), host) == hosts_.end()) {
        return Refusal{403, "foreign Host header \"" + std::string(host) + "\""};
    }
    if (request.origin &&
        std::find(origins_.begin(), origins_.end(), *request.origin) == origins_.end()) {
        return Refusal{403, "foreign Origin \"" + std::string(*request.origin) + "\""};
    }
    // Names are decoded before they are compared, so "?t%6Fken=a&token=b" counts as two.
    const std::vector<std::string> parameters = QueryValues(request.target, kTokenParameter);
    if (parameters.size() > 1) {
        return Refusal{400, "two token parameters"};
    }
    std::vector<std::string_view> given = CookieValues(request.cookieHeaders, cookieName_);
    // These entries are views into the strings of parameters, which must outlive given.
    given.insert(given.end(), parameters.begin(), parameters.end());
    if (request.tokenHeader) {
        given.push_back(*request.tokenHeader);
    }
    if (given.empty()) {
        return Refusal{401, std::string(kMissingTokenReason)};
    }
    // Every candidate is compared in full, so that the time taken says
    // nothing about which of them came close.
    bool matched = false;
    // One right candidate is enough: a stale cookie beside the right token header does not refuse
    // the request.
    for (std::string_view candidate : given) {
        matched |= SameInConstantTime(candidate, token_);
    }
    if (!matched) {
        return Refusal{401, "wrong token"};
    }
    return std::nullopt;
}

std::string_view TargetPath(std::string_view target)
{
    return target.substr(0, target.find('?'));
}

// Splits at '&' and '=' before decoding, so an escaped separator stays part of its value:
// "token=a%26b" gives "a&b".
std::vector<std::string> QueryValues(std::string_view target, std::string_view name)
{
    std::vector<std::string> values;
    const size_t question = target.find('?');
    if (question == std::string_view::npos) {
        return values;
    }
    std::string_view query = target.substr(question + 1);
    while (!query.empty()) {
        const size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        const size_t equals = pair.find('=');
        if (Decoded(pair.substr(0, equals)) == name) {
            // A name without '=' counts as present with an empty value, so Check has a candidate
            // for "?token" and does not call the token missing.
            values.push_back(equals == std::string_view::npos ? ""
                                                              : Decoded(pair.substr(equals + 1)));
        }
    }
    return values;
}

bool SameInConstantTime(std::string_view given, std::string_view expected)
{
    // Every byte of the expected text is looked at whatever the input, so
    // the time taken says nothing about how much of it matched.
    unsigned difference = given.size() == expected.size() ? 0 : 1;
    for (size_t i = 0; i < expected.size(); ++i) {
        // A short text is filled up with NULs instead of ending the loop. The size difference
        // noted before the loop refuses a longer text that merely begins with the expected one, as
        // "abcd" does against "abc".
        const char c = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned char>(c) ^ static_cast<unsigned char>(expected[i]);
    }
    return difference == 0;
}

} // namespace sheethost
