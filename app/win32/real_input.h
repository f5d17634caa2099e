// A script's input as a person's, through the platform's input queue
// (SendInput): keys with their modifiers, typed text, and the left button
// pressed and released and the wheel turned where the pointer is.
#pragma once

#include "script_words.h"

#include <string>

namespace sheethost_win32 {

// The key down and up, between its modifiers' downs and ups.
void SendKey(const script::KeyPress &press);
// A key a character, with Shift where the layout needs it; a character no
// key types goes in as itself.
void SendText(const std::string &text);

// A press and release where the pointer is, or two for a double-click.
void PressHere(bool twice);
// The left button held down where the pointer is, and let go.
void PressButton();
void ReleaseButton();
// The wheel turned where the pointer is, WHEEL_DELTA a notch.
// With control, Ctrl is held around the turn.
void TurnWheel(int delta, bool control);

} // namespace sheethost_win32
