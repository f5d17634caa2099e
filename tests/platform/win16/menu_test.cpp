// Menu mode, driven by input as a person gives it: which menu opens and
// which item is highlighted after each key or click, which messages the
// window gets and in which order, and what the snapshot shows meanwhile.
#include "menu_key_table.h"
#include "menu_test_support.h"

using namespace win16;

namespace {

using Log = std::vector<std::string>;
using Kind = InputEvent::Kind;
using Steps = std::function<void(MenuScript &)>;

// Alt as a modifier held during an event; the VK_MENU key is an event of its own, so AltWith sends
// both.
constexpr Modifiers kAlt{.alt = true};

// How menu mode starts: Alt pressed and released alone, F10, Alt with a
// letter or Space.
void AltAlone()
{
    // The key down carries no modifiers, and nothing comes between the two events, which is what
    // makes this Alt pressed alone. Menu mode runs its whole loop inside this feeding, taking its
    // further input from the source that RunMenus has set.
    Feed(Kind::KeyDown, 0, 0, VK_MENU);
    Feed(Kind::KeyUp, 0, 0, VK_MENU);
}

void F10()
{
    Feed(Kind::KeyDown, 0, 0, VK_F10);
    Feed(Kind::KeyUp, 0, 0, VK_F10);
}

std::function<void()> AltWith(uint16_t key)
{
    // The key is captured by value because the function returned is kept in a table and called
    // long after AltWith has ended. Neither key is released here, and no Character event is fed:
    // the letter comes as a key down with Alt held.
    return [key] {
        Feed(Kind::KeyDown, 0, 0, VK_MENU, kAlt);
        Feed(Kind::KeyDown, 0, 0, key, kAlt);
    };
}

// The tests' main window, found by its caption.
HWND FindMain()
{
    // Looks the window up through the snapshot, so that code without access to the fixture's main_
    // can find it.
    for (const WindowView &view : TakeSnapshot().windows) {
        if (view.text == "Main") {
            return view.handle;
        }
    }
    // Reached when no window in the snapshot has that caption, for example once it has been
    // destroyed.
    return 0;
}

// The journal's WM_COMMAND entries.
Log Commands()
{
    Log commands;
    for (const std::string &entry : journal) {
        // The match is at the start of the entry, so "syscommand ..." is left out. The whole entry
        // is kept, with a suffix such as " in menu mode", so that an exact comparison notices it.
        if (entry.starts_with("command ")) {
            commands.push_back(entry);
        }
    }
    return commands;
}

// StateAfter is for steps that leave a menu open, CommandsAfter for steps that end menu mode.
// Swapping them fails the test: the first would have its closing steps left over, the second would
// run out of input.
class MenuModeTest : public MenuTest {
protected:
    // The state after steps, taken inside menu mode, which Alt then leaves.
    std::string StateAfter(const std::function<void()> &start, const Steps &steps)
    {
        // Stays as the result if menu mode ends, or never begins, before the check below is
        // reached.
        std::string state = "menu mode never started";
        MenuScript script;
        steps(script);
        // The check yields no event, so it runs when menu mode asks for input after the steps, and
        // the same request then gets the Alt key down. The state is thus read after the last step
        // has been handled and before Alt closes the menus.
        script.Run([&] { state = MenuState(); }).KeyDown(VK_MENU);
        RunMenus(script, start);
        EXPECT_EQ(MenuState(), "") << "menu mode did not end";
        return state;
    }

