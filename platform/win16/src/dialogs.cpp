// USER's dialog manager: dialogs from templates, the modal loop, EndDialog,
// the calls on a dialog's controls, and the default push button's look.
//
// The modal loop, and what may happen while it runs: before it waits for
// input it dispatches every posted message; then it takes one event from
// the current InputSource and dispatches it, to whichever window it is for
// (windows of other tasks included). Any of those dispatches may open
// another modal dialog, whose loop runs nested inside this one and takes
// the input until it ends; EndDialog only marks its dialog, and each loop
// looks at its own mark after every dispatch, so ending an inner dialog
// never ends an outer one. A dialog destroyed under its loop ends the loop
// too (DialogBox then answers -1).
#include "desktop_state.h"

#include <algorithm>
#include <cstdio>

namespace win16::detail {

namespace {

// Pixel size of one average character. Template coordinates are given in fractions of it, so a
// dialog grows and shrinks with its font.
struct BaseUnits {
    int16_t x;
    int16_t y;
};

// The dialog font's average character width and height, in pixels.
BaseUnits BaseUnitsOf(const DialogTemplate &dialog)
{
    // The large-font and small-font cases part here: one face at 8 points gets the dialog font's
    // measures, any other template the system font's. The null test has to come before Lower,
    // which builds a std::string from the name.
    if ((dialog.style & DS_SETFONT) != 0 && dialog.pointSize == 8 && dialog.faceName != nullptr &&
        Lower(dialog.faceName) == "ms sans serif") {
        return {kDialogFontWidth, kDialogFontHeight};
    }
    return {kSystemFontWidth, kSystemFontHeight};
}

// A horizontal unit is a quarter of the base width: with base.x at 8, 30 units give 30 * 8 / 4 =
// 60 pixels.
int16_t HorizontalPixels(int16_t units, BaseUnits base)
{
    return MulDiv(units, base.x, 4);
}

// A vertical unit is an eighth of the base height: with base.y at 16, 30 units give 30 * 16 / 8 =
// 60 pixels.
int16_t VerticalPixels(int16_t units, BaseUnits base)
{
    return MulDiv(units, base.y, 8);
}

// The dialog's own DLGPROC sees a message first, and a nonzero answer from it settles the matter.
// Messages sent before CreateDialogWindow has attached the DialogData find no DLGPROC and go
// straight to the handling below.
LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window &window = Require(dialog, "DialogWindowProc");
    DLGPROC procedure = window.dialog != nullptr ? window.dialog->procedure : nullptr;
    if (procedure != nullptr) {
        BOOL handled = procedure(dialog, message, wParam, lParam);
        // A FALSE from WM_INITDIALOG must reach InitializeDialog, which reads it as "leave the
        // focus alone". The IsWindow test covers a procedure that destroyed its dialog: the code
        // below would otherwise use a stale handle.
        if (handled != FALSE || message == WM_INITDIALOG || !IsWindow(dialog)) {
            return handled;
        }
    }
    if (message == WM_CLOSE) {
        // Closing does not destroy the dialog. It becomes the same IDCANCEL command that Escape
        // sends, so the DLGPROC decides whether to call EndDialog. The command goes out even
        // without such a control; its handle is then 0.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, 0));
        return 0;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

void RunLoop(HWND dialog)
{
    Desktop &desktop = TheDesktop();
    desktop.modalLoops.push_back(dialog);
    Require(dialog, "DialogBox").dialog->modal = true;
    Touch();
    for (;;) {
        // The window is looked up afresh on each pass because any dispatch may have destroyed it.
        // Testing the mark before waiting also lets an EndDialog made during WM_INITDIALOG finish
        // the loop without consuming an input event.
        Window *window = Lookup(dialog);
        if (window == nullptr || window->dialog->ended) {
            break;
        }
        // Going back to the top after the posted messages matters: one of them may have ended this
        // dialog, and the loop must notice before it blocks in Next().
        if (!desktop.posted.empty()) {
            DispatchPostedMessages();
            continue;
        }
        if (desktop.input == nullptr) {
            Fail("DialogBox: \"%s\" waits for input, but no input source is set",
                 window->text.c_str());
        }
        InputEvent event = desktop.input->Next();
        DispatchInput(event);
    }
    // The search runs from the back to take out this loop's own, innermost entry. base() of a
    // reverse iterator points one element further on, hence the std::next: for loops A, B with
    // last at B, last.base() is end() and std::next(last).base() is B. It relies on the entry
    // pushed above still being there.
    auto last = std::find(desktop.modalLoops.rbegin(), desktop.modalLoops.rend(), dialog);
    desktop.modalLoops.erase(std::next(last).base());
    if (Window *window = Lookup(dialog)) {
        window->dialog->modal = false;
    }
    Touch();
}

// For calls that make no sense without the control: a missing one aborts through Fail, so callers
// pass the result on unchecked.
HWND RequireItem(HWND dialog, int16_t id, const char *call)
{
    HWND item = GetDlgItem(dialog, id);
    if (item == 0) {
        Fail("%s: the dialog \"%s\" has no control %d", call, Require(dialog, call).text.c_str(),
             id);
    }
    return item;
}

} // namespace

HWND FirstTabStop(HWND dialog)
{
    for (HWND child : Require(dialog, "FirstTabStop").children) {
        const Window &control = Require(child, "FirstTabStop");
        if ((control.style & WS_TABSTOP) != 0 && OwnVisible(control) && OwnEnabled(control)) {
            return child;
        }
    }
    return 0;
}

void RegisterDialogClass()
{
    RegisterControlClass(kDialogClass, DialogWindowProc, nullptr);
}

HWND CreateDialogWindow(const std::string &kind, LPCSTR caption, DWORD style, RECT client,
                        HWND owner, HINSTANCE instance, DLGPROC procedure)
{
    // The dialog is made a hidden top-level window whatever the template says. It stays hidden
    // while its controls are created and WM_INITDIALOG runs; RunModalDialog sets WS_VISIBLE
    // afterwards.
    DWORD windowStyle = (style | WS_POPUP) & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
    RECT frame = FrameAround(windowStyle, client);
    HWND dialog =
        CreateWindow(kDialogClass, caption, windowStyle, frame.left, frame.top,
                     static_cast<int16_t>(frame.right - frame.left),
                     static_cast<int16_t>(frame.bottom - frame.top), owner, 0, instance, nullptr);
    Window &window = Require(dialog, "CreateDialogWindow");
    window.kind = kind;
    window.dialog = std::make_unique<DialogData>();
    window.dialog->procedure = procedure;
    return dialog;
}

// Needs the controls to exist already, since the first tab stop is chosen before the message and
// passed in wParam. The procedure may destroy either window while it runs, so both are tested
// again before the focus moves.
void InitializeDialog(HWND dialog)
{
    HWND first = FirstTabStop(dialog);
    LRESULT answer = SendMessage(dialog, WM_INITDIALOG, first, 0);
    if (answer != 0 && first != 0 && IsWindow(dialog) && IsWindow(first)) {
        DialogSetFocus(first);
    }
}

int16_t RunModalDialog(HWND dialog)
{
    HWND owner = Require(dialog, "DialogBox").owner;
    // An owner that was already disabled, for instance by an outer modal dialog, is not enabled at
    // the end.
    bool ownerWasEnabled = owner != 0 && OwnEnabled(Require(owner, "DialogBox"));
    if (ownerWasEnabled) {
        EnableWindow(owner, FALSE);
    }
    if (Window *window = Lookup(dialog)) {
        window->style |= WS_VISIBLE;
        Touch();
        Activate(dialog);
    }
    RunLoop(dialog);

    // Stays -1 when the dialog was destroyed under its loop. The result lives in the DialogData,
    // so it has to be read before DestroyWindow below.
    int16_t result = -1;
    if (Window *window = Lookup(dialog)) {
        if (window->dialog->ended) {
            result = window->dialog->result;
        }
    }
    // As the platform did: the owner is enabled before the dialog goes, so
    // that it is the window that becomes active and gets its focus back.
    if (ownerWasEnabled && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
    }
    if (IsWindow(dialog)) {
        ShowWindow(dialog, 0);
        DestroyWindow(dialog);
    }
    return result;
}

void DialogSetFocus(HWND control)
{
    if ((DialogCode(control) & DLGC_HASSETSEL) != 0) {
        // Start 0 and end -1 select the whole text.
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, -1));
    }
    SetFocus(control);
    // Focus handlers may have sent the focus elsewhere during SetFocus; the look then must not
    // follow this control.
    if (GetFocus() == control) {
        UpdateDefaultLook(control);
    }
}

