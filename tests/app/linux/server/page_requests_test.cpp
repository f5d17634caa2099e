// The page's request bodies: what each becomes for the machine, and why a
// wrong one is refused.
#include "server/page_requests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sheethost {
namespace {

using Kind = win16::InputEvent::Kind;

// Runs a table of bodies through ParseInputEvent and compares the fields of each event. Fields
// that do not belong to a kind must come out zero even if the body names them: the keydown row
// carries "x":99 and still expects x 0. The event's delta is left to the wheel test.
TEST(ParseInputEventTest, BecomesTheMachinesEvent)
{
    struct Case {
        std::string body;
        Kind kind;
        int16_t x, y;
        uint16_t key;
        char character;
        bool shift, control, alt;
    };
    const Case cases[] = {
        {R"({"kind":"move","x":10,"y":20})", Kind::PointerMove, 10, 20, 0, 0, false, false, false},
        {R"({"kind":"down","x":-3,"y":32767,"shift":true})", Kind::ButtonDown, -3, 32767, 0, 0,
         true, false, false},
        {R"({"kind":"up","x":1,"y":2,"ctrl":true})", Kind::ButtonUp, 1, 2, 0, 0, false, true,
         false},
        {R"({"kind":"dblclick","x":7,"y":8})", Kind::DoubleClick, 7, 8, 0, 0, false, false, false},
        {R"({"kind":"keydown","key":13,"alt":true,"x":99})", Kind::KeyDown, 0, 0, 13, 0, false,
         false, true},
        {R"({"kind":"keyup","key":112,"shift":false})", Kind::KeyUp, 0, 0, 112, 0, false, false,
         false},
        {R"({"kind":"char","char":"a"})", Kind::Character, 0, 0, 0, 'a', false, false, false},
        {R"({"kind":"char","char":" "})", Kind::Character, 0, 0, 0, ' ', false, false, false},
        {R"({"kind":"char","char":"~"})", Kind::Character, 0, 0, 0, '~', false, false, false},
        {R"({"kind":"char","char":"\u00a0"})", Kind::Character, 0, 0, 0, '\xA0', false, false,
         false},
        {R"({"kind":"char","char":"\u00ff"})", Kind::Character, 0, 0, 0, '\xFF', false, false,
         false},
        // Into the code page: "€" is 0x80, "Ÿ" 0x9F, "é" 0xE9 sent raw.
        {R"({"kind":"char","char":"\u20ac"})", Kind::Character, 0, 0, 0, '\x80', false, false,
         false},
        {R"({"kind":"char","char":"\u0178"})", Kind::Character, 0, 0, 0, '\x9F', false, false,
         false},
        {"{\"kind\":\"char\",\"char\":\"\xC3\xA9\"}", Kind::Character, 0, 0, 0, '\xE9', false,
         false, false},
    };
    for (const Case &c : cases) {
        auto parsed = ParseInputEvent(c.body);
        // The parser answers with a variant, an event or the reason for a refusal. The reason is
        // fetched only when the assertion fails, so std::get does not throw on a good row.
        ASSERT_TRUE(std::holds_alternative<win16::InputEvent>(parsed))
            << c.body << ": " << std::get<std::string>(parsed);
        const auto &event = std::get<win16::InputEvent>(parsed);
        EXPECT_EQ(event.kind, c.kind) << c.body;
        EXPECT_EQ(event.x, c.x) << c.body;
        EXPECT_EQ(event.y, c.y) << c.body;
        EXPECT_EQ(event.key, c.key) << c.body;
        EXPECT_EQ(event.character, c.character) << c.body;
        EXPECT_EQ(event.modifiers.shift, c.shift) << c.body;
        EXPECT_EQ(event.modifiers.control, c.control) << c.body;
        EXPECT_EQ(event.modifiers.alt, c.alt) << c.body;
    }
}

// The wheel's turn comes in the platform's units, in its 16 bits, at the
// pointer's place.
TEST(ParseInputEventTest, AWheelTurnBecomesTheMachinesEvent)
{
    // The deltas include both ends of the signed 16 bits, 32767 and -32768, and 40, which is no
    // multiple of 120 and must pass through unrounded.
    const struct {
        const char *body;
        int16_t x, y, delta;
        bool shift;
    } cases[] = {
        {R"({"kind":"wheel","x":10,"y":20,"delta":-120})", 10, 20, -120, false},
        {R"({"kind":"wheel","x":0,"y":0,"delta":120,"shift":true})", 0, 0, 120, true},
        {R"({"kind":"wheel","x":5,"y":6,"delta":32767})", 5, 6, 32767, false},
        {R"({"kind":"wheel","x":5,"y":6,"delta":-32768})", 5, 6, -32768, false},
        {R"({"kind":"wheel","x":5,"y":6,"delta":40})", 5, 6, 40, false},
    };
    for (const auto &c : cases) {
        auto parsed = ParseInputEvent(c.body);
        ASSERT_TRUE(std::holds_alternative<win16::InputEvent>(parsed))
            << c.body << ": " << std::get<std::string>(parsed);
        const auto &event = std::get<win16::InputEvent>(parsed);
        EXPECT_EQ(event.kind, Kind::Wheel) << c.body;
        EXPECT_EQ(event.x, c.x) << c.body;
        EXPECT_EQ(event.y, c.y) << c.body;
        EXPECT_EQ(event.delta, c.delta) << c.body;
        EXPECT_EQ(event.modifiers.shift, c.shift) << c.body;
    }
}

// Each body has to give the string side of the variant. The rows go from the outside in: text that
// is no JSON, JSON that is no object, a bad kind, then bad fields.
TEST(ParseInputEventTest, RefusesWithAReason)
{
    struct Case {
        std::string body;
        // A fragment, not the whole message, so the wording around it can change without breaking
        // a row.
        std::string reason;
    };
    // Numbers are tried one step outside their range: 32768 is 32767 + 1, -32769 is -32768 - 1,
    // and a key is refused at 0 and at 256. A wrong type counts as missing for "kind" and "char",
    // but gets its own message for a number or a modifier. Kinds are matched by case, so "Move" is
    // unknown. The surrogate pair followed by an a is two characters and is refused; the pair
    // alone is accepted in the next test.
    const Case cases[] = {
        {"", "malformed JSON"},
        {"{", "malformed JSON"},
        {"[1,2]", "not a JSON object"},
        {R"("move")", "not a JSON object"},
        {R"({"x":1,"y":2})", "missing \"kind\""},
        {R"({"kind":3})", "missing \"kind\""},
        {R"({"kind":"Move","x":1,"y":2})", "unknown event kind \"Move\""},
        {R"({"kind":"quit"})", "unknown event kind \"quit\""},
        {R"({"kind":"move","y":2})", "missing \"x\""},
        {R"({"kind":"move","x":1})", "missing \"y\""},
        {R"({"kind":"move","x":1.5,"y":2})", "\"x\" is not an integer"},
        {R"({"kind":"move","x":"1","y":2})", "\"x\" is not an integer"},
        {R"({"kind":"move","x":1,"y":32768})", "\"y\" is out of range"},
        {R"({"kind":"down","x":-32769,"y":0})", "\"x\" is out of range"},
        {R"({"kind":"wheel","x":1,"y":2})", "missing \"delta\""},
        {R"({"kind":"wheel","y":2,"delta":120})", "missing \"x\""},
        {R"({"kind":"wheel","x":1,"y":2,"delta":1.5})", "\"delta\" is not an integer"},
        {R"({"kind":"wheel","x":1,"y":2,"delta":"120"})", "\"delta\" is not an integer"},
        {R"({"kind":"wheel","x":1,"y":2,"delta":32768})", "\"delta\" is out of range"},
        {R"({"kind":"wheel","x":1,"y":2,"delta":-32769})", "\"delta\" is out of range"},
        {R"({"kind":"keydown"})", "missing \"key\""},
        {R"({"kind":"keydown","key":0})", "\"key\" is out of range"},
        {R"({"kind":"keyup","key":256})", "\"key\" is out of range"},
        {R"({"kind":"char"})", "missing \"char\""},
        {R"({"kind":"char","char":65})", "missing \"char\""},
        {R"({"kind":"char","char":""})", "not one character"},
        {R"({"kind":"char","char":"ab"})", "not one character"},
        {R"({"kind":"char","char":"\n"})", "not one character"},
        {R"({"kind":"char","char":"\u007f"})", "not one character"},
        {R"({"kind":"char","char":"\u0085"})", "not one character"},
        {R"({"kind":"char","char":"\u0081"})", "control character"},
        {R"({"kind":"char","char":"\u009f"})", "control character"},
        {R"({"kind":"char","char":"\ud83d\ude00a"})", "not one character"},
        {R"({"kind":"move","x":1,"y":2,"shift":1})", "\"shift\" is not true or false"},
        {R"({"kind":"move","x":1,"y":2,"alt":"yes"})", "\"alt\" is not true or false"},
    };
    for (const Case &c : cases) {
        auto parsed = ParseInputEvent(c.body);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.body << " was accepted";
        EXPECT_NE(std::get<std::string>(parsed).find(c.reason), std::string::npos)
            << c.body << ": " << std::get<std::string>(parsed);
    }
}

// A character with no byte in the code page is not an error: the input is accepted with its
// untypable flag set. An event that carries no character, such as a keydown, leaves the flag
// false.
TEST(ParsePageInputTest, ACharacterTheCodePageLacksIsMarkedUntypable)
{
    struct Case {
        std::string body;
        bool untypable;
    };
    const Case cases[] = {
        {R"({"kind":"char","char":"a"})", false},
        {R"({"kind":"char","char":"\u20ac"})", false},
        {R"({"kind":"char","char":"\u0141","seq":5})", true},        // Ł
        {R"({"kind":"char","char":"\ud83d\ude00"})", true},          // an emoji
        {"{\"kind\":\"char\",\"char\":\"\xF0\x9F\x98\x80\"}", true}, // the same, raw
        {R"({"kind":"char","char":"\u2260"})", true},                // ≠
        {R"({"kind":"keydown","key":65})", false},
    };
    for (const Case &c : cases) {
        auto parsed = ParsePageInputs(c.body);
        ASSERT_TRUE(std::holds_alternative<std::vector<PageInput>>(parsed))
            << c.body << ": " << std::get<std::string>(parsed);
        // A single object still comes back as a list, so its input is at index 0. at() throws on
        // an empty list, which fails the test instead of reading past the end.
        const PageInput &input = std::get<std::vector<PageInput>>(parsed).at(0);
        EXPECT_EQ(input.untypable, c.untypable) << c.body;
    }
    // An untypable character keeps its number, so the flag does not cost the caller the seq.
    auto numbered = ParsePageInput(R"({"kind":"char","char":"\u0141","seq":5})");
    EXPECT_EQ(std::get<PageInput>(numbered).seq, 5u);
}

// ParsePageInput returns the event together with its seq. Covered here are numbers that are taken,
// an event left unchanged by carrying one, and numbers that are refused.
TEST(ParsePageInputTest, TakesTheOptionalSeqAndRefusesAWrongOne)
{
    struct Case {
        std::string body;
        std::optional<uint64_t> seq;
    };
    // No seq and a seq of 0 are different answers, nullopt and 0. The largest number taken here is
    // 2^53, 9007199254740992, up to which a double holds each integer exactly.
    const Case accepted[] = {
        {R"({"kind":"move","x":1,"y":2})", std::nullopt},
        {R"({"kind":"move","x":1,"y":2,"seq":0})", 0},
        {R"({"kind":"char","char":"a","seq":42})", 42},
        {R"({"kind":"keyup","key":13,"seq":9007199254740992})", uint64_t{1} << 53},
    };
    for (const Case &c : accepted) {
        auto parsed = ParsePageInput(c.body);
        ASSERT_TRUE(std::holds_alternative<PageInput>(parsed))
            << c.body << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<PageInput>(parsed).seq, c.seq) << c.body;
    }
    // The event itself is read as without the seq.
    auto parsed = ParsePageInput(R"({"kind":"down","x":5,"y":6,"shift":true,"seq":3})");
    ASSERT_TRUE(std::holds_alternative<PageInput>(parsed));
    const win16::InputEvent &event = std::get<PageInput>(parsed).event;
    EXPECT_EQ(event.kind, Kind::ButtonDown);
    EXPECT_EQ(event.x, 5);
    EXPECT_EQ(event.y, 6);
    EXPECT_TRUE(event.modifiers.shift);