    // The journal's commands after steps, which must end menu mode.
    Log CommandsAfter(const std::function<void()> &start, const Steps &steps)
    {
        MenuScript script;
        steps(script);
        // No closing key is added. If the steps leave a menu open, the script reports a failure
        // and answers Quit, so the test fails instead of hanging.
        RunMenus(script, start);
        EXPECT_EQ(MenuState(), "");
        return Commands();
    }
};

// The rows share one window and its menus, so each must start outside menu mode; StateAfter checks
// that it ended there.
TEST_F(MenuModeTest, KeysMoveTheHighlightAndOpenThePopups)
{
    struct Case {
        const char *name;
        std::function<void()> start;
        Steps steps;
        const char *state;
    };
    auto keys = [](std::vector<uint16_t> list) {
        // The list is copied into the steps, since the vector passed in is gone when they run. An
        // empty list adds no steps, and the state is then the one right after the start.
        return [list](MenuScript &script) {
            for (uint16_t key : list) {
                script.Tap(key);
            }
        };
    };
    // The bar goes round as System, File, Edit, Help. In the File popup the stops are Open, Gray,
    // Recent and Exit. Five Downs from the bar therefore give Open (which opens the popup), Gray,
    // Recent, Exit and Open again; Down and three Ups give Open, Exit, Recent, Gray.
    const Case cases[] = {
        {"Alt highlights the bar's first item", AltAlone, keys({}), "File"},
        {"F10 too", F10, keys({}), "File"},
        {"Right moves along the bar", AltAlone, keys({VK_RIGHT}), "Edit"},
        {"onto a command of the bar", AltAlone, keys({VK_RIGHT, VK_RIGHT}), "Help"},
        {"and wraps onto the system menu box", AltAlone, keys({VK_RIGHT, VK_RIGHT, VK_RIGHT}),
         "System"},
        {"Left from the first goes to the system menu box", AltAlone, keys({VK_LEFT}), "System"},
        {"and on to the last", AltAlone, keys({VK_LEFT, VK_LEFT}), "Help"},
        {"Down opens the popup on its first item", AltAlone, keys({VK_DOWN}), "File/Open"},
        {"Up too", AltAlone, keys({VK_UP}), "File/Open"},
        {"Enter too", AltAlone, keys({VK_RETURN}), "File/Open"},
        {"Down highlights a grayed item", AltAlone, keys({VK_DOWN, VK_DOWN}), "File/Gray"},
        {"and skips the separator", AltAlone, keys({VK_DOWN, VK_DOWN, VK_DOWN}), "File/Recent"},
        {"and wraps", AltAlone, keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}), "File/Open"},
        {"Up wraps to the last", AltAlone, keys({VK_DOWN, VK_UP}), "File/Exit"},
        {"Up skips the separator", AltAlone, keys({VK_DOWN, VK_UP, VK_UP, VK_UP}), "File/Gray"},
        {"Right in a popup opens the next popup", AltAlone, keys({VK_DOWN, VK_RIGHT}), "Edit/Copy"},
        {"Left opens the system menu", AltAlone, keys({VK_DOWN, VK_LEFT}), "System/Close"},
        {"and a command of the bar opens nothing", AltAlone, keys({VK_DOWN, VK_LEFT, VK_LEFT}),
         "Help"},
        {"Right on a submenu's item opens it", AltAlone,
         keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}), "File/Recent/One"},
        {"Left closes the submenu", AltAlone, keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT}),
         "File/Recent"},
        {"Escape closes the submenu", AltAlone,
         keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE}), "File/Recent"},
        {"Enter on a submenu's item opens it", AltAlone,
         keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}), "File/Recent/One"},
        {"Escape closes the popup back to the bar", AltAlone, keys({VK_DOWN, VK_ESCAPE}), "File"},
        {"a letter opens its bar item", AltAlone, keys({'E'}), "Edit/Copy"},
        {"a letter opens a submenu", AltAlone, keys({'F', 'R'}), "File/Recent/One"},
        {"an unknown letter on the bar leaves it as it was", AltAlone, keys({'Q'}), "File"},
        {"an unknown letter in a popup too", AltAlone, keys({VK_DOWN, 'Q'}), "File/Open"},
        {"Alt+letter inside menu mode is the letter", AltAlone,
         [](MenuScript &script) { script.Tap('E', kAlt); }, "Edit/Copy"},
        {"Alt+Space inside menu mode opens the system menu", AltAlone,
         [](MenuScript &script) { script.Tap(VK_SPACE, kAlt); }, "System/Close"},
        {"Alt+letter opens that bar item's popup", AltWith('E'), keys({}), "Edit/Copy"},
        {"Alt+Space opens the system menu", AltWith(VK_SPACE), keys({}), "System/Close"},
        {"Down from the system menu's Close wraps to it", AltWith(VK_SPACE), keys({VK_DOWN}),
         "System/Close"},
        {"Escape closes the system menu back to its box", AltWith(VK_SPACE), keys({VK_ESCAPE}),
         "System"},
        {"Right from the system menu opens the first popup", AltWith(VK_SPACE), keys({VK_RIGHT}),
         "File/Open"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StateAfter(c.start, c.steps), c.state);
    }
}

