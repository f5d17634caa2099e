// Parsing the bodies the page posts: one input event or a list of them,
// and the screen size, each member checked against its range.
#include "server/page_requests.h"

#include "code_page.h"

#include <nlohmann/json.hpp>

#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace sheethost {
namespace {

using Json = nlohmann::json;
using Kind = win16::InputEvent::Kind;

// One row of the table that KindNamed searches: the text the page sends as "kind" beside the event
// kind it stands for.
struct KindName {
    std::string_view name;
    Kind kind;
};
// A name that is not in this table is refused as an unknown kind. InputFromObject sends each kind
// that is neither a pointer kind nor KeyDown or KeyUp to its "char" branch, so a row added here
// for a new sort of event needs a branch there too.
constexpr std::array kKinds = {
    KindName{"move", Kind::PointerMove}, KindName{"down", Kind::ButtonDown},
    KindName{"up", Kind::ButtonUp},      KindName{"dblclick", Kind::DoubleClick},
    KindName{"keydown", Kind::KeyDown},  KindName{"keyup", Kind::KeyUp},
    KindName{"char", Kind::Character},   KindName{"wheel", Kind::Wheel},
};

// The match is exact, letter case included: "down" is found, "Down" is not.
std::optional<Kind> KindNamed(std::string_view name)
{
    for (const KindName &entry : kKinds) {
        if (entry.name == name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

// Decides which events must carry "x" and "y". Wheel belongs here as well, so a wheel event needs
// its position besides its "delta".
bool IsPointerKind(Kind kind)
{
    return kind == Kind::PointerMove || kind == Kind::ButtonDown || kind == Kind::ButtonUp ||
           kind == Kind::DoubleClick || kind == Kind::Wheel;
}

// An integer member within [low, high], or the reason it is not one.
std::variant<int64_t, std::string> IntegerMember(const Json &object, const char *name, int64_t low,
                                                 int64_t high)
{
    auto found = object.find(name);
    if (found == object.end()) {
        return std::string("missing \"") + name + "\"";
    }
    // A number written with a fraction is refused even when it is whole: 3.0 parses as floating
    // point, not as an integer. A member that is present but null ends here too, not as missing.
    if (!found->is_number_integer()) {
        return std::string("\"") + name + "\" is not an integer";
    }
    const int64_t value = found->get<int64_t>();
    // Both ends are allowed: with 1..255, 1 and 255 pass while 0 and 256 are refused. Callers
    // narrow the result to 16 bits without another look, so the bounds they pass must fit the type
    // they cast to.
    if (value < low || value > high) {
        return std::string("\"") + name + "\" is out of range " + std::to_string(low) + ".." +
               std::to_string(high);
    }
    return value;
}

// A JSON object, or the reason the body is not one.
std::variant<Json, std::string> ParseObject(std::string_view body)
{
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before the result is used.
    Json parsed = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return std::string("malformed JSON");
    }
    if (!parsed.is_object()) {
        return std::string("the body is not a JSON object");
    }
    return parsed;
}

// The one character a "char" member holds, unless it holds more or fewer
// or a control character, which no key types.
std::optional<char32_t> TypedCharacter(std::string_view text)
{
    std::optional<Utf8Character> character = DecodeUtf8(text, 0);
    // The length is that of the first character in bytes, so anything after it makes the sizes
    // differ: "é" is 2 of 2 bytes and passes, "ab" is 1 of 2 and does not. A letter followed by a
    // separate combining accent counts as two characters.
    if (!character || character->length != text.size()) {
        return std::nullopt;
    }
    const char32_t value = character->value;
    // Tab, CR and DEL fall in these ranges. So does U+0000, which therefore cannot be mistaken for
    // the character 0 that stands for an untypable one.
    if (value < 0x20 || (value >= 0x7F && value <= 0x9F)) {
        return std::nullopt;
    }
    return value;
}

// Builds one event from an object, for a single body and for each entry of a list. The kind is
// settled first, since it decides which other members are required; modifiers and "seq" are
// optional for every kind. The first member that does not fit ends the work with its reason, and
// members the kind does not use are not looked at.
std::variant<PageInput, std::string> InputFromObject(const Json &object)
{
    // The entries of a list come here unchecked, so [1] is caught by this test and not by the
    // callers.
    if (!object.is_object()) {
        return std::string("an event is not a JSON object");
    }
    auto kindMember = object.find("kind");
    if (kindMember == object.end() || !kindMember->is_string()) {
        return std::string("missing \"kind\"");
    }
    const std::optional<Kind> kind = KindNamed(kindMember->get_ref<const std::string &>());
    if (!kind) {
        return "unknown event kind \"" + kindMember->get<std::string>() + "\"";
    }
    win16::InputEvent event;
    event.kind = *kind;
    bool untypable = false;

    if (IsPointerKind(*kind)) {
        // The bounds are those of int16_t, -32768 to 32767, so the casts below lose nothing.
        // Negative positions are accepted.
        constexpr int64_t low = std::numeric_limits<int16_t>::min();
        constexpr int64_t high = std::numeric_limits<int16_t>::max();
        auto x = IntegerMember(object, "x", low, high);
        if (auto *error = std::get_if<std::string>(&x)) {
            return std::move(*error);
        }
        auto y = IntegerMember(object, "y", low, high);
        if (auto *error = std::get_if<std::string>(&y)) {
            return std::move(*error);
        }
        event.x = static_cast<int16_t>(std::get<int64_t>(x));
        event.y = static_cast<int16_t>(std::get<int64_t>(y));
        if (*kind == Kind::Wheel) {
            // The platform's turn: WHEEL_DELTA a notch, in its 16 bits.
            auto delta = IntegerMember(object, "delta", low, high);
            if (auto *error = std::get_if<std::string>(&delta)) {
                return std::move(*error);
            }
            event.delta = static_cast<int16_t>(std::get<int64_t>(delta));
        }
    } else if (*kind == Kind::KeyDown || *kind == Kind::KeyUp) {
        auto key = IntegerMember(object, "key", 1, 255);
        if (auto *error = std::get_if<std::string>(&key)) {
            return std::move(*error);
        }
        event.key = static_cast<uint16_t>(std::get<int64_t>(key));
    } else {
        auto character = object.find("char");
        if (character == object.end() || !character->is_string()) {
            return std::string("missing \"char\"");
        }
        const std::optional<char32_t> typed =
            TypedCharacter(character->get_ref<const std::string &>());
        if (!typed) {
            return std::string("\"char\" is not one character, or is a control character");
        }
        // The machine's texts are in its code page: a character outside it
        // goes in as a beep, as the platform's keyboard could not type it.
        const std::optional<char> byte = UnicodeToCodePage(*typed);
        // An untypable character is not an error: the event goes on with character 0, and the flag
        // tells it apart.
        event.character = byte.value_or(0);
        untypable = !byte;
    }

    // Pairs a member's name with a pointer to the flag it sets, so that one loop serves all three
    // modifiers.
    struct ModifierMember {
        const char *name;
        bool win16::Modifiers::*flag;
    };
    for (const ModifierMember &modifier : {ModifierMember{"shift", &win16::Modifiers::shift},
                                           ModifierMember{"ctrl", &win16::Modifiers::control},
                                           ModifierMember{"alt", &win16::Modifiers::alt}}) {
        // An absent modifier keeps the event's default. One that is present must be a JSON
        // boolean: 1, "true" and null are refused.
        auto member = object.find(modifier.name);
        if (member == object.end()) {
            continue;
        }
        if (!member->is_boolean()) {
            return std::string("\"") + modifier.name + "\" is not true or false";
        }
        event.modifiers.*modifier.flag = member->get<bool>();
    }

    PageInput input{event, std::nullopt, untypable};
    // Without "seq" the number stays empty, which is not the same as 0, a number the page may
    // send.
    if (object.contains("seq")) {
        // Up to 2^53, which the page's numbers stay below.
        auto seq = IntegerMember(object, "seq", 0, int64_t{1} << 53);
        if (auto *error = std::get_if<std::string>(&seq)) {
            return std::move(*error);
        }
        input.seq = static_cast<uint64_t>(std::get<int64_t>(seq));
    }
    return input;
}

} // namespace

std::variant<PageInput, std::string> ParsePageInput(std::string_view body)
{
    auto parsed = ParseObject(body);
    if (auto *error = std::get_if<std::string>(&parsed)) {
        return std::move(*error);
    }
    return InputFromObject(std::get<Json>(parsed));
}

std::variant<std::vector<PageInput>, std::string> ParsePageInputs(std::string_view body)
{
    // Parsed here and not with ParseObject, which would refuse a list.
    Json parsed = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return std::string("malformed JSON");
    }
    // A lone object becomes a list of one, and its reason carries no "event 1: " in front.
    if (parsed.is_object()) {
        auto one = InputFromObject(parsed);
        if (auto *error = std::get_if<std::string>(&one)) {
            return std::move(*error);
        }
        return std::vector<PageInput>{std::get<PageInput>(one)};
    }
    if (!parsed.is_array()) {
        return std::string("the body is not a JSON object or a list of them");
    }
    // The count is checked before any entry is read: an empty list is refused, 32 events pass and
    // 33 do not.
    if (parsed.empty() || parsed.size() > kMaxInputsPerBody) {
        return "a list of 1 to " + std::to_string(kMaxInputsPerBody) + " events is expected";
    }
    std::vector<PageInput> inputs;
    // All or nothing: the events read so far are dropped when a later one fails. Positions in the
    // reason count from 1, so a bad second entry gives "event 2: " and its reason.
    for (size_t i = 0; i < parsed.size(); ++i) {
        auto input = InputFromObject(parsed[i]);
        if (auto *error = std::get_if<std::string>(&input)) {
            return "event " + std::to_string(i + 1) + ": " + *error;
        }
        inputs.push_back(std::get<PageInput>(input));
    }
    return inputs;
}

// Goes through ParsePageInput, so a "seq" that does not fit still refuses the body, although the
// number itself is dropped here.
std::variant<win16::InputEvent, std::string> ParseInputEvent(std::string_view body)
{
    auto parsed = ParsePageInput(body);
    if (auto *error = std::get_if<std::string>(&parsed)) {
        return std::move(*error);
    }
    return std::get<PageInput>(parsed).event;
}

std::variant<ScreenSize, std::string> ParseScreenSize(std::string_view body)
{
    auto parsed = ParseObject(body);
    if (auto *error = std::get_if<std::string>(&parsed)) {
        return std::move(*error);
    }
    const Json &object = std::get<Json>(parsed);
    // Each side runs from 1 to 32767: an empty viewport is refused, and the casts to int16_t keep
    // the value.
    constexpr int64_t high = std::numeric_limits<int16_t>::max();
    auto width = IntegerMember(object, "width", 1, high);
    if (auto *error = std::get_if<std::string>(&width)) {
        return std::move(*error);
    }
    auto height = IntegerMember(object, "height", 1, high);
    if (auto *error = std::get_if<std::string>(&height)) {
        return std::move(*error);
    }
    return ScreenSize{static_cast<int16_t>(std::get<int64_t>(width)),
                      static_cast<int16_t>(std::get<int64_t>(height))};
}

} // namespace sheethost
