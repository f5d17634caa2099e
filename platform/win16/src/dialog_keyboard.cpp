// The keyboard in a dialog, all its rules in one place, as the platform's
// dialog manager applied them before a key reached a control:
// - Tab and Shift+Tab move the focus through the enabled, visible tab stops
//   in template order, wrapping; an edit field so reached has all its text
//   selected.
// - Enter sends WM_COMMAND for the default push button (BN_CLICKED): the
//   focused push button when it has the default look (which the focus
//   carries only when the dialog manager moved it there, not a click),
//   otherwise the template's default one, also when the focus is in an
//   edit field. A disabled default button only beeps.
// - Escape sends WM_COMMAND IDCANCEL.
// - An arrow key on a control that does not answer DLGC_WANTARROWS (a push
//   button) moves the focus, and the default look with it, to the next
//   (Down, Right) or previous (Up, Left) enabled, visible control of its
//   group, as GetNextDlgGroupItem finds it.
// - Alt+letter, and the letter alone where the focused control takes no
//   characters, finds the "&" mnemonic among the labels and buttons: a
//   push button is clicked, a label gives the focus to the next tab stop
//   after it.
// - A control that answers DLGC_WANTALLKEYS gets every key; DLGC_WANTTAB
//   gets Tab; DLGC_WANTCHARS gets the characters; DLGC_WANTARROWS gets the
//   arrows. Every other key goes to the focused control too.
#include "desktop_state.h"

#include <cctype>