TEST_F(MenuModeTest, KeysThatChooseOrLeave)
{
    struct Case {
        const char *name;
        std::function<void()> start;
        Steps steps;
        Log commands;
    };
    auto keys = [](std::vector<uint16_t> list) {
        return [list](MenuScript &script) {
            for (uint16_t key : list) {
                script.Tap(key);
            }
        };
    };
    // An expected entry is the item's id and lParam, which is 0 for a menu's command. For the
    // submenu row, three Downs reach Recent, Right opens it on One, Down goes to Two and Enter
    // sends 112. An empty list means that menu mode ended without a command. The row for Alt with
    // an unknown letter has no steps at all, so a single request for input would fail it.
    const Case cases[] = {
        {"Enter chooses the highlighted item",
         AltAlone,
         keys({VK_DOWN, VK_RETURN}),
         {"command 101 0"}},
        {"a letter chooses its item", AltAlone, keys({'F', 'X'}), {"command 103 0"}},
        {"in a submenu too", AltAlone, keys({'F', 'R', 'T'}), {"command 112 0"}},
        {"Enter on a submenu's item",
         AltAlone,
         keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}),
         {"command 112 0"}},
        {"Enter on the bar's command",
         AltAlone,
         keys({VK_LEFT, VK_LEFT, VK_RETURN}),
         {"command 301 0"}},
        {"the bar command's letter", AltAlone, keys({'H'}), {"command 301 0"}},
        {"Enter on a grayed item leaves without a command",
         AltAlone,
         keys({VK_DOWN, VK_DOWN, VK_RETURN}),
         {}},
        {"a grayed item's letter too", AltAlone, keys({'F', 'G'}), {}},
        {"Escape on the bar leaves", AltAlone, keys({VK_ESCAPE}), {}},
        {"Escape twice from a popup", AltAlone, keys({VK_DOWN, VK_ESCAPE, VK_ESCAPE}), {}},
        {"Alt again leaves", AltAlone, keys({VK_DOWN, VK_MENU}), {}},
        {"F10 again leaves", F10, keys({VK_F10}), {}},
        {"Alt+letter chooses from the popup it opens",
         AltWith('F'),
         keys({'O'}),
         {"command 101 0"}},
        {"Alt with an unknown letter leaves at once", AltWith('Q'), keys({}), {}},
        {"Quit leaves", AltAlone, [](MenuScript &script) { script.Tap(VK_DOWN).Quit(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Commands reads the whole journal, so the commands of earlier rows would otherwise be
        // counted in this one.
        journal.clear();
        EXPECT_EQ(CommandsAfter(c.start, c.steps), c.commands);
    }
}

TEST_F(MenuModeTest, AnUnknownMnemonicBeepsAndGoesToTheWindowFirst)
{
    struct Case {
        const char *name;
        std::function<void()> start;
        Steps steps;
        const char *menuchar;
    };
    // The number is the menu's flags: 0 for the bar, MF_POPUP (0x0010) for a popup, and MF_SYSMENU
    // (0x2000) added to it for the system menu. The last word is the menu that was searched. The
    // key is 'Q', but the window gets the character typed without Shift, 'q'.
    const Case cases[] = {
        {"on the bar", AltAlone, [](MenuScript &s) { s.Tap('Q'); }, "menuchar q 0x0000 bar"},
        {"in a popup", AltAlone, [](MenuScript &s) { s.Tap(VK_DOWN).Tap('Q'); },
         "menuchar q 0x0010 file"},
        {"in the system menu", AltWith(VK_SPACE), [](MenuScript &s) { s.Tap('Q'); },
         "menuchar q 0x2010 system"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // Only the difference is compared, so beeps from earlier rows do not matter.
        int beeps = BeepCount();
        // The state itself is not needed. StateAfter is used because the menus stay open after the
        // beep, and its Alt closes them.
        StateAfter(c.start, c.steps);
        EXPECT_EQ(Matching("menuchar"), Log{c.menuchar});
        EXPECT_EQ(BeepCount(), beeps + 1);
    }
}

TEST_F(MenuModeTest, TheWindowsAnswerToAnUnknownMnemonicIsFollowed)
{
    struct Case {
        const char *name;
        LRESULT answer;
        Log commands;
    };
    // The high word of the answer says what to do, the low word gives a place counted from 0,
    // separators included. In File that is Open 0, Gray 1, separator 2, Recent 3, Exit 4, so
    // MAKELONG(4, 2) chooses Exit, id 103.
    const Case cases[] = {
        {"2 chooses the item at the low word's place", MAKELONG(4, 2), {"command 103 0"}},
        {"1 closes the menus", MAKELONG(0, 1), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        menuCharAnswer = c.answer;
        int beeps = BeepCount();
        // Down comes first so that the File popup is the menu searched and the place in the answer
        // counts within it. Both answers end menu mode, so no closing key is needed.
        EXPECT_EQ(CommandsAfter(AltAlone, [](MenuScript &s) { s.Tap(VK_DOWN).Tap('Q'); }),
                  c.commands);
        // An answer other than 0 takes the place of the beep.
        EXPECT_EQ(BeepCount(), beeps);
    }
}

TEST_F(MenuModeTest, TheWindowHearsMenuModeInThePlatformsOrderAndPacking)
{
    // MenuName asks for this same handle to write "system" in the journal; without one the system
    // menu's row could not match.
    HMENU system = GetSystemMenu(main_, FALSE);
    ASSERT_NE(system, 0);
    struct Case {
        const char *name;
        std::function<void()> start;
        Steps steps;
        Log messages;
    };
    // The menuselect flags add up from MF_HILITE 0x80, MF_POPUP 0x10, MF_CHECKED 0x08, MF_GRAYED
    // 0x01 and MF_SYSMENU 0x2000, so 0x0090 is a highlighted item with a popup. 0xFFFF with menu 0
    // says that the menus closed. The number after syscommand 0xF100 is the character that started
    // menu mode: 0 for none, 101 for 'e', 32 for Space. 61536 is SC_CLOSE, 0xF060, as an item id.
    const Case cases[] = {
        {"Alt, Down, Enter",
         AltAlone,
         [](MenuScript &s) { s.Tap(VK_DOWN).Tap(VK_RETURN); },
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0",
          "command 101 0"}},
        {"a grayed item's highlight carries MF_GRAYED",
         AltAlone,
         [](MenuScript &s) { s.Tap(VK_DOWN).Tap(VK_DOWN).Tap(VK_ESCAPE).Tap(VK_ESCAPE); },
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 102 0x0081 file",
          "menuselect 0 0xFFFF 0"}},
        {"a checked item's carries MF_CHECKED; Right to the next popup",
         AltAlone,
         [](MenuScript &s) {
             // The first Escape closes the popup and the second leaves the bar. Going back to the
             // bar adds no menuselect entry; only the end of menu mode does.
             s.Tap(VK_RIGHT).Tap(VK_DOWN).Tap(VK_DOWN).Tap(VK_ESCAPE).Tap(VK_ESCAPE);
         },
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "menuselect edit 0x0090 bar", "initmenupopup edit 1 0", "menuselect 201 0x0080 edit",
          "menuselect 202 0x0088 edit", "menuselect 0 0xFFFF 0"}},
        {"a submenu",
         AltAlone,
         [](MenuScript &s) { s.Tap('F').Tap('R').Tap('O'); },
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect recent 0x0090 file",
          "initmenupopup recent 3 0", "menuselect 111 0x0080 recent", "menuselect 0 0xFFFF 0",
          "command 111 0"}},
        {"Alt+letter",
         AltWith('E'),
         [](MenuScript &s) { s.Tap(VK_ESCAPE).Tap(VK_ESCAPE); },
         {"syscommand 0xF100 101", "initmenu bar", "menuselect edit 0x0090 bar",
          "initmenupopup edit 1 0", "menuselect 201 0x0080 edit", "menuselect 0 0xFFFF 0"}},
        {"Alt+Space and Close",
         AltWith(VK_SPACE),
         [](MenuScript &s) { s.Tap(VK_RETURN); },
         {"syscommand 0xF100 32", "initmenu system", "menuselect system 0x2090 system",
          "initmenupopup system 0 1", "menuselect 61536 0x2080 system", "menuselect 0 0xFFFF 0",
          "syscommand 0xF060", "close"}},
    };
    // The Close row has to stay last, because it destroys the window that the other rows use.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        MenuScript script;
        c.steps(script);
        RunMenus(script, c.start);
        // The whole journal is compared, so a message too many or out of order fails as well as
        // one that is missing.
        EXPECT_EQ(journal, c.messages);
    }
    EXPECT_FALSE(IsWindow(main_)) << "Close closed the window";
}

