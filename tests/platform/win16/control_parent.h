// A parent window of the tests' own for the edit field, list box and
// slider tests: it records the notifications its controls send, as texts
// such as "EN_CHANGE 101" or "SB_THUMBTRACK 150", and can act on each
// command from inside the notification.
#pragma once

#include <win16.h>
#include <win16/desktop.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class ControlParent : public ::testing::Test {
public:
    // Runs inside the parent for every WM_COMMAND, after it is recorded.
    static std::function<void(WORD id, WORD code)> onCommand;

protected:
    void SetUp() override;
    void TearDown() override;

    // A child of the parent, in client pixels of the parent.
    HWND Child(const char *className, DWORD style, int16_t x, int16_t y, int16_t width,
               int16_t height, WORD id, const char *text = "");

    // The notifications heard since the last call.
    std::vector<std::string> Heard();

    // The control as the snapshot shows it.
    win16::WindowView View(HWND control);

    // A press (and release) at a point of the control's client area, sent
    // straight to it.
    void Press(HWND control, int x, int y);
    void Release(HWND control, int x, int y);
    void Click(HWND control, int x, int y);
    void Key(HWND control, WPARAM key, LPARAM flags = 0);

    // A mouse event as a person gives it, at a point of the control's
    // client area, through the machine's input dispatch.
    void Input(win16::InputEvent::Kind kind, HWND control, int x, int y);

    HWND parent = 0;
};
