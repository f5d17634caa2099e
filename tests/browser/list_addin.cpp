// An add-in for the browser tests alone, which sheethost loads with
// --module in place of the real one: its one command shows a dialog with a
// list whose inside is no multiple of the list's item height, and more
// entries than it shows, so that the page draws an entry cut off and the
// list's scroll bar. The add-in's own lists hold five entries exactly.
#include <sheet/call_library.h>
#include <win16.h>
#include <win16/module_resources.h>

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

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const std::array<DialogItem, 4> items{{
    {"static", -1, kChild | WS_GROUP | SS_LEFT, 6, 4, 60, 8, "&Entries:"},
    {"listbox", kEntriesList,
     kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 6, 14, 60,
     kListHeight, ""},
    {"button", IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 76, 4, 40, 14, "OK"},
    {"button", IDCANCEL, kChild | WS_TABSTOP | BS_PUSHBUTTON, 76, 22, 40, 14, "Cancel"},
}};
const DialogTemplate dialog{"LISTTEST",
                            WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,
                            20,
                            20,
                            124,
                            66,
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

BOOL ListDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        for (int i = 1; i <= kEntryCount; ++i) {
            std::string text = "Entry " + std::to_string(i);
            SendDlgItemMessage(window, kEntriesList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(text.c_str()));
        }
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
