// An add-in for the browser tests alone, which sheethost loads with
// --module in place of the real one: its one command shows a dialog with a
// list whose inside is no multiple of the list's item height, and more
// entries than it shows, so that the page draws an entry cut off and the
// list's scroll bar. The add-in's own lists hold five entries exactly. The
// dialog also holds what the add-in itself does not: a drop-down combo box,
// a SCROLLBAR control, and a window of a class of its own with both of a
// window's own scroll bars, each moving as its bar asks (but the window's
// own, which take no page steps).
#include <sheet/call_library.h>
#include <win16.h>
#include <win16/control_class.h>
#include <win16/module_resources.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#define LIST_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int16_t kEntriesList = 201;
// 45 dialog units of "MS Sans Serif" 8 are 73 pixels: an inside of 71
// within the border, five entries of 13 and 6 pixels of a sixth.
constexpr int16_t kListHeight = 45;
constexpr int kEntryCount = 9;
constexpr int16_t kChoiceCombo = 202;
constexpr int16_t kAmountBar = 203;
constexpr int16_t kScrolledView = 204;
constexpr int16_t kAmountMaximum = 40;
constexpr int16_t kAmountPage = 8;
const std::array<const char *, 6> colours{"Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"};
constexpr char kScrolledClass[] = "ScrolledView";

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const std::array<DialogItem, 8> items{{
    {"static", -1, kChild | WS_GROUP | SS_LEFT, 6, 4, 60, 8, "&Entries:"},
    {"listbox", kEntriesList,
     kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 6, 14, 60,
     kListHeight, ""},
    {"button", IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 76, 4, 40, 14, "OK"},
    {"button", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 76, 22, 40, 14, "Cancel"},
    {"static", -1, kChild | WS_GROUP | SS_LEFT, 6, 64, 60, 8, "&Colour:"},
    {"combobox", kChoiceCombo, kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN, 6, 74, 60, 44, ""},
    {"scrollbar", kAmountBar, kChild | WS_TABSTOP | SBS_HORZ, 6, 92, 110, 10, ""},
    {kScrolledClass, kScrolledView, kChild | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 76, 40, 40, 46,
     ""},
}};
const DialogTemplate dialog{"LISTTEST",
                            WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                            20,
                            20,
                            124,
                            108,
                            "List Test",
                            8,
                            "MS Sans Serif",
                            items.data(),
                            static_cast<int16_t>(items.size())};
const ModuleResources resources{&dialog, 1, nullptr, 0};

HINSTANCE moduleInstance = 0;

// A counted text as the host reads it: its length byte, then the text.
struct CountedText {
    explicit CountedText(const std::string &text) : bytes(1, static_cast<char>(text.size()))
    {
        bytes += text;
    }
    sheet::ValueRecord Record()
    {
        sheet::ValueRecord record{};
        record.type = sheet::kTypeStr;
        record.value.text = reinterpret_cast<uint8_t *>(bytes.data());
        return record;
    }
    std::string bytes;
};

// Where a scroll code moves a bar's position to, within 0 to maximum.
int16_t Scrolled(int16_t position, WPARAM code, LPARAM lParam, int16_t maximum)
{
    int next = position;
    switch (code) {
    case SB_LINEUP:
        --next;
        break;
    case SB_LINEDOWN:
        ++next;
        break;
    case SB_PAGEUP:
        next -= kAmountPage;
        break;
    case SB_PAGEDOWN:
        next += kAmountPage;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        next = static_cast<int16_t>(LOWORD(lParam));
        break;
    default:
        break;
    }
    return static_cast<int16_t>(std::clamp(next, 0, static_cast<int>(maximum)));
}

// The window with bars of its own: each bar moves by lines and with its
// thumb, and stays where it is on a page's scroll, so that a track held
// down stays as it was pressed.
LRESULT ScrolledViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_VSCROLL || message == WM_HSCROLL) && wParam != SB_PAGEUP &&
        wParam != SB_PAGEDOWN) {
        const int16_t bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
        SetScrollPos(window, bar,
                     Scrolled(GetScrollPos(window, bar), wParam, lParam, kAmountMaximum), TRUE);
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

BOOL ListDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        for (int i = 1; i <= kEntryCount; ++i) {
            std::string text = "Entry " + std::to_string(i);
            SendDlgItemMessage(window, kEntriesList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(text.c_str()));
        }
        for (const char *colour : colours) {
            SendDlgItemMessage(window, kChoiceCombo, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(colour));
        }
        HWND amount = GetDlgItem(window, kAmountBar);
        SetScrollRange(amount, SB_CTL, 0, kAmountMaximum, FALSE);
        HWND view = GetDlgItem(window, kScrolledView);
        SetScrollRange(view, SB_VERT, 0, kAmountMaximum, FALSE);
        SetScrollRange(view, SB_HORZ, 0, kAmountMaximum, FALSE);
        return TRUE;
    }
    if (message == WM_HSCROLL &&
        static_cast<HWND>(HIWORD(lParam)) == GetDlgItem(window, kAmountBar)) {
        HWND amount = GetDlgItem(window, kAmountBar);
        SetScrollPos(amount, SB_CTL,
                     Scrolled(GetScrollPos(amount, SB_CTL), wParam, lParam, kAmountMaximum), TRUE);
        return TRUE;
    }
    if (message == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL)) {
        EndDialog(window, static_cast<int16_t>(wParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace

extern "C" int16_t ListEntry(HINSTANCE instance, WORD, WORD, LPSTR)
{
    moduleInstance = instance;
    win16::RegisterControlClass(kScrolledClass, ScrolledViewProc, nullptr);
    RegisterModuleResources(instance, &resources);
    return 1;
}

LIST_EXPORT int16_t XLAUTOOPEN()
{
    sheet::ValueRecord name{};
    Excel4(sheet::kFnGetName, &name, 0);
    CountedText procedure("SHOWLIST"), type("A"), function("ShowList"), arguments(""), macro("2"),
        category(""), shortcut("");
    sheet::ValueRecord operands[] = {procedure.Record(), type.Record(),  function.Record(),
                                     arguments.Record(), macro.Record(), category.Record(),
                                     shortcut.Record()};
    Excel4(sheet::kFnRegister, nullptr, 8, &name, &operands[0], &operands[1], &operands[2],
           &operands[3], &operands[4], &operands[5], &operands[6]);
    Excel4(sheet::kFnFree, nullptr, 1, &name);
    return 1;
}

LIST_EXPORT int16_t XLAUTOCLOSE()
{
    return 1;
}

LIST_EXPORT sheet::ValueRecord *XLADDINMANAGERINFO(sheet::ValueRecord *)
{
    static CountedText title("List test");
    static sheet::ValueRecord answer = title.Record();
    return &answer;
}

LIST_EXPORT int16_t SHOWLIST()
{
    sheet::ValueRecord owner{};
    Excel4(sheet::kFnGetHwnd, &owner, 0);
    DialogBox(moduleInstance, "LISTTEST", static_cast<HWND>(owner.value.integer), ListDialogProc);
    return 1;
}