    struct Refused {
        std::string body;
        std::string reason;
    };
    // 9007199254740993 is 2^53 + 1, which as a double rounds to 2^53, so it can only be refused if
    // it is read as an integer. 18446744073709551615 is 2^64 - 1 and does not fit a signed 64-bit
    // number. A null is a wrong value, not an absent seq, and -1 is an integer but out of range.
    const Refused refused[] = {
        {R"({"kind":"move","x":1,"y":2,"seq":-1})", "\"seq\" is out of range"},
        {R"({"kind":"move","x":1,"y":2,"seq":9007199254740993})", "\"seq\" is out of range"},
        {R"({"kind":"move","x":1,"y":2,"seq":1.5})", "\"seq\" is not an integer"},
        {R"({"kind":"move","x":1,"y":2,"seq":"7"})", "\"seq\" is not an integer"},
        {R"({"kind":"move","x":1,"y":2,"seq":null})", "\"seq\" is not an integer"},
        {R"({"kind":"move","x":1,"y":2,"seq":true})", "\"seq\" is not an integer"},
        {R"({"kind":"move","x":1,"y":2,"seq":18446744073709551615})", "\"seq\" is out of range"},
        // A bad event is refused for the event, seq or not.
        {R"({"kind":"move","x":1,"seq":4})", "missing \"y\""},
    };
    for (const Refused &c : refused) {
        auto result = ParsePageInput(c.body);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.body << " was accepted";
        EXPECT_NE(std::get<std::string>(result).find(c.reason), std::string::npos)
            << c.body << ": " << std::get<std::string>(result);
        // The event alone is refused too.
        EXPECT_TRUE(std::holds_alternative<std::string>(ParseInputEvent(c.body))) << c.body;
    }
}