namespace win16 {

char MnemonicKey(const std::string &text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

} // namespace win16

namespace win16::detail {

namespace {

int IndexOf(const std::vector<HWND> &controls, HWND control)
{
    for (size_t i = 0; i < controls.size(); ++i) {
        if (controls[i] == control) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool IsTabStop(HWND control, Reach reach = Reach::Now)
{
    const Window *window = Lookup(control);
    return window != nullptr && (window->style & WS_TABSTOP) != 0 && OwnVisible(*window) &&
           (reach == Reach::OnceEnabled || OwnEnabled(*window));
}

// The control step places from start, wrapping; from no control (start -1)
// the first step forward is the first control, backward the last.
HWND Neighbour(const std::vector<HWND> &controls, int start, int step)
{
    int count = static_cast<int>(controls.size());
    int index = start < 0 ? (step > 0 ? step - 1 : count + step) : start + step;
    return controls[static_cast<size_t>(((index % count) + count) % count)];
}

void MoveTab(const Window &dialog, HWND focus, bool backward)
{
    std::vector<HWND> controls = dialog.children;
    int count = static_cast<int>(controls.size());
    int start = IndexOf(controls, focus);
    for (int step = 1; step <= count; ++step) {
        HWND candidate = Neighbour(controls, start, backward ? -step : step);
        if (IsTabStop(candidate)) {
            DialogSetFocus(candidate);
            return;
        }
    }
}

bool StartsGroup(HWND control)
{
    const Window *window = Lookup(control);
    return window != nullptr && (window->style & WS_GROUP) != 0;
}

// A group runs from a control with WS_GROUP up to the next one. The
// controls are a ring: a first control without WS_GROUP belongs to the
// group that the last WS_GROUP control starts, and without any WS_GROUP
// the whole dialog is one group.
std::vector<HWND> GroupOf(const std::vector<HWND> &controls, int index)
{
    int count = static_cast<int>(controls.size());
    int start = index;
    for (int back = 0; back < count; ++back) {
        int candidate = ((index - back) % count + count) % count;
        if (StartsGroup(controls[static_cast<size_t>(candidate)])) {
            start = candidate;
            break;
        }
    }
    std::vector<HWND> group{controls[static_cast<size_t>(start)]};
    for (int step = 1; step < count; ++step) {
        HWND next = controls[static_cast<size_t>((start + step) % count)];
        if (StartsGroup(next)) {
            break;
        }
        group.push_back(next);
    }
    return group;
}

// GetNextDlgGroupItem: the next (or previous) enabled, visible control of
// the control's group, wrapping within the group; the control itself when
// no other qualifies.
HWND NextInGroup(const Window &dialog, HWND control, bool previous)
{
    int index = IndexOf(dialog.children, control);
    if (index < 0) {
        return control;
    }
    std::vector<HWND> group = GroupOf(dialog.children, index);
    int count = static_cast<int>(group.size());
    int at = IndexOf(group, control);
    for (int step = 1; step < count; ++step) {
        HWND candidate =
            group[static_cast<size_t>(((at + (previous ? -step : step)) % count + count) % count)];
        const Window *window = Lookup(candidate);
        if (window != nullptr && OwnVisible(*window) && OwnEnabled(*window)) {
            return candidate;
        }
    }
    return control;
}

bool IsArrowKey(uint16_t key)
{
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
}

void Click(HWND dialog, HWND button)
{
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)),
                MAKELPARAM(button, BN_CLICKED));
}

void PressDefault(const Window &dialog, HWND focus)
{
    HWND handle = dialog.handle;
    HWND button = 0;
    int16_t id = dialog.dialog->defaultId;
    if (focus != 0 && (DialogCode(focus) & DLGC_DEFPUSHBUTTON) != 0) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        button = GetDlgItem(handle, id);
    }
    if (button != 0 && !OwnEnabled(Require(button, "PressDefault"))) {
        MessageBeep(0);
        return;
    }
    SendMessage(handle, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

void Cancel(const Window &dialog)
{
    HWND cancel = GetDlgItem(dialog.handle, IDCANCEL);
    SendMessage(dialog.handle, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, 0));
}

// Acts on the mnemonic key; answers whether a control has it. The search
// starts after the focus, so that a key used twice reaches both.
bool Mnemonic(const Window &dialog, HWND focus, char key)
{
    char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    if (wanted == 0 || wanted == ' ') {
        return false;
    }
    std::vector<HWND> controls = dialog.children;
    int count = static_cast<int>(controls.size());
    int start = IndexOf(controls, focus);
    for (int step = 1; step <= count; ++step) {
        HWND control = Neighbour(controls, start, step);
        const Window *window = Lookup(control);
        if (window == nullptr || !OwnEnabled(*window) || MnemonicKey(window->text) != wanted ||
            MnemonicOf(control) == 0) {
            continue;
        }
        if (IsPushButton(control)) {
            Click(dialog.handle, control);
        } else if (HWND target = MnemonicTarget(dialog, control, Reach::Now); target != 0) {
            DialogSetFocus(target);
        }
        return true;
    }
    return false;
}

bool IsLetterOrDigitKey(uint16_t key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

} // namespace

char MnemonicOf(HWND control)
{
    const Window *window = Lookup(control);
    if (window == nullptr || !OwnVisible(*window)) {
        return 0;
    }
    const WORD code = DialogCode(control);
    // A label shown without prefixes has no mnemonic.
    if ((code & DLGC_STATIC) != 0 && (window->style & SS_NOPREFIX) != 0) {
        return 0;
    }
    char key = MnemonicKey(window->text);
    if (key == 0 || key == ' ' ||
        (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_STATIC)) == 0) {
        return 0;
    }
    return key;
}

HWND MnemonicTarget(const Window &dialog, HWND label, Reach reach)
{
    const std::vector<HWND> &controls = dialog.children;
    int count = static_cast<int>(controls.size());
    int at = IndexOf(controls, label);
    if (at < 0) {
        return 0;
    }
    for (int after = 1; after < count; ++after) {
        HWND next = Neighbour(controls, at, after);
        if (IsTabStop(next, reach)) {
            return next;
        }
    }
    return 0;
}

void DialogKey(Window &dialog, HWND target, const InputEvent &event)
{
    HWND focus = target != dialog.handle ? target : 0;
    WORD code = focus != 0 ? DialogCode(focus) : 0;
    HWND receiver = focus != 0 ? focus : dialog.handle;
    switch (event.kind) {
    case InputEvent::Kind::KeyDown:
        if (event.modifiers.alt && IsLetterOrDigitKey(event.key)) {
            Mnemonic(dialog, focus, static_cast<char>(event.key));
            return;
        }
        if ((code & DLGC_WANTALLKEYS) == 0) {
            switch (event.key) {
            case VK_TAB:
                if ((code & DLGC_WANTTAB) == 0) {
                    MoveTab(dialog, focus, event.modifiers.shift);
                    return;
                }
                break;
            case VK_RETURN:
                PressDefault(dialog, focus);
                return;
            case VK_ESCAPE:
                Cancel(dialog);
                return;
            default:
                if (focus != 0 && IsArrowKey(event.key) && (code & DLGC_WANTARROWS) == 0) {
                    bool previous = event.key == VK_LEFT || event.key == VK_UP;
                    DialogSetFocus(NextInGroup(dialog, focus, previous));
                    return;
                }
                break;
            }
        }
        SendMessage(receiver, IsSystemKey(event) ? WM_SYSKEYDOWN : WM_KEYDOWN, event.key,
                    KeyParameter(event));
        // Alt+Space opens the dialog's system menu, as its WM_SYSCHAR does.
        if (event.modifiers.alt && event.key == VK_SPACE && IsWindow(receiver)) {
            SendMessage(receiver, WM_SYSCHAR, ' ', KeyParameter(event));
        }
        return;
    case InputEvent::Kind::KeyUp:
        SendMessage(receiver, IsSystemKey(event) ? WM_SYSKEYUP : WM_KEYUP, event.key,
                    KeyParameter(event));
        return;
    case InputEvent::Kind::Character: {
        unsigned char character = static_cast<unsigned char>(event.character);
        if (event.modifiers.alt) {
            return; // the key itself went down as the mnemonic
        }
        bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        if (!wantsAll) {
            if (character == '\t' && (code & DLGC_WANTTAB) == 0) {
                return;
            }
            if (character == '\r' || character == 0x1B) {
                return;
            }
            if ((code & DLGC_WANTCHARS) == 0 && character > ' ' &&
                Mnemonic(dialog, focus, static_cast<char>(character))) {
                return;
            }
        }
        SendMessage(receiver, WM_CHAR, character, KeyParameter(event));
        return;
    }
    default:
        return;
    }
}

} // namespace win16::detail
