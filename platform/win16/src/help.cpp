// WinHelp without a help engine: every request is recorded, and a small
// window of kind "help" says which file and context were asked for, with a
// Close button. It opens near the screen's top right corner, in front but
// without taking the keyboard from the window that asked (the help engine
// was a program of its own); a later request reuses it, HELP_QUIT closes it.
#include "machine_state.h"

#include <algorithm>

namespace win16::detail {

namespace {

constexpr int16_t kMargin = 12;
constexpr int16_t kCharWidth = 6;
constexpr int16_t kLineHeight = 13;
constexpr int16_t kButtonWidth = 60;
constexpr int16_t kButtonHeight = 23;
constexpr int16_t kMinClientWidth = 160;
constexpr int16_t kScreenGap = 8; // from the screen's top and right edges
constexpr int16_t kTextId = 100;
constexpr DWORD kHelpStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

std::string HelpText(LPCSTR file, UINT command, DWORD data)
{
    std::string text = "Help: " + std::string(file == nullptr ? "" : file);
    if (command == HELP_CONTEXT) {
        return text + ", context " + std::to_string(data);
    }
    return text + ", command " + std::to_string(command) + ", data " + std::to_string(data);
}

BOOL HelpProc(HWND help, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        DestroyWindow(help);
        return TRUE;
    }
    return FALSE;
}

HWND CreateHelpWindow()
{
    HWND help = CreateDialogWindow("help", "Help", kHelpStyle, {0, 0, 1, 1}, 0, 0, HelpProc);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    CreateWindow("static", "", child | SS_LEFT, 0, 0, 1, 1, help, kTextId, 0, nullptr);
    HWND close = CreateWindow("button", "Close", child | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 1, 1,
                              help, IDOK, 0, nullptr);
    Window &window = Require(help, "WinHelp");
    window.dialog->defaultId = IDOK;
    window.dialog->defaultLook = close;
    window.style |= WS_VISIBLE;
    return help;
}

void Layout(HWND help, const std::string &text)
{
    int16_t textWidth = static_cast<int16_t>(text.size() * kCharWidth);
    int16_t clientWidth =
        std::max<int16_t>(static_cast<int16_t>(textWidth + 2 * kMargin), kMinClientWidth);
    int16_t clientHeight = static_cast<int16_t>(3 * kMargin + kLineHeight + kButtonHeight);
    RECT frame = FrameAround(kHelpStyle, {0, 0, clientWidth, clientHeight});
    int16_t width = static_cast<int16_t>(frame.right - frame.left);
    int16_t height = static_cast<int16_t>(frame.bottom - frame.top);
    MoveWindow(help, static_cast<int16_t>(M().screenWidth - width - kScreenGap), kScreenGap, width,
               height, TRUE);
    HWND label = GetDlgItem(help, kTextId);
    SetWindowText(label, text.c_str());
    MoveWindow(label, kMargin, kMargin, textWidth, kLineHeight, TRUE);
    MoveWindow(GetDlgItem(help, IDOK), static_cast<int16_t>((clientWidth - kButtonWidth) / 2),
               static_cast<int16_t>(2 * kMargin + kLineHeight), kButtonWidth, kButtonHeight, TRUE);
}

} // namespace

} // namespace win16::detail

using namespace win16::detail;

extern "C" BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data)
{
    if (window != 0) {
        Require(window, "WinHelp");
    }
    Machine &machine = M();
    machine.helpRequests.push_back({helpFile == nullptr ? "" : helpFile, command, data});
    Touch();
    if (command == HELP_QUIT) {
        if (machine.helpWindow != 0) {
            DestroyWindow(machine.helpWindow);
        }
        return TRUE;
    }
    if (machine.helpWindow == 0) {
        machine.helpWindow = CreateHelpWindow();
    }
    Layout(machine.helpWindow, HelpText(helpFile, command, data));
    Raise(machine.helpWindow);
    return TRUE;
}
