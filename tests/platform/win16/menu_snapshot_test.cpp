// What the snapshot shows of the menus, what the keyboard path sends for
// the system keys, and menu mode among other windows and tasks: posted
// messages, another task's waiting dialog, windows without menus.
#include "menu_test_support.h"

using namespace win16;

namespace {

using Log = std::vector<std::string>;
using Kind = InputEvent::Kind;

// Checks what an outside viewer and the windows see of the menus: the snapshot's bar and popup
// items, the screen version, and the messages that system keys turn into. Most tests give RunMenus
// a script and a function that starts menu mode, and take snapshots or notes from Run steps,
// because the popups are gone once RunMenus returns. Others feed keys directly to a window of
// their own class and compare the journal. The order of script steps is the order of events, so a
// check placed between two keys sees the state between them.
constexpr Modifiers kAlt{.alt = true};

// Starts menu mode on the bar when the active window has one. The press and release must have no
// other key between them.
void AltAlone()
{
    Feed(Kind::KeyDown, 0, 0, VK_MENU);
    Feed(Kind::KeyUp, 0, 0, VK_MENU);
}

// Compares field by field, as RECT is a plain struct without an equality operator.
bool Same(RECT a, RECT b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class MenuSnapshotTest : public MenuTest {};

TEST_F(MenuSnapshotTest, TheBarAndEachOpenPopupShowTheirItems)
{
    Snapshot taken;
    MenuScript script;
    // F opens File with Open highlighted, Down goes to Gray, the next Down skips the separator to
    // Recent, and Right opens its submenu on the first item. The snapshot is taken with both
    // popups open.
    script.Tap('F').Tap(VK_DOWN).Tap(VK_DOWN).Tap(VK_RIGHT).Run([&] { taken = TakeSnapshot(); });
    // Leaves menu mode from any depth with one key, where Escape would need one press per level.
    script.KeyDown(VK_MENU);
    RunMenus(script, AltAlone);

    const WindowView *main = Find(taken, main_);
    ASSERT_NE(main, nullptr);
    // An ASSERT, as the lines below index three items: File, Edit and the bar's command, Help.
    ASSERT_EQ(main->menuBar.size(), 3u);
    const MenuItemView &file = main->menuBar[0];
    EXPECT_EQ(file.text, "&File");
    EXPECT_EQ(file.mnemonic, 'F');
    EXPECT_TRUE(file.highlighted);
    EXPECT_TRUE(file.open);
    EXPECT_TRUE(file.popup);
    EXPECT_TRUE(file.enabled);
    EXPECT_FALSE(main->menuBar[1].highlighted);
    EXPECT_EQ(main->menuBar[2].id, UINT{kHelp});
    EXPECT_FALSE(main->menuBar[2].popup);
    EXPECT_FALSE(main->systemMenuHighlighted);
    EXPECT_TRUE(Same(main->systemMenuBox, {104, 54, 122, 72}));

    // The popups come last, above every window, outermost first.
    ASSERT_GE(taken.windows.size(), 3u);
    // The last two entries are the popup and its submenu, which is why at least three windows were
    // demanded: these two and the main window.
    const WindowView &popup = taken.windows[taken.windows.size() - 2];
    const WindowView &submenu = taken.windows.back();
    for (const WindowView *view : {&popup, &submenu}) {
        EXPECT_EQ(view->kind, "menu");
        EXPECT_EQ(view->className, "#32768");
        // An open menu has no window handle of its own, so a viewer has to tell the popups apart
        // by their owner window and menu handle.
        EXPECT_EQ(view->handle, 0);
        EXPECT_EQ(view->menuWindow, main_);
        EXPECT_FALSE(view->systemMenu);
    }
    EXPECT_EQ(popup.menu, file_);
    EXPECT_EQ(submenu.menu, recent_);
    // The texts keep their "&", and the mnemonic is the letter after it as a capital: "E&xit"
    // gives 'X'. A separator has no text, id or mnemonic, yet counts as enabled and not grayed.
    // Recent has id 0 because it opens a popup.
    struct Case {
        const char *text;
        const char *shortcut;
        char mnemonic;
        UINT id;
        bool separator, enabled, grayed, checked, highlighted, hasPopup, open;
    };
    const Case items[] = {
        {"&Open", "Ctrl+O", 'O', kOpen, false, true, false, false, false, false, false},
        {"&Gray", "", 'G', kGray, false, false, true, false, false, false, false},
        {"", "", 0, 0, true, true, false, false, false, false, false},
        {"&Recent", "", 'R', 0, false, true, false, false, true, true, true},
        {"E&xit", "", 'X', kExit, false, true, false, false, false, false, false},
    };
    // Stops the test on a wrong count, before the loop indexes past the end of the popup's items.
    ASSERT_EQ(popup.menuItems.size(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        const Case &c = items[i];
        const MenuItemView &item = popup.menuItems[i];
        SCOPED_TRACE(c.text);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(item.shortcut, c.shortcut);
        EXPECT_EQ(item.mnemonic, c.mnemonic);
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.separator, c.separator);
        EXPECT_EQ(item.enabled, c.enabled);
        EXPECT_EQ(item.grayed, c.grayed);
        EXPECT_EQ(item.checked, c.checked);
        EXPECT_EQ(item.highlighted, c.highlighted);
        EXPECT_EQ(item.popup, c.hasPopup);
        EXPECT_EQ(item.open, c.open);
    }
    ASSERT_EQ(submenu.menuItems.size(), 2u);
    EXPECT_TRUE(submenu.menuItems[0].highlighted);
    // The submenu lies beside its item.
    EXPECT_EQ(submenu.rect.left, popup.rect.right);
    // Index 3 is Recent, since the separator takes index 2.
    EXPECT_EQ(submenu.rect.top, popup.menuItems[3].rect.top);
}

TEST_F(MenuSnapshotTest, TheSystemMenuShowsAsSuchAndCheckedItemsAsChecked)
{
    Snapshot system;
    Snapshot edit;
    MenuScript script;
    // The system menu stands to the left of File, so the first Right goes on to File and the
    // second to Edit, whose popup opens at once because a popup was already open.
    script.Run([&] { system = TakeSnapshot(); }).Tap(VK_RIGHT).Tap(VK_RIGHT).Run([&] {
        edit = TakeSnapshot();
    });
    script.KeyDown(VK_MENU);
    // Alt held with Space opens the system menu directly. The Alt modifier has to be on the Space
    // event, and no release is sent.
    RunMenus(script, [] {
        Feed(Kind::KeyDown, 0, 0, VK_MENU, kAlt);
        Feed(Kind::KeyDown, 0, 0, VK_SPACE, kAlt);
    });
    const WindowView *main = Find(system, main_);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->systemMenuHighlighted);
    EXPECT_TRUE(main->systemMenuOpen);
    // Open popups come last in the list, so with a single one open it is the last entry.
    const WindowView &menu = system.windows.back();
    EXPECT_EQ(menu.kind, "menu");
    EXPECT_TRUE(menu.systemMenu);
    ASSERT_EQ(menu.menuItems.size(), 1u);
    EXPECT_EQ(menu.menuItems[0].text, "&Close");
    EXPECT_EQ(menu.menuItems[0].shortcut, "Alt+F4");
    EXPECT_EQ(menu.menuItems[0].id, UINT{SC_CLOSE});
    // It drops from below the system menu box.
    EXPECT_EQ(menu.rect.left, 104);
    // Left and top are the left and bottom edges of the box, which spans 104,54 to 122,72.
    EXPECT_EQ(menu.rect.top, 72);

    const WindowView &popup = edit.windows.back();
    EXPECT_FALSE(popup.systemMenu);
    ASSERT_EQ(popup.menuItems.size(), 2u);
    EXPECT_TRUE(popup.menuItems[1].checked);
    EXPECT_EQ(popup.menuItems[1].shortcut, "Ctrl+Shift+V");
}

TEST_F(MenuSnapshotTest, TheScreenVersionChangesWithEveryChangeOfTheMenus)
{
    struct Case {
        const char *name;
        std::function<void()> change;
    };
    // The order matters, because the changes are real and build on each other: item 299 is
    // appended, renamed and then deleted, and the bar is taken away and put back. The menu mode
    // part below needs that bar.
    const Case cases[] = {
        {"CheckMenuItem", [&] { CheckMenuItem(file_, kOpen, MF_CHECKED); }},
        {"EnableMenuItem", [&] { EnableMenuItem(file_, kOpen, MF_GRAYED); }},
        {"AppendMenu", [&] { AppendMenu(edit_, MF_STRING, 299, "&More"); }},
        {"ModifyMenu", [&] { ModifyMenu(edit_, 299, MF_BYCOMMAND, 299, "&Less"); }},
        {"DeleteMenu", [&] { DeleteMenu(edit_, 299, MF_BYCOMMAND); }},
        {"SetMenu", [&] { SetMenu(main_, 0); }},
        {"SetMenu back", [&] { SetMenu(main_, bar_); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t before = ScreenVersion();
        c.change();
        // Asks only for a different value, not for a larger one.
        EXPECT_NE(ScreenVersion(), before);
    }
    // And with every move in menu mode.
    std::vector<uint64_t> versions;
    auto note = [&] { versions.push_back(ScreenVersion()); };
    MenuScript script;
    // Takes a note on File, on Edit, with the Edit popup open, on its second item and, after
    // Escape, back on the bar. The last Escape leaves menu mode.
    script.Run(note).Tap(VK_RIGHT).Run(note).Tap(VK_DOWN).Run(note).Tap(VK_DOWN).Run(note);
    script.Tap(VK_ESCAPE).Run(note).KeyDown(VK_ESCAPE);
    // Read before RunMenus, as building the script sends nothing. It is the value that entering
    // menu mode has to change.
    uint64_t outside = ScreenVersion();
    RunMenus(script, AltAlone);
    // A sixth value, taken outside, so that the loop below also checks that leaving menu mode
    // changes the version.
    versions.push_back(ScreenVersion());
    EXPECT_NE(versions.front(), outside);
    for (size_t i = 1; i < versions.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(versions[i], versions[i - 1]);
    }
}

TEST_F(MenuSnapshotTest, PostedMessagesAreDispatchedWhileMenuModeWaits)
{
    HWND other = CreateProbe(0, 0, {600, 100, 700, 200});
    SetActiveWindow(main_);
    probeReactions[{0, WM_LBUTTONDOWN}] = [](HWND) { Note("posted click reached"); };
    MenuScript script;
    // PostMessage only queues the click, so the note appears only if menu mode's own waiting loop
    // dispatches it. The check stands before Escape, while menu mode still runs, and wants exactly
    // one delivery.
    script.Run([&] { PostMessage(other, WM_LBUTTONDOWN, 0, 0); })
        .Tap(VK_RIGHT)
        .Run([&] { EXPECT_EQ(Matching("posted click reached").size(), 1u); })
        .Tap(VK_ESCAPE);
    RunMenus(script, AltAlone);
    EXPECT_EQ(MenuState(), "");
}

TEST_F(MenuSnapshotTest, AMenuOpensAndChoosesWhileAnotherTasksDialogWaits)
{
    HWND host = CreateHost("Host", {0, 400, 300, 700}, 1);
    HWND dialog = 0;
    bool dialogWaited = false;
    MenuScript script;
    script
        .Run([&] {
            // The dialog's handle can only be learned from inside the script, as DialogBox does
            // not return until the dialog ends.
            dialog = ActiveModalWindow();
            // Kept apart from the handle: had no dialog been open, the later comparison with
            // ActiveModalWindow() could match 0 with 0 and prove nothing.
            dialogWaited = dialog != 0;
        })
        // Main is another task's window: a press on its menu bar works.
        .ButtonDown([this] { return BarItem("File"); })
        .ButtonUp([this] { return BarItem("File"); })
        .Run([&] {
            EXPECT_EQ(MenuState(), "File/-");
            EXPECT_EQ(ActiveModalWindow(), dialog);
        })
        .Tap(VK_DOWN)
        .Tap(VK_RETURN)
        .Run([&] {
            // Both checks run before the dialog is ended, so the command reached the main window
            // while DialogBox was still waiting.
            EXPECT_EQ(MenuState(), "");
            EXPECT_EQ(Matching("command 101"), Log{"command 101 0"});
        })
        // Back to the dialog, which Enter ends.
        .Add([&] {
            // The events are built when the step runs, since the dialog's place is not known
            // earlier. A click 10 right of and below its corner lies inside it and brings the
            // keyboard back to it before Enter.
            RECT rect;
            GetWindowRect(dialog, &rect);
            InputEvent down;
            down.kind = Kind::ButtonDown;
            down.x = static_cast<int16_t>(rect.left + 10);
            down.y = static_cast<int16_t>(rect.top + 10);
            InputEvent up = down;
            up.kind = Kind::ButtonUp;
            return std::vector<InputEvent>{down, up};
        })
        .Tap(VK_RETURN);
    int16_t result = 0;
    // Starts the dialog in place of a key press; the script does the rest from within its message
    // loop, and the return value shows that Enter pressed OK.
    RunMenus(script, [&] { result = DialogBox(instance_, "INNER", host, TestDialogProc); });
    EXPECT_TRUE(dialogWaited);
    EXPECT_EQ(result, IDOK);
}

TEST_F(MenuSnapshotTest, AGrayedCloseCannotBeChosen)
{
    // As a host grays Close on its first instance.
    EnableMenuItem(GetSystemMenu(main_, FALSE), SC_CLOSE, MF_GRAYED);
    MenuScript script;
    // Close is the menu's one item and is highlighted when it opens. Enter on a grayed item ends
    // menu mode without a choice, so no further key is needed.
    script.Tap(VK_RETURN);
    RunMenus(script, [] {
        Feed(Kind::KeyDown, 0, 0, VK_MENU, kAlt);
        Feed(Kind::KeyDown, 0, 0, VK_SPACE, kAlt);
    });
    EXPECT_TRUE(IsWindow(main_));
    EXPECT_EQ(Matching("syscommand 0xF060"), Log{});
}

TEST_F(MenuSnapshotTest, AProgramsSystemMenuItemComesAsWmSysCommand)
{
    AppendMenu(GetSystemMenu(main_, FALSE), MF_STRING, 0x0100, "&About...");
    MenuScript script;
    // The menu opens on Close, so one Down reaches the added item. As it belongs to the system
    // menu, its id comes in WM_SYSCOMMAND, not WM_COMMAND.
    script.Tap(VK_DOWN).Tap(VK_RETURN);
    RunMenus(script, [] {
        Feed(Kind::KeyDown, 0, 0, VK_MENU, kAlt);
        Feed(Kind::KeyDown, 0, 0, VK_SPACE, kAlt);
    });
    EXPECT_EQ(Matching("syscommand 0x0100"), Log{"syscommand 0x0100"});
    EXPECT_TRUE(IsWindow(main_));
}

TEST_F(MenuSnapshotTest, AWindowWithoutMenusIgnoresAlt)
{
    // No menu bar and no WS_SYSMENU, as the host frames are: Alt, F10 and
    // Alt+letter reach it and start nothing, and need no input.
    RegisterControlClass(
        "keys",
        [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_SYSCOMMAND) {
                Note("syscommand " + std::to_string(wp));
            }
            // Passes WM_SYSCOMMAND on after noting it, so the default handling gets its chance to
            // start menu mode and must decline.
            return DefWindowProc(w, m, wp, lp);
        },
        nullptr);
    HWND keys = CreateWindow("keys", "keys", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 50, 50, 0, 0,
                             0, nullptr);
    // Gives the window the keyboard, so that the keys below go to it and not to the main window
    // with its bar.
    SetFocus(keys);
    journal.clear();
    AltAlone();
    Feed(Kind::KeyDown, 0, 0, VK_F10);
    Feed(Kind::KeyUp, 0, 0, VK_F10);
    Feed(Kind::KeyDown, 0, 0, 'F', kAlt);
    // One SC_KEYMENU for each of Alt alone, F10 and Alt+F. The extra parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(journal, (Log{"syscommand " + std::to_string(SC_KEYMENU),
                            "syscommand " + std::to_string(SC_KEYMENU),
                            "syscommand " + std::to_string(SC_KEYMENU)}));
    EXPECT_EQ(MenuState(), "");
}

