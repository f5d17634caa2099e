// The menu keys' table (tests/platform/win16/menu_key_table.h) over Wine's
// menus: the same menus as the stand-in's tests, each case started with
// Alt pressed and released alone, one key posted each time menu mode says
// it waits (WM_ENTERIDLE), and the window's messages written in Win16
// packing. Prints each case and what differs; fails when any differs.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "menu_key_table.h"

namespace {

HMENU bar, file, recent, edit;
std::vector<std::string> heard;
const MenuKeyCase *running = nullptr;
size_t nextKey = 0;
bool ended = false; // menu mode said it ended (WM_MENUSELECT 0xFFFF, 0)

std::string Name(HMENU menu)
{
    if (menu == nullptr) {
        return "0";
    }
    if (menu == bar) {
        return "bar";
    }
    if (menu == file) {
        return "file";
    }
    if (menu == recent) {
        return "recent";
    }
    if (menu == edit) {
        return "edit";
    }
    return "other";
}

std::string Hex(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

// Win32 packs WM_MENUSELECT as LOWORD(wParam) the id (a popup's place),
// HIWORD(wParam) the flags, lParam the menu; Win16 names a popup by its
// handle in wParam.
void NoteMenuSelect(WPARAM wParam, LPARAM lParam)
{
    UINT flags = HIWORD(wParam);
    HMENU menu = reinterpret_cast<HMENU>(lParam);
    if (flags == 0xFFFF && menu == nullptr) {
        ended = true;
        heard.push_back("menuselect 0 0xFFFF 0");
        return;
    }
    std::string item = (flags & MF_POPUP) != 0 ? Name(GetSubMenu(menu, LOWORD(wParam)))
                                               : std::to_string(LOWORD(wParam));
    heard.push_back("menuselect " + item + " " + Hex(flags) + " " + Name(menu));
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITMENU:
        heard.push_back("initmenu " + Name(reinterpret_cast<HMENU>(wParam)));
        break;
    case WM_INITMENUPOPUP:
        heard.push_back("initmenupopup " + Name(reinterpret_cast<HMENU>(wParam)) + " " +
                        std::to_string(LOWORD(lParam)) + " " + std::to_string(HIWORD(lParam)));
        break;
    case WM_MENUSELECT:
        NoteMenuSelect(wParam, lParam);
        break;
    case WM_MENUCHAR:
        heard.push_back("menuchar " + std::string(1, static_cast<char>(LOWORD(wParam))) + " " +
                        Hex(HIWORD(wParam)) + " " + Name(reinterpret_cast<HMENU>(lParam)));
        break;
    case WM_COMMAND:
        heard.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(lParam));
        return 0;
    case WM_SYSCOMMAND:
        heard.push_back("syscommand " + Hex(wParam & 0xFFF0) + " " + std::to_string(lParam));
        break;
    case WM_ENTERIDLE:
        if (wParam == MSGF_MENU) {
            if (nextKey < running->keys.size()) {
                PostMessageA(window, WM_KEYDOWN, running->keys[nextKey++], 1);
            } else {
                // The case should have ended menu mode: say so, and leave.
                heard.push_back("(still in menu mode)");
                PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 1);
            }
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The stand-in tests' menus (tests/platform/win16/menu_test_support.h).
void MakeMenus()
{
    bar = CreateMenu();
    file = CreatePopupMenu();
    recent = CreatePopupMenu();
    edit = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open\tCtrl+O");
    AppendMenuA(file, MF_STRING | MF_GRAYED, 102, "&Gray");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(recent, MF_STRING, 111, "&One");
    AppendMenuA(recent, MF_STRING, 112, "&Two");
    AppendMenuA(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent");
    AppendMenuA(file, MF_STRING, 103, "E&xit");
    AppendMenuA(edit, MF_STRING, 201, "&Copy");
    AppendMenuA(edit, MF_STRING | MF_CHECKED, 202, "&Paste Special\tCtrl+Shift+V");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    AppendMenuA(bar, MF_STRING, 301, "&Help");
}

// Runs one case: Alt down and up, then messages until menu mode has ended
// and nothing is left to dispatch (the command comes after the end).
void Run(HWND window, const MenuKeyCase &test)
{
    running = &test;
    nextKey = 0;
    ended = false;
    heard.clear();
    PostMessageA(window, WM_SYSKEYDOWN, VK_MENU, 0x20000001);
    PostMessageA(window, WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xC0000001u));
    for (;;) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (ended) {
                return;
            }
            WaitMessage();
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

int main()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = MainProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "menus";
    RegisterClassA(&windowClass);
    MakeMenus();
    HWND window =
        CreateWindowA("menus", "Main", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100,
                      50, 400, 300, nullptr, bar, windowClass.hInstance, nullptr);
    int failures = 0;
    for (const MenuKeyCase &test : MenuKeyCases()) {
        Run(window, test);
        std::vector<std::string> expected(test.heard.begin(), test.heard.end());
        if (heard == expected) {
            std::printf("ok: %s\n", test.name);
            continue;
        }
        ++failures;
        std::printf("differs: %s\n  Wine's window heard:\n", test.name);
        for (const std::string &entry : heard) {
            std::printf("    %s\n", entry.c_str());
        }
        std::printf("  the table says:\n");
        for (const std::string &entry : expected) {
            std::printf("    %s\n", entry.c_str());
        }
    }
    DestroyWindow(window);
    return failures == 0 ? 0 : 1;
}
