#include "real_input.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace sheethost_win32 {

namespace {

void Send(std::vector<INPUT> &inputs)
{
    if (!inputs.empty()) {
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
    inputs.clear();
}

void AddKey(std::vector<INPUT> &inputs, WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    inputs.push_back(input);
}

// A script's press is a press of its own, never the second of a
// double-click, however soon it follows the last: the platform tells a
// double-click by the presses' times, which the input carries. A press
// within the double-click time of the last is dated just past it.
DWORD lastPress = 0;

DWORD PressTime()
{
    DWORD now = GetTickCount();
    DWORD time =
        now - lastPress > GetDoubleClickTime() ? now : lastPress + GetDoubleClickTime() + 1;
    lastPress = time;
    return time;
}

void AddButton(std::vector<INPUT> &inputs, bool up, DWORD time)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    input.mi.time = time;
    inputs.push_back(input);
}

} // namespace

void SendKey(const script::KeyPress &press)
{
    std::vector<INPUT> inputs;
    const std::pair<bool, WORD> modifiers[] = {
        {press.shift, VK_SHIFT}, {press.control, VK_CONTROL}, {press.alt, VK_MENU}};
    for (const auto &[held, key] : modifiers) {
        if (held) {
            AddKey(inputs, key, false);
        }
    }
    AddKey(inputs, press.key, false);
    AddKey(inputs, press.key, true);
    for (const auto &[held, key] : modifiers) {
        if (held) {
            AddKey(inputs, key, true);
        }
    }
    Send(inputs);
}

void SendText(const std::string &text)
{
    std::vector<INPUT> inputs;
    for (char c : text) {
        SHORT scan = VkKeyScanA(c);
        if (scan == -1) {
            // No key types it: the character itself, from the machine's
            // code page.
            WCHAR character = 0;
            MultiByteToWideChar(1252, 0, &c, 1, &character, 1);
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE;
            inputs.push_back(input);
            input.ki.dwFlags |= KEYEVENTF_KEYUP;
            inputs.push_back(input);
            continue;
        }
        bool shift = (scan & 0x100) != 0;
        if (shift) {
            AddKey(inputs, VK_SHIFT, false);
        }
        AddKey(inputs, LOBYTE(scan), false);
        AddKey(inputs, LOBYTE(scan), true);
        if (shift) {
            AddKey(inputs, VK_SHIFT, true);
        }
    }
    Send(inputs);
}

void PressHere(bool twice)
{
    std::vector<INPUT> inputs;
    DWORD time = PressTime();
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        AddButton(inputs, false, time);
        AddButton(inputs, true, time);
    }
    Send(inputs);
}

void PressButton()
{
    std::vector<INPUT> inputs;
    AddButton(inputs, false, PressTime());
    Send(inputs);
}

void ReleaseButton()
{
    // Dated as its press, as the platform dates a press and release that
    // follow at once.
    std::vector<INPUT> inputs;
    AddButton(inputs, true, lastPress);
    Send(inputs);
}

void TurnWheel(int delta, bool control)
{
    std::vector<INPUT> inputs;
    if (control) {
        AddKey(inputs, VK_CONTROL, false);
    }
    INPUT turn{};
    turn.type = INPUT_MOUSE;
    turn.mi.dwFlags = MOUSEEVENTF_WHEEL;
    turn.mi.mouseData = static_cast<DWORD>(delta);
    inputs.push_back(turn);
    if (control) {
        AddKey(inputs, VK_CONTROL, true);
    }
    Send(inputs);
}

} // namespace sheethost_win32
