// USER's MessageBox: a modal dialog the platform builds itself, with the
// caption, an icon (a child of class "icon" whose text names it), the text
// wrapped into lines (one static per line) and an OK button, centred on the
// screen. It beeps as it opens, with the icon's sound, and answers IDOK
// however it is closed.
#include "machine_state.h"

#include <algorithm>
#include <cstdio>

namespace win16::detail {

namespace {

constexpr DWORD kIconMask = 0xF0;
constexpr int16_t kMargin = 12;
constexpr int16_t kIconSize = 32;
constexpr int16_t kCharWidth = 6;   // the dialog font's average character width
constexpr int16_t kLineHeight = 13; // and its height
constexpr int16_t kButtonWidth = 60;
constexpr int16_t kButtonHeight = 23;
constexpr int kMaxWidthPercent = 60; // of the screen, for the text
constexpr DWORD kMessageBoxStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

const char *IconName(UINT type)
{
    switch (type & kIconMask) {
    case MB_ICONHAND:
        return "hand";
    case MB_ICONQUESTION:
        return "question";
    case MB_ICONEXCLAMATION:
        return "exclamation";
    case MB_ICONASTERISK:
        return "asterisk";
    default:
        return nullptr;
    }
}

// Breaks text into lines of at most width characters: at line ends, else
// between words, else (a word longer than a line) inside the word.
std::vector<std::string> WrapText(const std::string &text, size_t width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    do {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        std::string line;
        size_t position = 0;
        while (position < paragraph.size()) {
            size_t space = paragraph.find(' ', position);
            std::string word = paragraph.substr(
                position, space == std::string::npos ? std::string::npos : space - position);
            position = space == std::string::npos ? paragraph.size() : space + 1;
            while (word.size() > width) {
                if (!line.empty()) {
                    lines.push_back(line);
                    line.clear();
                }
                lines.push_back(word.substr(0, width));
                word.erase(0, width);
            }
            if (line.empty()) {
                line = word;
            } else if (line.size() + 1 + word.size() <= width) {
                line += ' ' + word;
            } else {
                lines.push_back(line);
                line = word;
            }
        }
        lines.push_back(line);
    } while (start <= text.size());
    return lines;
}

BOOL MessageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(box, IDOK); // an OK box answers OK, whichever way it closes
        }
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

} // namespace win16::detail

using namespace win16::detail;

extern "C" int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    Machine &machine = M();
    if (owner != 0) {
        Require(owner, "MessageBox");
    }
    if (machine.quitting) {
        return IDCANCEL;
    }
    const char *icon = IconName(type);
    size_t maxChars = std::max<size_t>(
        1, static_cast<size_t>(machine.screenWidth * kMaxWidthPercent / 100 / kCharWidth));
    std::vector<std::string> lines = WrapText(text == nullptr ? "" : text, maxChars);
    size_t longest = 0;
    for (const std::string &line : lines) {
        longest = std::max(longest, line.size());
    }
    std::string title = caption == nullptr ? "" : caption;

    int16_t textLeft = icon != nullptr ? kMargin + kIconSize + kMargin : kMargin;
    int16_t textWidth = static_cast<int16_t>(longest * kCharWidth);
    int16_t textHeight = static_cast<int16_t>(lines.size() * kLineHeight);
    int16_t bodyHeight = std::max<int16_t>(textHeight, icon != nullptr ? kIconSize : 0);
    int16_t clientWidth = std::max({static_cast<int16_t>(textLeft + textWidth + kMargin),
                                    static_cast<int16_t>(kButtonWidth + 2 * kMargin),
                                    static_cast<int16_t>(title.size() * kCharWidth + 2 * kMargin)});
    int16_t clientHeight = static_cast<int16_t>(3 * kMargin + bodyHeight + kButtonHeight);

    // Centred: the whole window, frame and caption included.
    RECT frame = FrameAround(kMessageBoxStyle, {0, 0, clientWidth, clientHeight});
    int16_t left = static_cast<int16_t>((machine.screenWidth - (frame.right - frame.left)) / 2);
    int16_t top = static_cast<int16_t>((machine.screenHeight - (frame.bottom - frame.top)) / 2);
    int16_t clientLeft = static_cast<int16_t>(left - frame.left);
    int16_t clientTop = static_cast<int16_t>(top - frame.top);
    RECT client{clientLeft, clientTop, static_cast<int16_t>(clientLeft + clientWidth),
                static_cast<int16_t>(clientTop + clientHeight)};

    HWND box = CreateDialogWindow("messagebox", title.c_str(), kMessageBoxStyle, client, owner, 0,
                                  MessageBoxProc);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    if (icon != nullptr) {
        CreateWindow("icon", icon, child, kMargin, kMargin, kIconSize, kIconSize, box,
                     static_cast<WORD>(-1), 0, nullptr);
    }
    int16_t textTop = static_cast<int16_t>(kMargin + (bodyHeight - textHeight) / 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        CreateWindow("static", lines[i].c_str(), child | SS_LEFT, textLeft,
                     static_cast<int16_t>(textTop + i * kLineHeight), textWidth, kLineHeight, box,
                     static_cast<WORD>(-1), 0, nullptr);
    }
    HWND ok = CreateWindow("button", "OK", child | WS_TABSTOP | BS_DEFPUSHBUTTON,
                           static_cast<int16_t>((clientWidth - kButtonWidth) / 2),
                           static_cast<int16_t>(2 * kMargin + bodyHeight), kButtonWidth,
                           kButtonHeight, box, IDOK, 0, nullptr);
    DialogData &data = *Require(box, "MessageBox").dialog;
    data.defaultId = IDOK;
    data.defaultLook = ok;

    MessageBeep(type & kIconMask);
    InitializeDialog(box);
    return RunModalDialog(box);
}
