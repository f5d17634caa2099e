// The bodies the page posts (docs/protocol.md), parsed and checked. A body
// that does not fit answers why, in one line.
#pragma once

#include "machine/event_queue.h"

#include <win16/desktop.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sheethost {

struct ScreenSize {
    int16_t width = 0;
    int16_t height = 0;
};

// POST /input: one input event with the page's number for it, if any, or
// the reason it was refused. A typed character becomes its byte in the
// machine's code page, or is marked untypable when the code page has none.
using PageInput = EventQueue::Input;
std::variant<PageInput, std::string> ParsePageInput(std::string_view body);

// The same, or a list of such events that the page sent together: all of
// them, or the reason the body was refused as a whole.
inline constexpr size_t kMaxInputsPerBody = 32;
std::variant<std::vector<PageInput>, std::string> ParsePageInputs(std::string_view body);

// The same, without the number. A character that the code page lacks,
// which ParsePageInput marks untypable, comes as character 0.
std::variant<win16::InputEvent, std::string> ParseInputEvent(std::string_view body);

// POST /screen: the viewport's size, or the reason it was refused.
std::variant<ScreenSize, std::string> ParseScreenSize(std::string_view body);

} // namespace sheethost
