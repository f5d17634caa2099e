// The menu tests' main window, its journal of menu messages, their input
// script and the short state of the menus.
#include "menu_test_support.h"

#include <cstdio>

using namespace win16;

// Global because MainProc is a plain function without access to the fixture. Tests put lambdas
// here that refer to their local variables, so it must be cleared before those variables' lifetime
// matters again; SetUp and TearDown both do so.
std::function<void(HWND, UINT, WPARAM, LPARAM)> menuHook;
// Returned by MainProc for WM_MENUCHAR. SetUp puts it back to 0, so an answer set by one test does
// not reach the next.
LRESULT menuCharAnswer = 0;

namespace {

// Gives MainProc the fixture's MenuName; SetUp binds it to the current test object.
std::function<std::string(HMENU)> menuName;

std::string Hex(unsigned value)
{
    // Pads to four digits, so 0x10 is written "0x0010". The buffer has room for "0x", five digits
    // and the terminator; snprintf cuts off what is longer.
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::string Plain(const std::string &text)
{
    std::string plain;
    for (char c : text) {
        // Drops each '&', a doubled one included. A shortcut after a tab is not cut off here.
        if (c != '&') {
            plain += c;
        }
    }
    return plain;
}

InputEvent EventAt(InputEvent::Kind kind, POINT at)
{
    InputEvent event;
    event.kind = kind;
    event.x = at.x;
    event.y = at.y;
    return event;
}

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (menuHook) {
        menuHook(window, message, wParam, lParam);
        // The hook may have destroyed the window. The message is then neither noted nor passed on,
        // since the handle is no longer valid.
        if (!IsWindow(window)) {
            return 0;
        }
    }
    auto menu = [](WPARAM handle) { return menuName(static_cast<HMENU>(handle)); };
    switch (message) {
    case WM_INITMENU:
        Note("initmenu " + menu(wParam));
        break;
    case WM_INITMENUPOPUP:
        // The low word is the popup's place in its parent; the high word is 1 for the system menu.
        Note("initmenupopup " + menu(wParam) + " " + std::to_string(LOWORD(lParam)) + " " +
             std::to_string(HIWORD(lParam)));
        break;
    case WM_MENUSELECT: {
        UINT flags = LOWORD(lParam);
        // For an item with a popup wParam is a menu handle, otherwise a command id. 0xFFFF
        // contains the MF_POPUP bit too but means that the menus closed, so it is kept apart and
        // wParam is written as a number.
        std::string item =
            (flags & MF_POPUP) != 0 && flags != 0xFFFF ? menu(wParam) : std::to_string(wParam);
        Note("menuselect " + item + " " + Hex(flags) + " " + menu(HIWORD(lParam)));
        break;
    }
    case WM_MENUCHAR:
        // wParam is the character typed, the low word the flags of the menu searched and the high
        // word its handle.
        Note("menuchar " + std::string(1, static_cast<char>(wParam)) + " " + Hex(LOWORD(lParam)) +
             " " + menu(HIWORD(lParam)));
        // Returned without DefWindowProc, so that menu mode gets the test's answer.
        return menuCharAnswer;
    case WM_COMMAND:
        // The state is read while the command is being handled, so a menu still shown at that
        // moment marks the entry.
        Note("command " + std::to_string(wParam) + " " + std::to_string(lParam) +
             (MenuState().empty() ? "" : " in menu mode"));
        return 0;
    case WM_SYSCOMMAND:
        // lParam is noted only for SC_KEYMENU, where it is the character that opens the menu.
        Note("syscommand " + Hex(wParam) +
             (wParam == SC_KEYMENU ? " " + std::to_string(lParam) : std::string()));
        // Must go on to DefWindowProc, which carries out the command: it starts menu mode for
        // SC_KEYMENU and sends WM_CLOSE for SC_CLOSE.
        break;
    case WM_LBUTTONDOWN:
        // The halves are read as signed, so a click left of or above the client area is noted as
        // negative: 0xFFFF gives -1.
        Note("lbuttondown " + std::to_string(static_cast<int16_t>(LOWORD(lParam))) + "," +
             std::to_string(static_cast<int16_t>(HIWORD(lParam))));
        return 0;
    case WM_CLOSE:
        Note("close");
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

const WindowView *ViewOfWindow(const Snapshot &snapshot, HWND window)
{
    for (const WindowView &view : snapshot.windows) {
        // A zero handle finds nothing, even if a view has no handle. The pointer returned points
        // into the snapshot and is good only as long as that lives.
        if (view.handle == window && window != 0) {
            return &view;
        }
    }
    return nullptr;
}

} // namespace

MenuScript &MenuScript::Add(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

MenuScript &MenuScript::Tap(uint16_t key, Modifiers modifiers)
{
    // One step gives two or three events: Tap('E') gives key down, character and key up, while a
    // key without a character gives only down and up. The arguments are captured by value, as the
    // step runs after Tap has returned.
    return Add([=] {
        InputEvent down;
        down.kind = InputEvent::Kind::KeyDown;
        down.key = key;
        down.modifiers = modifiers;
        std::vector<InputEvent> events{down};
        if (std::optional<char> character = CharacterOfKey(key, modifiers)) {
            InputEvent typed = down;
            typed.kind = InputEvent::Kind::Character;
            typed.character = *character;
            events.push_back(typed);
        }
        InputEvent up = down;
        up.kind = InputEvent::Kind::KeyUp;
        events.push_back(up);
        return events;
    });
}

MenuScript &MenuScript::KeyDown(uint16_t key, Modifiers modifiers)
{
    return Add([=] {
        InputEvent down;
        down.kind = InputEvent::Kind::KeyDown;
        down.key = key;
        down.modifiers = modifiers;
        return std::vector<InputEvent>{down};
    });
}

MenuScript &MenuScript::KeyUp(uint16_t key)
{
    return Add([=] {
        InputEvent up;
        up.kind = InputEvent::Kind::KeyUp;
        up.key = key;
        return std::vector<InputEvent>{up};
    });
}

MenuScript &MenuScript::ButtonDown(std::function<POINT()> where)
{
    // where is called when the step is reached, not when it is added, because a popup's items have
    // no position until it is open.
    return Add(
        [=] { return std::vector<InputEvent>{EventAt(InputEvent::Kind::ButtonDown, where())}; });
}

MenuScript &MenuScript::ButtonUp(std::function<POINT()> where)
{
    return Add(
        [=] { return std::vector<InputEvent>{EventAt(InputEvent::Kind::ButtonUp, where())}; });
}

MenuScript &MenuScript::MoveTo(std::function<POINT()> where)
{
    return Add(
        [=] { return std::vector<InputEvent>{EventAt(InputEvent::Kind::PointerMove, where())}; });
}

MenuScript &MenuScript::Click(std::function<POINT()> where)
{
    return Add([=] {
        // The place is asked for once, so the move, press and release all hit the same point even
        // if the move changes the menus. The move comes first, as a pointer has to arrive before
        // it can press.
        POINT at = where();
        return std::vector<InputEvent>{EventAt(InputEvent::Kind::PointerMove, at),
                                       EventAt(InputEvent::Kind::ButtonDown, at),
                                       EventAt(InputEvent::Kind::ButtonUp, at)};
    });
}

MenuScript &MenuScript::Quit()
{
    return Add([] {
        InputEvent quit;
        quit.kind = InputEvent::Kind::Quit;
        return std::vector<InputEvent>{quit};
    });
}

MenuScript &MenuScript::Run(std::function<void()> check)
{
    // The check runs inside Next, while menu mode is waiting. It gives no event, so Next goes
    // straight on to the following step.
    return Add([=] {
        check();
        return std::vector<InputEvent>{};
    });
}

InputEvent MenuScript::Next()
{
    // A loop, because a step such as Run may give no events and the next one must then be tried.
    while (pending_.empty()) {
        // next_ stays at the end, so each further request reports the failure and gets Quit again.
        if (next_ == steps_.size()) {
            ADD_FAILURE() << "the menu script ran dry while \"" << MenuState()
                          << "\" waits for input";
            InputEvent quit;
            quit.kind = InputEvent::Kind::Quit;
            return quit;
        }
        // The step counts as reached before its events are handed out. Finished therefore ignores
        // events still pending, such as the key up of the key that ended menu mode.
        pending_ = steps_[next_++]();
    }
    InputEvent event = pending_.front();
    pending_.erase(pending_.begin());
    return event;
}

void MenuTest::SetUp()
{
    DesktopTest::SetUp();
    // Set before the window exists, so that MainProc can name menus from its first message on.
    menuName = [this](HMENU menu) { return MenuName(menu); };
    menuHook = nullptr;
    menuCharAnswer = 0;
    RegisterControlClass("main", MainProc, nullptr);
    main_ = CreateWindow("main", "Main", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 100, 50,
                         400, 300, 0, 0, instance_, nullptr);
    bar_ = CreateMenu();
    file_ = CreatePopupMenu();
    recent_ = CreatePopupMenu();
    edit_ = CreatePopupMenu();
    // The order of these calls fixes the places that tests count on: Open 0, Gray 1, separator 2,
    // Recent 3, Exit 4.
    AppendMenu(file_, MF_STRING, kOpen, "&Open\tCtrl+O");
    AppendMenu(file_, MF_STRING | MF_GRAYED, kGray, "&Gray");
    AppendMenu(file_, MF_SEPARATOR, 0, nullptr);
    AppendMenu(recent_, MF_STRING, kOne, "&One");
    AppendMenu(recent_, MF_STRING, kTwo, "&Two");
    // With MF_POPUP the id argument carries the submenu's handle.
    AppendMenu(file_, MF_POPUP, recent_, "&Recent");
    AppendMenu(file_, MF_STRING, kExit, "E&xit");
    AppendMenu(edit_, MF_STRING, kCopy, "&Copy");
    AppendMenu(edit_, MF_STRING | MF_CHECKED, kPaste, "&Paste Special\tCtrl+Shift+V");
    AppendMenu(bar_, MF_POPUP, file_, "&File");
    AppendMenu(bar_, MF_POPUP, edit_, "&Edit");
    AppendMenu(bar_, MF_STRING, kHelp, "&Help");
    SetMenu(main_, bar_);
    // Last, so that a test's journal starts without the entries made while the window and menus
    // were set up.
    journal.clear();
}

void MenuTest::TearDown()
{
    // Before the base class tears down the desktop: messages sent then would otherwise run a hook
    // whose captured variables went with the test body.
    menuHook = nullptr;
    DesktopTest::TearDown();
}

void MenuTest::RunMenus(MenuScript &script, const std::function<void()> &start)
{
    // Menu mode runs and ends within start, so the source must be set before it. It is taken away
    // afterwards because the script belongs to the caller and may soon be gone.
    SetInputSource(&script);
    start();
    SetInputSource(nullptr);
    EXPECT_TRUE(script.Finished()) << "steps were left when menu mode ended";
}

std::string MenuState()
{
    Snapshot snapshot = TakeSnapshot();
    std::string state;
    for (const WindowView &view : snapshot.windows) {
        if (view.systemMenuHighlighted) {
            state = "System";
        }
        for (const MenuItemView &item : view.menuBar) {
            if (item.highlighted) {
                state = Plain(item.text);
            }
        }
    }
    // A second pass, so that the popups' parts follow the bar's part whatever the order of the
    // windows. The popups themselves come in the snapshot's order.
    for (const WindowView &view : snapshot.windows) {
        if (view.kind != "menu") {
            continue;
        }
        std::string highlighted = "-";
        for (const MenuItemView &item : view.menuItems) {
            if (item.highlighted) {
                highlighted = Plain(item.text);
            }
        }
        state += "/" + highlighted;
    }
    return state;
}

POINT MenuTest::BarItem(const std::string &label) const
{
    Snapshot snapshot = TakeSnapshot();
    const WindowView *view = ViewOfWindow(snapshot, main_);
    // Stays empty if the label is not found, which the width check below reports; the point
    // returned is then 0, 0.
    RECT rect{};
    if (view == nullptr) {
        ADD_FAILURE() << "the main window is not shown";
        return {};
    }
    if (label == "System") {
        rect = view->systemMenuBox;
    } else {
        for (const MenuItemView &item : view->menuBar) {
            if (Plain(item.text) == label) {
                rect = item.rect;
            }
        }
    }
    EXPECT_NE(rect.right, rect.left) << "no bar item " << label;
    return {static_cast<int16_t>((rect.left + rect.right) / 2),
            static_cast<int16_t>((rect.top + rect.bottom) / 2)};
}

POINT MenuTest::PopupItem(const std::string &label)
{
    Snapshot snapshot = TakeSnapshot();
    for (const WindowView &view : snapshot.windows) {
        for (const MenuItemView &item : view.menuItems) {
            // The separator has no label to match, so "-" stands for it. The first match in the
            // snapshot's order is taken.
            if (Plain(item.text) == label || (label == "-" && item.separator)) {
                return {static_cast<int16_t>((item.rect.left + item.rect.right) / 2),
                        static_cast<int16_t>((item.rect.top + item.rect.bottom) / 2)};
            }
        }
    }
    ADD_FAILURE() << "no open popup shows " << label;
    return {};
}

std::string MenuTest::MenuName(HMENU menu) const
{
    if (menu == 0) {
        return "0";
    }
    if (menu == bar_) {
        return "bar";
    }
    if (menu == file_) {
        return "file";
    }
    if (menu == recent_) {
        return "recent";
    }
    if (menu == edit_) {
        return "edit";
    }
    // The window may have been destroyed by the time a name is asked for, so it is checked before
    // its system menu is.
    if (IsWindow(main_) && menu == GetSystemMenu(main_, FALSE)) {
        return "system";
    }
    return std::to_string(menu);
}

void Feed(InputEvent::Kind kind, int16_t x, int16_t y, uint16_t key, Modifiers modifiers)
{
    InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.key = key;
    event.modifiers = modifiers;
    // Goes straight to the dispatcher and not through the input source, so this event can start
    // menu mode, which then reads the rest from the script.
    DispatchInput(event);
}
