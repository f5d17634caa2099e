// USER's MessageBox: a modal dialog the platform builds itself, with the
// caption, an icon (a child of class "icon" whose text names it), the text
// wrapped into lines (one static per line) and the row of buttons its type
// asks for, centred on the screen. It beeps as it opens, with the icon's
// sound, and gives the default button the focus.
//
// The dialog keyboard works in it as in any dialog: Enter presses the
// focused or default button, Tab and the arrows move among the buttons, a mnemonic
// ("&Yes") clicks its button. Escape, and closing the box, answer IDCANCEL
// where the box has a Cancel button, IDOK in a box with OK alone, and do
// nothing in the others. Its system menu (Alt+Space, or the box at the
// caption's left) holds Close, which answers as Escape does, as Alt+F4
// does; it is greyed in a box that Escape cannot close.
#include "desktop_state.h"
#include "message_box_style.h"
#include "text_wrap.h"

#include <algorithm>

namespace win16::detail {

namespace {

constexpr int16_t kIconSize = 32;
constexpr int16_t kButtonGap = 8;
constexpr int kMaxWidthPercent = 60; // of the screen, for the text
constexpr DWORD kMessageBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// What Escape or closing the box answers; 0 for nothing. Among the
// platform's button sets OK goes without Cancel only when it stands alone.
int16_t CancelAnswer(HWND box)
{
    if (GetDlgItem(box, IDCANCEL) != 0) {
        return IDCANCEL;
    }
    return GetDlgItem(box, IDOK) != 0 ? IDOK : 0;
}

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        HWND defaultButton = GetDlgItem(box, Require(box, "MessageBox").dialog->defaultId);
        DialogSetFocus(defaultButton);
        return FALSE;
    }
    case WM_COMMAND: {
        int16_t id = static_cast<int16_t>(wParam);
        int16_t answer = id == IDCANCEL ? CancelAnswer(box) : id;
        if (answer >= IDOK && answer <= IDNO && GetDlgItem(box, answer) != 0) {
            EndDialog(box, answer);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

} // namespace win16::detail

using namespace win16::detail;

extern "C" int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    Desktop &desktop = TheDesktop();
    if (owner != 0) {
        Require(owner, "MessageBox");
    }
    MessageBoxStyle style = MessageBoxStyleOf(type);
    if (desktop.quitting) {
        return IDCANCEL;
    }
    const bool hasIcon = style.icon != nullptr;
    size_t maxChars = std::max<size_t>(
        1, static_cast<size_t>(desktop.screenWidth * kMaxWidthPercent / 100 / kDialogFontWidth));
    std::vector<std::string> lines = WrapText(text == nullptr ? "" : text, maxChars);
    size_t longest = 0;
    for (const std::string &line : lines) {
        longest = std::max(longest, line.size());
    }
    std::string title = caption == nullptr ? "" : caption;

    const auto buttonCount = static_cast<int16_t>(style.buttons.size());
    const auto rowWidth =
        static_cast<int16_t>(buttonCount * kOwnButtonWidth + (buttonCount - 1) * kButtonGap);
    int16_t textLeft = hasIcon ? kOwnWindowMargin + kIconSize + kOwnWindowMargin : kOwnWindowMargin;
    int16_t textWidth = static_cast<int16_t>(longest * kDialogFontWidth);
    int16_t textHeight = static_cast<int16_t>(lines.size() * kDialogFontHeight);
    int16_t bodyHeight = std::max<int16_t>(textHeight, hasIcon ? kIconSize : 0);
    int16_t clientWidth =
        std::max({static_cast<int16_t>(textLeft + textWidth + kOwnWindowMargin),
                  static_cast<int16_t>(rowWidth + 2 * kOwnWindowMargin),
                  static_cast<int16_t>(title.size() * kDialogFontWidth + 2 * kOwnWindowMargin)});
    int16_t clientHeight =
        static_cast<int16_t>(3 * kOwnWindowMargin + bodyHeight + kOwnButtonHeight);

    // Centred: the whole window, frame and caption included.
    RECT frame = FrameAround(kMessageBoxStyle, {0, 0, clientWidth, clientHeight});
    int16_t left = static_cast<int16_t>((desktop.screenWidth - (frame.right - frame.left)) / 2);
    int16_t top = static_cast<int16_t>((desktop.screenHeight - (frame.bottom - frame.top)) / 2);
    int16_t clientLeft = static_cast<int16_t>(left - frame.left);
    int16_t clientTop = static_cast<int16_t>(top - frame.top);
    RECT client{clientLeft, clientTop, static_cast<int16_t>(clientLeft + clientWidth),
                static_cast<int16_t>(clientTop + clientHeight)};

    HWND box = CreateDialogWindow("messagebox", title.c_str(), kMessageBoxStyle, client, owner, 0,
                                  MessageBoxProc);
    // The icon, each line and the row of buttons are groups of their own,
    // so that the arrow keys move among the buttons alone.
    const DWORD child = WS_CHILD | WS_VISIBLE;
    if (hasIcon) {
        CreateWindow("icon", style.icon, child | WS_GROUP, kOwnWindowMargin, kOwnWindowMargin,
                     kIconSize, kIconSize, box, static_cast<WORD>(-1), 0, nullptr);
    }
    int16_t textTop = static_cast<int16_t>(kOwnWindowMargin + (bodyHeight - textHeight) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        CreateWindow("static", lines[i].c_str(), child | WS_GROUP | SS_LEFT, textLeft,
                     static_cast<int16_t>(textTop + i * kDialogFontHeight), textWidth,
                     kDialogFontHeight, box, static_cast<WORD>(-1), 0, nullptr);
    }
    int16_t buttonLeft = static_cast<int16_t>((clientWidth - rowWidth) / 2);
    int16_t buttonTop = static_cast<int16_t>(2 * kOwnWindowMargin + bodyHeight);
    HWND defaultButton = 0;
    for (size_t i = 0; i < style.buttons.size(); ++i) {
        const MessageBoxButton &button = style.buttons[i];
        bool isDefault = i == style.defaultButton;
        HWND made = CreateWindow(
            "button", button.text,
            child | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
            static_cast<int16_t>(buttonLeft + i * (kOwnButtonWidth + kButtonGap)), buttonTop,
            kOwnButtonWidth, kOwnButtonHeight, box, static_cast<WORD>(button.id), 0, nullptr);
        if (isDefault) {
            defaultButton = made;
        }
    }
    if (CancelAnswer(box) == 0) {
        EnableMenuItem(GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    }
    DialogData &data = *Require(box, "MessageBox").dialog;
    data.defaultId = style.buttons[style.defaultButton].id;
    data.defaultLook = defaultButton;

    MessageBeep(style.beep);
    InitializeDialog(box);
    return RunModalDialog(box);
}
