// The keyboard and mouse cases of the stand-in's combo box
// (combo_box_cases.h) on the platform's own: a drop-down combo box in a
// window of this program, given each case's keys and clicks as real input
// through SendInput, at points of the box's parts as the platform reports
// them. After each step a key that nothing here takes (F13) goes in too;
// once its release comes out of the queue, every message of the input
// before it has been dispatched, as the platform keeps input in order, so
// nothing waits for a time.
#include "combo_box_cases.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using combo_cases::Start;

constexpr int kComboId = 301;
// The box's height: Wine's field (24 pixels) and seven rows of 16, with
// the list's frame.
constexpr int kHeight = 24 + combo_cases::kRows * 16 + 2;
constexpr WORD kMarker = VK_F13;

int failures = 0;
std::vector<std::string> notes;
HWND combo = nullptr;

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == kComboId) {
        notes.push_back(combo_cases::NotificationName(HIWORD(wParam)));
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void AddKey(std::vector<INPUT> &inputs, WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
}

// Dispatches every message until the marker key's release comes out.
void DispatchUntilMarker()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_KEYUP && message.wParam == kMarker) {
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void SendWithMarker(std::vector<INPUT> &inputs)
{
    AddKey(inputs, kMarker, false);
    AddKey(inputs, kMarker, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    DispatchUntilMarker();
}

void Press(const combo_cases::Key &key)
{
    std::vector<INPUT> inputs;
    WORD virtualKey = key.character != 0
                          ? static_cast<WORD>(key.character >= 'a' && key.character <= 'z'
                                                  ? key.character - 'a' + 'A'
                                                  : key.character)
                          : static_cast<WORD>(key.key);
    if (key.alt) {
        AddKey(inputs, VK_MENU, false);
    }
    AddKey(inputs, virtualKey, false);
    AddKey(inputs, virtualKey, true);
    if (key.alt) {
        AddKey(inputs, VK_MENU, true);
    }
    SendWithMarker(inputs);
}

// The screen point of a mouse step's target, from the parts' rectangles as
// the platform reports them.
POINT PointOf(const combo_cases::Pointer &step)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    RECT list;
    GetWindowRect(info.hwndList, &list);
    auto itemHeight = static_cast<LONG>(SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0));
    POINT point{};
    switch (step.target) {
    case combo_cases::Target::Button:
        point = {(info.rcButton.left + info.rcButton.right) / 2,
                 (info.rcButton.top + info.rcButton.bottom) / 2};
        ClientToScreen(combo, &point);
        return point;
    case combo_cases::Target::Field:
        point = {info.rcItem.left + 8, (info.rcItem.top + info.rcItem.bottom) / 2};
        ClientToScreen(combo, &point);
        return point;
    case combo_cases::Target::Row:
        return {list.left + 10, list.top + 1 + step.row * itemHeight + itemHeight / 2};
    case combo_cases::Target::BelowList:
        return {list.left + 10, list.bottom + 20};
    }
    return point;
}

void Point(const combo_cases::Pointer &step)
{
    POINT point = PointOf(step);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = point.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = point.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    std::vector<INPUT> inputs{input};
    if (step.action != combo_cases::Action::Move) {
        input.mi.dwFlags =
            step.action == combo_cases::Action::Press ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
        inputs.push_back(input);
    }
    SendWithMarker(inputs);
}

std::string Text()
{
    char buffer[64] = "";
    GetWindowTextA(combo, buffer, sizeof buffer);
    return buffer;
}

void Check(const char *name, bool ok, const std::string &what)
{
    if (!ok) {
        std::printf("FAILED: %s: %s\n", name, what.c_str());
        failures++;
    }
}

std::string Joined(const std::vector<std::string> &names)
{
    std::string joined;
    for (const std::string &name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return "{" + joined + "}";
}

// Makes the box, brings it to the case's start, and forgets what it told.
void Begin(HWND main, Start start)
{
    combo = CreateWindowA(
        "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 10, 10,
        80, kHeight, main, reinterpret_cast<HMENU>(kComboId), GetModuleHandleA(nullptr), nullptr);
    for (const char *zoom : combo_cases::kZooms) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(zoom));
    }
    SetFocus(combo);
    switch (start) {
    case Start::Unmatched:
        SetWindowTextA(combo, "125%");
        break;
    case Start::AtLast:
        SendMessageA(combo, CB_SETCURSEL, 7, 0);
        break;
    default:
        SendMessageA(combo, CB_SETCURSEL, 2, 0);
        break;
    }
    if (start == Start::Open) {
        Press(combo_cases::Plain(combo_cases::kF4));
    } else if (start == Start::Typed) {
        Press(combo_cases::Typed('1'));
        Press(combo_cases::Typed('2'));
    }
    notes.clear();
}

// Checks the case's outcome and takes the box away.
template <class Case>
void End(const Case &test)
{
    int selected = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    bool dropped = SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
    Check(test.name, Text() == test.text,
          "the text is \"" + Text() + "\", not \"" + test.text + "\"");
    Check(test.name, selected == test.selected,
          "the selection is " + std::to_string(selected) + ", not " +
              std::to_string(test.selected));
    Check(test.name, dropped == test.dropped,
          dropped ? "the list is dropped" : "the list is closed");
    Check(test.name, notes == test.notes, "heard " + Joined(notes) + ", not " + Joined(test.notes));
    DestroyWindow(combo);
}

} // namespace

int main()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = MainProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "combo box cases";
    RegisterClassA(&windowClass);
    HWND main =
        CreateWindowA("combo box cases", "Combo box cases", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                      100, 400, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
    SetForegroundWindow(main);
    for (const combo_cases::KeyCase &test : combo_cases::kKeyCases) {
        Begin(main, test.start);
        for (const combo_cases::Key &key : test.keys) {
            Press(key);
        }
        End(test);
    }
    for (const combo_cases::MouseCase &test : combo_cases::kMouseCases) {
        Begin(main, test.start);
        for (const combo_cases::Pointer &step : test.steps) {
            Point(step);
        }
        End(test);
    }
    DestroyWindow(main);
    std::printf("%d failures\n", failures);
    return failures == 0 ? 0 : 1;
}
