// What a message box's type asks for: its buttons in order, the default
// one among them, its icon and the beep it opens with.
#pragma once

#include <win16.h>

#include <cstddef>
#include <span>

namespace win16::detail {

struct MessageBoxButton {
    int16_t id;       // what MessageBox answers when it is chosen
    const char *text; // its label, "&" before the mnemonic
};

struct MessageBoxStyle {
    std::span<const MessageBoxButton> buttons; // left to right
    size_t defaultButton = 0;                  // index into buttons
    const char *icon = nullptr;                // the icon's name; null for none
    UINT beep = 0;                             // the MessageBeep type: the icon's, or 0
};

// Decodes type. A default button beyond the box's buttons is the first one,
// as the platform had it; a button set or an icon the platform does not
// have is a programmer error and fails in MessageBox's name.
MessageBoxStyle MessageBoxStyleOf(UINT type);

} // namespace win16::detail