TEST_F(MenuSnapshotTest, SystemKeysComeAsSysKeyMessages)
{
    RegisterControlClass(
        "keys",
        [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            // The key messages are noted and end here with 0. Passed to DefWindowProc, the system
            // keys could turn into WM_SYSCOMMAND and start menu mode.
            switch (m) {
            case WM_KEYDOWN:
                Note("keydown " + std::to_string(wp));
                return 0;
            case WM_KEYUP:
                Note("keyup " + std::to_string(wp));
                return 0;
            case WM_SYSKEYDOWN:
                Note("syskeydown " + std::to_string(wp));
                return 0;
            case WM_SYSKEYUP:
                Note("syskeyup " + std::to_string(wp));
                return 0;
            case WM_SYSCHAR:
                Note("syschar " + std::string(1, static_cast<char>(wp)));
                return 0;
            case WM_CHAR:
                Note("char " + std::string(1, static_cast<char>(wp)));
                return 0;
            default:
                return DefWindowProc(w, m, wp, lp);
            }
        },
        nullptr);
    HWND keys = CreateWindow("keys", "", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, 0, 0, 0, nullptr);
    SetFocus(keys);
    struct Case {
        const char *name;
        std::vector<InputEvent> events;
        Log messages;
    };
    // Builds an event without sending it, so that a case can hold its whole sequence as data.
    auto key = [](Kind kind, uint16_t code, Modifiers modifiers = {}) {
        InputEvent event;
        event.kind = kind;
        event.key = code;
        event.modifiers = modifiers;
        return event;
    };
    // A typed character is an event of its own beside the key press, with the case as typed: key
    // 'F' has code 70, while the character is 'f'.
    auto typed = [](char character, Modifiers modifiers = {}) {
        InputEvent event;
        event.kind = Kind::Character;
        event.character = character;
        event.modifiers = modifiers;
        return event;
    };
    // Alt and F10 come as system keys even without the Alt modifier, as the final release of Alt
    // in the Alt+F case shows. Alt+Space has no character event, yet a WM_SYSCHAR is expected from
    // the key press itself; the second blank in "syschar  " is that character.
    const Case cases[] = {
        {"Alt alone",
         {key(Kind::KeyDown, VK_MENU), key(Kind::KeyUp, VK_MENU)},
         {"syskeydown 18", "syskeyup 18"}},
        {"F10",
         {key(Kind::KeyDown, VK_F10), key(Kind::KeyUp, VK_F10)},
         {"syskeydown 121", "syskeyup 121"}},
        {"Alt+F, released before Alt",
         {key(Kind::KeyDown, VK_MENU, kAlt), key(Kind::KeyDown, 'F', kAlt), typed('f', kAlt),
          key(Kind::KeyUp, 'F', kAlt), key(Kind::KeyUp, VK_MENU)},
         {"syskeydown 18", "syskeydown 70", "syschar f", "syskeyup 70", "syskeyup 18"}},
        {"Alt+Space", {key(Kind::KeyDown, VK_SPACE, kAlt)}, {"syskeydown 32", "syschar  "}},
        {"a plain key",
         {key(Kind::KeyDown, 'A'), typed('a'), key(Kind::KeyUp, 'A')},
         {"keydown 65", "char a", "keyup 65"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops what creating and focusing the window noted, before the first case.
        journal.clear();
        for (const InputEvent &event : c.events) {
            DispatchInput(event);
        }
        EXPECT_EQ(journal, c.messages);
    }
}

} // namespace