TEST_F(MenuModeTest, TheCommandComesAfterTheMenusHaveClosed)
{
    MenuScript script;
    script.Tap(VK_DOWN).Tap(VK_RETURN);
    RunMenus(script, AltAlone);
    // The journal notes " in menu mode" for a command that came while a
    // menu was still shown.
    EXPECT_EQ(Commands(), Log{"command 101 0"});
}

TEST_F(MenuModeTest, WhileMenuModeWaitsTheWindowHearsWmEnterIdle)
{
    int idles = 0;
    menuHook = [&](HWND, UINT message, WPARAM wParam, LPARAM) {
        // MSGF_MENU tells a menu's waiting from a dialog box's, which sends the same message.
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
            ++idles;
        }
    };
    MenuScript script;
    // The first check runs at the first request for input and finds one message already sent: the
    // window hears of the wait before input is asked for. A Tap is several events and may bring
    // several waits, so the second check sets only a lower bound.
    script.Run([&] { EXPECT_EQ(idles, 1); }).Tap(VK_DOWN).Run([&] { EXPECT_GE(idles, 2); });
    script.Tap(VK_ESCAPE).Tap(VK_ESCAPE);
    RunMenus(script, AltAlone);
}

TEST_F(MenuModeTest, APopupChangedAsItOpensIsShownChanged)
{
    // As a host rebuilds its Window menu's list of instances each time it
    // opens: the old entries out, the current ones in, one grayed.
    int opened = 0;
    // The hook runs before MainProc handles the message, while the popup is opening, so its
    // changes must show in the popup's first snapshot.
    menuHook = [&](HWND, UINT message, WPARAM wParam, LPARAM) {
        if (message != WM_INITMENUPOPUP || wParam != edit_) {
            return;
        }
        ++opened;
        // Deleting place 0 moves the rest up, so repeating it empties the menu.
        while (GetMenuItemCount(edit_) > 0) {
            DeleteMenu(edit_, 0, MF_BYPOSITION);
        }
        for (int i = 1; i <= opened; ++i) {
            std::string text = "&" + std::to_string(i) + " Book" + std::to_string(i);
            // The ids are 401, 402 and so on, and only the first entry is grayed. The list grows
            // by one with each opening, which shows whether the popup was built anew.
            AppendMenu(edit_, MF_STRING | (i == 1 ? MF_GRAYED : 0), static_cast<UINT>(400 + i),
                       text.c_str());
        }
        // Inserted at place 0 after the entries were appended, so it comes first and is
        // highlighted when the popup opens.
        InsertMenu(edit_, 0, MF_BYPOSITION | MF_STRING, 399, "&New Window");
    };
    std::vector<std::string> shown;
    auto note = [&] {
        // Lists the popups' items as shown, beside the short state, so both the content and the
        // highlight are checked.
        Snapshot snapshot = TakeSnapshot();
        std::string items;
        for (const WindowView &view : snapshot.windows) {
            for (const MenuItemView &item : view.menuItems) {
                items += item.text + (item.grayed ? "(gray)" : "") + ";";
            }
        }
        shown.push_back(MenuState() + " " + items);
    };
    MenuScript script;
    // E opens Edit with New Window and a grayed 1 Book1. Escape and Down open it again, now with 2
    // Book2 as well, and the second Down moves to the grayed 1 Book1. The letter 2 then chooses id
    // 402, an item that did not exist at the first opening.
    script.Tap('E').Run(note).Tap(VK_ESCAPE).Tap(VK_DOWN).Tap(VK_DOWN).Run(note).Tap('2');
    RunMenus(script, AltAlone);
    EXPECT_EQ(shown, (Log{"Edit/New Window &New Window;&1 Book1(gray);",
                          "Edit/1 Book1 &New Window;&1 Book1(gray);&2 Book2;"}));
    EXPECT_EQ(Commands(), Log{"command 402 0"});
}