// One object gives a list of one, and an array gives its events in order. A list is taken or
// refused as a whole: one bad event means no inputs, only a reason.
TEST(ParsePageInputsTest, TakesOneEventOrAListOfThemWhole)
{
    auto one = ParsePageInputs(R"({"kind":"keydown","key":13,"seq":4})");
    ASSERT_TRUE(std::holds_alternative<std::vector<PageInput>>(one)) << std::get<std::string>(one);
    ASSERT_EQ(std::get<std::vector<PageInput>>(one).size(), 1u);
    EXPECT_EQ(std::get<std::vector<PageInput>>(one)[0].seq, 4u);

    // The order has to survive, here the key before its character, and each event keeps its own
    // seq.
    auto list = ParsePageInputs(
        R"([{"kind":"keydown","key":53,"seq":5},{"kind":"char","char":"5","seq":6}])");
    ASSERT_TRUE(std::holds_alternative<std::vector<PageInput>>(list))
        << std::get<std::string>(list);
    const auto &inputs = std::get<std::vector<PageInput>>(list);
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].event.kind, Kind::KeyDown);
    EXPECT_EQ(inputs[0].event.key, 53);
    EXPECT_EQ(inputs[1].event.kind, Kind::Character);
    EXPECT_EQ(inputs[1].event.character, '5');
    EXPECT_EQ(inputs[1].seq, 6u);

    // Left without its closing bracket, so the same text serves twice: closed at once it is the
    // longest list accepted, and with one more event added it is one too long.
    std::string longest = "[";
    for (size_t i = 0; i < kMaxInputsPerBody; ++i) {
        longest += std::string(i ? "," : "") + R"({"kind":"keyup","key":9})";
    }
    auto full = ParsePageInputs(longest + "]");
    ASSERT_TRUE(std::holds_alternative<std::vector<PageInput>>(full));
    EXPECT_EQ(std::get<std::vector<PageInput>>(full).size(), kMaxInputsPerBody);

    struct Refused {
        std::string body;
        std::string reason;
    };
    // The 32 is written out here while the long list follows kMaxInputsPerBody, so the two must be
    // kept in step. Events are counted from 1: a fault in the second is reported as event 2, and
    // the good first one does not save the list.
    const Refused refused[] = {
        {"[]", "a list of 1 to 32 events"},
        {longest + R"(,{"kind":"keyup","key":9}])", "a list of 1 to 32 events"},
        {R"([{"kind":"keyup","key":9},7])", "event 2: an event is not a JSON object"},
        {R"([{"kind":"keyup","key":9},{"kind":"move","x":1}])", "event 2: missing \"y\""},
        {R"([{"kind":"keyup","key":9})", "malformed JSON"},
        {R"("keyup")", "not a JSON object"},
    };
    for (const Refused &c : refused) {
        auto result = ParsePageInputs(c.body);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.body << " was accepted";
        EXPECT_NE(std::get<std::string>(result).find(c.reason), std::string::npos)
            << c.body << ": " << std::get<std::string>(result);
    }
}

