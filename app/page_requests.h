// The bodies the page posts (docs/protocol.md), parsed and checked. A body
// that does not fit answers why, in one line.
#pragma once

#include <win16/machine.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sheethost {

struct ScreenSize {
    int16_t width = 0;
    int16_t height = 0;
};

// POST /input: one input event with the page's number for it, if any, or
// the reason it was refused.
struct PageInput {
    win16::InputEvent event;
    std::optional<uint64_t> seq;
};
std::variant<PageInput, std::string> ParsePageInput(std::string_view body);

// The same, without the number.
std::variant<win16::InputEvent, std::string> ParseInputEvent(std::string_view body);

// POST /screen: the viewport's size, or the reason it was refused.
std::variant<ScreenSize, std::string> ParseScreenSize(std::string_view body);

} // namespace sheethost