TEST_F(MenuModeTest, AProgramThatTakesItsMenusAwayAsOneOpensEndsNothingBadly)
{
    struct Case {
        const char *name;
        std::function<void(MenuTest &)> react; // to WM_INITMENUPOPUP
        bool windowLives;
        const char *state; // after Down, while menu mode goes on; "" when it ended
    };
    // With File deleted, Edit has moved to place 0 and is highlighted; its state has no "/"
    // because no popup is open.
    const Case cases[] = {
        {"the popup deleted from the bar",
         [](MenuTest &) { DeleteMenu(GetMenu(FindMain()), 0, MF_BYPOSITION); }, true, "Edit"},
        {"the menu bar taken away", [](MenuTest &) { SetMenu(FindMain(), 0); }, true, ""},
        {"the window destroyed", [](MenuTest &) { DestroyWindow(FindMain()); }, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each reaction destroys part of what SetUp made, so every row gets a new desktop, window
        // and menus. SetUp also clears menuHook, so the hook must be set after it.
        TearDown();
        SetUp();
        bool reacted = false;
        menuHook = [&](HWND, UINT message, WPARAM, LPARAM) {
            // Reacts once only; a popup opened later in the same row must not lose its menus too.
            if (message == WM_INITMENUPOPUP && !reacted) {
                reacted = true;
                c.react(*this);
            }
        };
        std::string state = "not reached";
        MenuScript script;
        script.Tap(VK_DOWN);
        // Compared as a string, since comparing two const char pointers would compare addresses.
        bool goesOn = std::string(c.state) != "";
        if (goesOn) {
            // Added only when menu mode goes on. Otherwise these steps would never be reached, and
            // RunMenus would report them as left over.
            script.Run([&] { state = MenuState(); }).KeyDown(VK_MENU);
        }
        RunMenus(script, AltAlone);
        EXPECT_EQ(IsWindow(main_) != FALSE, c.windowLives);
        if (goesOn) {
            EXPECT_EQ(state, c.state);
        }
        EXPECT_EQ(MenuState(), "");
    }
}

TEST_F(MenuModeTest, AScriptThatRunsDryInMenuModeNamesTheWindowWhoseMenuWaits)
{
    // This source ends the process when it runs dry, unlike MenuScript, which reports a failure
    // and answers Quit.
    ScriptedInput script;
    script.Key(VK_DOWN);
    // The statement runs in a child process, so this process's menus and input source stay as they
    // were. The text is matched against what the child writes to its error output.
    EXPECT_DEATH(RunScripted(script, AltAlone),
                 "scripted input ran dry while the menu of \"Main\" waits for input");
}

TEST_F(MenuModeTest, KeysInMenuModeAreHeardAsUnderWine)
{
    // The same table runs over Wine's menus in tests/win32.
    for (const MenuKeyCase &c : MenuKeyCases()) {
        SCOPED_TRACE(c.name);
        journal.clear();
        MenuScript script;
        // No closing key is added, so the keys of each case must end menu mode themselves.
        for (unsigned short key : c.keys) {
            script.Tap(key);
        }
        RunMenus(script, AltAlone);
        // The vectors may differ in type, so the expected entries are copied into a Log to be
        // compared in full and in order.
        EXPECT_EQ(journal, Log(c.heard.begin(), c.heard.end()));
        EXPECT_EQ(MenuState(), "");
    }
}

} // namespace