// Example: OK is the template's default and Tab reaches Cancel, so OK becomes plain and Cancel
// takes the look. Moving on to an edit field gives it back to OK. Enter follows the look, because
// PressDefault asks the focused button for DLGC_DEFPUSHBUTTON.
void UpdateDefaultLook(HWND newFocus)
{
    Window *focus = Lookup(newFocus);
    if (focus == nullptr) {
        return;
    }
    // The focus may be the dialog itself or one of its direct children; for anything else there is
    // no look to move.
    Window *dialog = focus->dialog != nullptr ? focus : Lookup(focus->parent);
    if (dialog == nullptr || dialog->dialog == nullptr) {
        return;
    }
    HWND dialogHandle = dialog->handle;
    HWND desired = 0;
    if (focus != dialog && IsPushButton(newFocus)) {
        desired = newFocus;
    } else {
        HWND templateDefault = GetDlgItem(dialogHandle, dialog->dialog->defaultId);
        if (templateDefault != 0 && IsPushButton(templateDefault)) {
            desired = templateDefault;
        }
    }
    // The record is fetched again by handle, as the earlier pointer is valid only while the dialog
    // exists. When the look is already right, no message is sent.
    dialog = Lookup(dialogHandle);
    if (dialog == nullptr || dialog->dialog->defaultLook == desired) {
        return;
    }
    HWND current = dialog->dialog->defaultLook;
    // Recorded before the messages go out, so that a nested call made while a button handles
    // BM_SETSTYLE compares against the new state.
    dialog->dialog->defaultLook = desired;
    if (IsWindow(current)) {
        SendMessage(current, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (IsWindow(desired)) {
        SendMessage(desired, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

} // namespace win16::detail

namespace win16 {

HWND ActiveModalWindow()
{
    const auto &loops = detail::TheDesktop().modalLoops;
    return loops.empty() ? 0 : loops.back();
}

// True in the interval between EndDialog and the innermost loop's next look at its mark; false
// when no modal loop runs or its dialog is gone.
bool ModalLoopEnded()
{
    const detail::Window *window = detail::Lookup(ActiveModalWindow());
    return window != nullptr && window->dialog->ended;
}

} // namespace win16

using namespace win16::detail;

extern "C" {

int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure)
{
    Desktop &desktop = TheDesktop();
    Window *ownerWindow = owner != 0 ? &Require(owner, "DialogBox") : nullptr;
    // While the desktop is quitting no new loop may start, so the caller gets the answer of a
    // cancelled dialog.
    if (desktop.quitting) {
        return IDCANCEL;
    }
    const DialogTemplate *dialogTemplate = win16::FindDialogTemplate(instance, templateName);
    if (dialogTemplate == nullptr) {
        std::fprintf(
            stderr, "win16: DialogBox: instance 0x%04X (%s) has no dialog template \"%s\"\n",
            instance, instance == 0 ? "none" : RequireInstance(instance, "DialogBox").name.c_str(),
            templateName == nullptr ? "" : templateName);
        return -1;
    }
    // All classes are checked before any window is made, so an unregistered one leaves nothing to
    // take down.
    for (int16_t i = 0; i < dialogTemplate->itemCount; ++i) {
        const char *className = dialogTemplate->items[i].className;
        if (!win16::IsClassRegistered(className == nullptr ? "" : className)) {
            std::fprintf(stderr, "win16: DialogBox: \"%s\" uses the unregistered class \"%s\"\n",
                         dialogTemplate->name, className == nullptr ? "" : className);
            return -1;
        }
    }

    // As the platform placed a dialog: the template's position is that of
    // the window's top left corner, relative to the owner's client area;
    // its size is that of the client area, inside the frame and caption.
    BaseUnits base = BaseUnitsOf(*dialogTemplate);
    // Without an owner the template's position counts from the screen's corner.
    POINT origin{0, 0};
    if (ownerWindow != nullptr) {
        RECT ownerClient = ClientScreenRect(TopLevelOf(*ownerWindow));
        origin = {ownerClient.left, ownerClient.top};
    }
    int16_t width = HorizontalPixels(dialogTemplate->width, base);
    int16_t height = VerticalPixels(dialogTemplate->height, base);
    // Framing a client area at 0,0 shows how far the frame reaches beyond it. With frame.left at
    // -4, origin.x at 100 and x at 20 pixels, the client starts at 124 and the window's edge lands
    // on 120 as wanted.
    RECT frame = FrameAround(dialogTemplate->style, {0, 0, width, height});
    int16_t left =
        static_cast<int16_t>(origin.x + HorizontalPixels(dialogTemplate->x, base) - frame.left);
    int16_t top =
        static_cast<int16_t>(origin.y + VerticalPixels(dialogTemplate->y, base) - frame.top);
    RECT client{left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height)};
    HWND dialog = CreateDialogWindow("dialog", dialogTemplate->caption, dialogTemplate->style,
                                     client, owner, instance, procedure);
    Window &window = Require(dialog, "DialogBox");
    window.threeD = instance != 0 && RequireInstance(instance, "DialogBox").threeD;

    // Creation order becomes the order of the dialog's children, on which Tab, arrow groups and
    // label mnemonics depend.
    for (int16_t i = 0; i < dialogTemplate->itemCount; ++i) {
        const DialogItem &item = dialogTemplate->items[i];
        HWND control =
            CreateWindow(item.className, item.text, item.style, HorizontalPixels(item.x, base),
                         VerticalPixels(item.y, base), HorizontalPixels(item.width, base),
                         VerticalPixels(item.height, base), dialog, static_cast<WORD>(item.id),
                         instance, nullptr);
        if (control == 0) {
            std::fprintf(stderr, "win16: DialogBox: control %d of \"%s\" refused its creation\n",
                         item.id, dialogTemplate->name);
            DestroyWindow(dialog);
            return -1;
        }
        DialogData &data = *Require(dialog, "DialogBox").dialog;
        // The first BS_DEFPUSHBUTTON wins, as defaultLook is then no longer 0. With none in the
        // template, defaultId keeps IDOK and no button starts with the look.
        if (data.defaultLook == 0 && Lower(item.className) == "button" &&
            (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            data.defaultId = item.id;
            data.defaultLook = control;
        }
    }
    InitializeDialog(dialog);
    return RunModalDialog(dialog);
}

// Returns at once and destroys nothing, so the caller can go on using the dialog. A second call
// before the loop looks replaces the first result.
void EndDialog(HWND dialog, int16_t result)
{
    Window &window = Require(dialog, "EndDialog");
    if (window.dialog == nullptr) {
        Fail("EndDialog: 0x%04X is not a dialog", dialog);
    }
    window.dialog->ended = true;
    window.dialog->result = result;
}

HWND GetDlgItem(HWND dialog, int16_t id)
{
    for (HWND child : Require(dialog, "GetDlgItem").children) {
        // Stored ids are unsigned, so an id of -1 is compared as 0xFFFF. Among controls sharing an
        // id, the first in template order is found.
        if (Require(child, "GetDlgItem").id == static_cast<WORD>(id)) {
            return child;
        }
    }
    return 0;
}

int16_t GetDlgItemText(HWND dialog, int16_t id, LPSTR buffer, int16_t size)
{
    return GetWindowText(RequireItem(dialog, id, "GetDlgItemText"), buffer, size);
}

void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text)
{
    SetWindowText(RequireItem(dialog, id, "SetDlgItemText"), text);
}

// The same bits read differently by isSigned: 0xFFFF shows as "-1" when signed and as "65535"
// otherwise.
void SetDlgItemInt(HWND dialog, int16_t id, UINT value, BOOL isSigned)
{
    char text[8];
    if (isSigned) {
        std::snprintf(text, sizeof text, "%d", static_cast<int16_t>(value));
    } else {
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    }
    SetWindowText(RequireItem(dialog, id, "SetDlgItemInt"), text);
}

LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(RequireItem(dialog, id, "SendDlgItemMessage"), message, wParam, lParam);
}
}