// A size needs both sides, whole and in range. The good one has unequal sides, so a swap of width
// and height would show.
TEST(ParseScreenSizeTest, AcceptsASizeAndRefusesWhatIsNotOne)
{
    auto size = ParseScreenSize(R"({"width":1280,"height":720})");
    ASSERT_TRUE(std::holds_alternative<ScreenSize>(size)) << std::get<std::string>(size);
    EXPECT_EQ(std::get<ScreenSize>(size).width, 1280);
    EXPECT_EQ(std::get<ScreenSize>(size).height, 720);

    struct Case {
        std::string body;
        std::string reason;
    };
    // Each row spoils one thing. 0 is below the range and 40000 above it, being more than the
    // 32767 that a signed 16-bit number holds; 12.5 is refused, not rounded.
    const Case cases[] = {
        {"1280x720", "malformed JSON"},
        {R"({"height":720})", "missing \"width\""},
        {R"({"width":1280})", "missing \"height\""},
        {R"({"width":0,"height":720})", "\"width\" is out of range"},
        {R"({"width":1280,"height":40000})", "\"height\" is out of range"},
        {R"({"width":12.5,"height":720})", "\"width\" is not an integer"},
    };
    for (const Case &c : cases) {
        auto parsed = ParseScreenSize(c.body);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.body << " was accepted";
        EXPECT_NE(std::get<std::string>(parsed).find(c.reason), std::string::npos)
            << c.body << ": " << std::get<std::string>(parsed);
    }
}

} // namespace
} // namespace sheethost
