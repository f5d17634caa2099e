// The class "edit": a one-line edit field. Its text, caret and selection
// live in an EditText, which WM_GETTEXT reads; the window's own text is
// only what CreateWindow gave it.
//
// The parent hears EN_SETFOCUS and EN_KILLFOCUS as the focus comes and
// goes, and EN_CHANGE after every change of the text, whether typed or set;
// WM_SETTEXT with the text the field already holds changes nothing and
// tells nothing.
#include "controls/controls.h"
#include "controls/edit_text.h"
#include "controls/notify.h"
#include "metrics.h"

#include <win16/control_class.h>
#include <win16/misuse.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace win16 {
namespace {

using detail::kDialogFontWidth;

// EM_LIMITTEXT: wParam the most characters typing may leave, 0 for no limit.
constexpr UINT kLimitText = WM_USER + 21;

// Where the text stands in the client area, in pixels; a click lands on
// the character boundary nearest to it. Its characters are the dialog
// font's.
constexpr int kTextLeft = 2;

struct EditState : ControlState {
    EditText field;
};

EditText &Field(HWND window)
{
    auto *state = StateOf<EditState>(window);
    if (state == nullptr) {
        FailMisuse("win16", "edit field %u was never created", static_cast<unsigned>(window));
    }
    return state->field;
}

// Takes the text that CreateWindow gave the window.
void OnCreate(HWND window)
{
    auto state = std::make_unique<EditState>();
    auto length = static_cast<std::size_t>(DefWindowProc(window, WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    DefWindowProc(window, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                  reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    state->field.SetText(text);
    SetControlState(window, std::move(state));
}

LRESULT OnSetText(HWND window, LPARAM lParam)
{
    auto text = reinterpret_cast<LPCSTR>(lParam);
    InvalidateRect(window, nullptr, TRUE);
    if (Field(window).SetText(text == nullptr ? "" : text)) {
        NotifyParent(window, EN_CHANGE);
    }
    return TRUE;
}

// Copies at most size - 1 bytes and a terminating zero; answers the count.
LRESULT OnGetText(HWND window, WPARAM size, LPARAM lParam)
{
    auto buffer = reinterpret_cast<LPSTR>(lParam);
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const std::string &text = Field(window).Text();
    std::size_t count = std::min<std::size_t>(text.size(), size - 1u);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

// lParam: the start in the low word, the end in the high word, each a
// signed 16-bit index where -1 stands for the end of the text.
LRESULT OnSetSel(HWND window, LPARAM lParam)
{
    Field(window).Select(static_cast<int16_t>(LOWORD(lParam)),
                         static_cast<int16_t>(HIWORD(lParam)));
    InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

LRESULT OnGetSel(HWND window)
{
    const EditText &field = Field(window);
    return MAKELONG(field.SelectionStart(), field.SelectionEnd());
}

// Without ES_AUTOHSCROLL a field does not scroll: a character that would
// make the text wider than the field is refused, as on the platform.
bool Fits(HWND window, char character)
{
    if ((GetWindowStyle(window) & ES_AUTOHSCROLL) != 0 ||
        static_cast<unsigned char>(character) < ' ') {
        return true;
    }
    const EditText &field = Field(window);
    int length =
        static_cast<int>(field.Text().size()) - (field.SelectionEnd() - field.SelectionStart()) + 1;
    RECT client;
    GetClientRect(window, &client);
    return length * kDialogFontWidth <= client.right - client.left - 2 * kTextLeft;
}

LRESULT OnChar(HWND window, WPARAM character)
{
    if (Fits(window, static_cast<char>(character)) &&
        Field(window).Type(static_cast<char>(character))) {
        InvalidateRect(window, nullptr, TRUE);
        NotifyParent(window, EN_CHANGE);
    }
    return 0;
}

// The editing keys. A one-line field takes Up and Down as Left and Right.
LRESULT OnKeyDown(HWND window, WPARAM key, LPARAM lParam)
{
    EditText &field = Field(window);
    bool shift = ShiftHeld(lParam);
    bool changed = false;
    switch (key) {
    case VK_BACK:
        changed = field.Backspace();
        break;
    case VK_DELETE:
        changed = field.Delete();
        break;
    case VK_HOME:
        field.Home(shift);
        break;
    case VK_END:
        field.End(shift);
        break;
    case VK_LEFT:
    case VK_UP:
        field.Left(shift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        field.Right(shift);
        break;
    default:
        return 0;
    }
    InvalidateRect(window, nullptr, TRUE);
    if (changed) {
        NotifyParent(window, EN_CHANGE);
    }
    return 0;
}

// A click takes the focus and puts the caret at the nearest character
// boundary. The press places the caret also when the parent sent the focus elsewhere
// from inside the field's EN_SETFOCUS, as the platform's edit does: the
// field keeps that selection for when the focus comes back.
LRESULT OnButtonDown(HWND window, LPARAM lParam)
{
    SetFocus(window);
    if (!IsWindow(window)) {
        return 0;
    }
    int x = static_cast<int16_t>(LOWORD(lParam));
    Field(window).PlaceCaret((x - kTextLeft + kDialogFontWidth / 2) / kDialogFontWidth, false);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

// A double-click selects the word under the pointer; typing then replaces it.
LRESULT OnDoubleClick(HWND window, LPARAM lParam)
{
    SetFocus(window);
    if (!IsWindow(window)) {
        return 0;
    }
    int x = static_cast<int16_t>(LOWORD(lParam));
    Field(window).SelectWord(std::max(0, x - kTextLeft) / kDialogFontWidth);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

LRESULT OnFocus(HWND window, WORD code)
{
    InvalidateRect(window, nullptr, TRUE);
    NotifyParent(window, code);
    return 0;
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate(window);
        return 0;
    case WM_SETTEXT:
        return OnSetText(window, lParam);
    case WM_GETTEXT:
        return OnGetText(window, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Field(window).Text().size());
    case EM_SETSEL:
        return OnSetSel(window, lParam);
    case EM_GETSEL:
        return OnGetSel(window);
    case kLimitText:
        Field(window).SetLimit(wParam == 0 ? EditText::kNoLimit : wParam);
        return 0;
    case WM_CHAR:
        return OnChar(window, wParam);
    case WM_KEYDOWN:
        return OnKeyDown(window, wParam, lParam);
    case WM_LBUTTONDOWN:
        return OnButtonDown(window, lParam);
    case WM_LBUTTONDBLCLK:
        return OnDoubleClick(window, lParam);
    case WM_SETFOCUS:
        return OnFocus(window, EN_SETFOCUS);
    case WM_KILLFOCUS:
        return OnFocus(window, EN_KILLFOCUS);
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// The caret shows only in the focused field; the selection is kept either
// way, and a front end draws it only where the caret shows.
void DescribeEdit(HWND window, ControlView &view)
{
    const EditText &field = Field(window);
    view.caret = GetFocus() == window ? field.Caret() : -1;
    view.selectionStart = field.SelectionStart();
    view.selectionEnd = field.SelectionEnd();
}

} // namespace

void RegisterEditControl()
{
    RegisterControlClass("edit", EditProc, DescribeEdit);
}

} // namespace win16
