// WinHelp, with a help engine of the platform's own: every request is
// recorded, and the topic asked for is shown from its help file (help_file.h)
// in a window of kind "help": the topic's title as caption, its text in
// lines, and a Close button. The window opens near the screen's top right
// corner and stays above every other window until it is closed, with Close
// or, once it has the keyboard, with Escape or Alt+F4. It opens without
// taking the keyboard from the window that asked (the help engine was a
// program of its own); F6 gives the keyboard to it and back to the window
// that asked, or the one in front once that is gone. A later request
// reuses it, HELP_QUIT closes it.
#include "desktop_state.h"
#include "help_file.h"
#include "text_wrap.h"

#include <algorithm>

namespace win16::detail {

namespace {

constexpr int16_t kMinClientWidth = 160;
constexpr int16_t kScreenGap = 8;   // from the screen's top and right edges
constexpr size_t kTextColumns = 64; // characters in a line of a topic
constexpr int16_t kFirstLineId = 100;
constexpr DWORD kHelpStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

struct HelpPage {
    std::string caption;
    std::vector<std::string> lines;
};

// What the window shows for a request: the topic, or why there is none.
HelpPage PageFor(LPCSTR file, UINT command, DWORD data)
{
    std::string name = file == nullptr ? "" : file;
    if (command != HELP_CONTEXT) {
        return {"Help",
                {"Help: " + name + ", command " + std::to_string(command) + ", data " +
                 std::to_string(data)}};
    }
    std::optional<std::filesystem::path> path = FindHelpFile(name);
    if (!path) {
        return {"Help", WrapText("Cannot find the help file " + name +
                                     ". It belongs in the Windows directory or beside the "
                                     "module that asks for it.",
                                 kTextColumns)};
    }
    std::optional<HelpTopic> topic = ReadHelpTopic(*path, data);
    if (!topic) {
        return {"Help", WrapText("The help file " + name + " has no topic for context " +
                                     std::to_string(data) + ".",
                                 kTextColumns)};
    }
    return {topic->title + " - Help", HelpLines(*topic, kTextColumns)};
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
    Window &window = Require(help, "WinHelp");
    window.dialog->defaultId = IDOK;
    window.style |= WS_VISIBLE;
    window.topmost = true;
    return help;
}

// Shows the page: one static a line, then the Close button under them, in
// the order a reader meets them; the window sized to both.
void Layout(HWND help, const HelpPage &page)
{
    bool hadKeyboard = TheDesktop().focus != 0 && IsWithin(TheDesktop().focus, help);
    for (HWND child : std::vector<HWND>(Require(help, "WinHelp").children)) {
        DestroyWindow(child);
    }
    size_t longest = 0;
    for (const std::string &line : page.lines) {
        longest = std::max(longest, line.size());
    }
    int16_t textWidth = static_cast<int16_t>(longest * kDialogFontWidth);
    int16_t textHeight = static_cast<int16_t>(page.lines.size() * kDialogFontHeight);
    int16_t clientWidth =
        std::max<int16_t>(static_cast<int16_t>(textWidth + 2 * kOwnWindowMargin), kMinClientWidth);
    int16_t clientHeight =
        static_cast<int16_t>(3 * kOwnWindowMargin + textHeight + kOwnButtonHeight);
    RECT frame = FrameAround(kHelpStyle, {0, 0, clientWidth, clientHeight});
    int16_t width = static_cast<int16_t>(frame.right - frame.left);
    int16_t height = static_cast<int16_t>(frame.bottom - frame.top);
    MoveWindow(help, static_cast<int16_t>(TheDesktop().screenWidth - width - kScreenGap),
               kScreenGap, width, height, TRUE);
    SetWindowText(help, page.caption.c_str());
    for (size_t i = 0; i < page.lines.size(); i++) {
        CreateWindow("static", page.lines[i].c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                     kOwnWindowMargin,
                     static_cast<int16_t>(kOwnWindowMargin + i * kDialogFontHeight), textWidth,
                     kDialogFontHeight, help, static_cast<int16_t>(kFirstLineId + i), 0, nullptr);
    }
    HWND close =
        CreateWindow("button", "Close", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                     static_cast<int16_t>((clientWidth - kOwnButtonWidth) / 2),
                     static_cast<int16_t>(2 * kOwnWindowMargin + textHeight), kOwnButtonWidth,
                     kOwnButtonHeight, help, IDOK, 0, nullptr);
    Require(help, "WinHelp").dialog->defaultLook = close;
    if (hadKeyboard) {
        SetFocus(close);
    }
}

} // namespace

bool SwitchHelpWindow()
{
    Desktop &desktop = TheDesktop();
    Window *help = Lookup(desktop.helpWindow);
    if (help == nullptr || !OwnVisible(*help)) {
        return false;
    }
    if (desktop.active != help->handle) {
        Activate(help->handle);
        return true;
    }
    Window *asker = Lookup(desktop.helpAsker);
    if (asker != nullptr && OwnVisible(*asker) && OwnEnabled(*asker)) {
        Activate(asker->handle);
        return true;
    }
    ActivateAfter(help->handle);
    return true;
}

} // namespace win16::detail

using namespace win16::detail;

extern "C" BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data)
{
    Desktop &desktop = TheDesktop();
    if (window != 0) {
        desktop.helpAsker = TopLevelOf(Require(window, "WinHelp")).handle;
    }
    desktop.helpRequests.push_back({helpFile == nullptr ? "" : helpFile, command, data});
    Touch();
    if (command == HELP_QUIT) {
        if (desktop.helpWindow != 0) {
            DestroyWindow(desktop.helpWindow);
        }
        return TRUE;
    }
    if (desktop.helpWindow == 0) {
        desktop.helpWindow = CreateHelpWindow();
    }
    Layout(desktop.helpWindow, PageFor(helpFile, command, data));
    Raise(desktop.helpWindow);
    return TRUE;
}
