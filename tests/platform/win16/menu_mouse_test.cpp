// Menu mode with the mouse: a press on the menu bar or the system menu
// box opens a popup, moves switch popups and highlight items, a release
// or click chooses, and a press outside every menu leaves menu mode and
// then reaches the window under it.
#include "menu_test_support.h"

using namespace win16;

namespace {

using Log = std::vector<std::string>;
using Kind = InputEvent::Kind;

// Drives menu mode with scripted mouse events and checks either which menus are open at a given
// moment or what the window was told in the end. A test builds a MenuScript from steps whose
// points are functions, then hands it to RunMenus with a PressOn that starts menu mode.
// MenuState() gives the open path while a script runs and is empty once menu mode is over. The
// messages collect in the shared journal, which must be cleared between cases; Commands() picks
// out of it, in order, the choices and the presses that reached the main window, and drops the
// menu notifications.
Log Commands()
{
    Log commands;
    for (const std::string &entry : journal) {
        // 0xF060 is SC_CLOSE. Other system commands, such as the 0xF100 that starts menu mode from
        // the keyboard, stay out, or they would show up beside the choices.
        if (entry.starts_with("command ") || entry.starts_with("syscommand 0xF060") ||
            entry.starts_with("syscommand 0x0100") || entry.starts_with("lbuttondown")) {
            commands.push_back(entry);
        }
    }
    return commands;
}

class MenuMouseTest : public MenuTest {
protected:
    // Returns a function rather than a point because the script is written before menu mode
    // starts; the place is looked up when the step runs. It captures the fixture, so it must not
    // outlive the test.
    std::function<POINT()> Bar(const std::string &label)
    {
        return [this, label] { return BarItem(label); };
    }
    // The delay matters more here than on the bar: when the script is built, the popup that holds
    // the item is not open yet.
    static std::function<POINT()> Item(const std::string &label)
    {
        return [label] { return PopupItem(label); };
    }
    static std::function<POINT()> At(int16_t x, int16_t y)
    {
        return [x, y] { return POINT{x, y}; };
    }
    // A press on the bar item (or "System"), from outside menu mode.
    std::function<void()> PressOn(const std::string &label)
    {
        // Moves the pointer to the spot before pressing, as a real mouse would, with the same
        // point for both events.
        return [this, label] {
            POINT at = BarItem(label);
            Feed(Kind::PointerMove, at.x, at.y);
            Feed(Kind::ButtonDown, at.x, at.y);
        };
    }
};

TEST_F(MenuMouseTest, PressesAndMovesOpenPopupsAndHighlightItems)
{
    struct Case {
        const char *name;
        const char *pressed; // the bar item pressed to start
        std::function<void(MenuScript &)> steps;
        // The open path, then the highlighted item, or "-" when the innermost popup has none:
        // "File/Recent/Two" is Two highlighted in the submenu of Recent. "Help" stands alone
        // because the bar's command has no popup.
        const char *state;
    };
    const Case cases[] = {
        {"a press opens the popup with nothing highlighted", "File", [](MenuScript &) {}, "File/-"},
        {"and the release leaves it open", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")); }, "File/-"},
        {"moving along the bar with the button held switches popups", "File",
         [this](MenuScript &s) { s.MoveTo(Bar("Edit")); }, "Edit/-"},
        {"and with a popup open after the release", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).MoveTo(Bar("Edit")); }, "Edit/-"},
        {"onto the system menu box", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).MoveTo(Bar("System")); }, "System/-"},
        {"onto the bar's command", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).MoveTo(Bar("Help")); }, "Help"},
        {"moving over an item highlights it", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).MoveTo(Item("Open")); }, "File/Open"},
        {"a grayed one too", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).MoveTo(Item("Gray")); }, "File/Gray"},
        {"a separator highlights nothing", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).MoveTo(Item("Open")).MoveTo(Item("-")); },
         "File/-"},
        {"a submenu's item opens it", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).MoveTo(Item("Recent")); },
         "File/Recent/-"},
        {"into the submenu", "File",
         [this](MenuScript &s) {
             s.ButtonUp(Bar("File")).MoveTo(Item("Recent")).MoveTo(Item("Two"));
         },
         "File/Recent/Two"},
        {"back out closes the submenu", "File",
         [this](MenuScript &s) {
             s.ButtonUp(Bar("File")).MoveTo(Item("Recent")).MoveTo(Item("Exit"));
         },
         "File/Exit"},
        {"a click on a grayed item keeps the menu open", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).Click(Item("Gray")); }, "File/Gray"},
        {"a press on the system menu box opens the system menu", "System",
         [this](MenuScript &s) { s.ButtonUp(Bar("System")); }, "System/-"},
        {"keys work on a popup the mouse opened", "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).Tap(VK_DOWN); }, "File/Open"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stays in place if the script's Run step is not reached, so the failure tells why instead
        // of showing an empty state.
        std::string state = "menu mode never started";
        MenuScript script;
        c.steps(script);
        // The state has to be read inside the script, while the menus are still open. Alt then
        // leaves menu mode, whatever the steps before it opened, so that the next case starts from
        // outside.
        script.Run([&] { state = MenuState(); }).KeyDown(VK_MENU);
        RunMenus(script, PressOn(c.pressed));
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(MenuState(), "");
    }
}

TEST_F(MenuMouseTest, ReleasesAndClicksChooseOrLeave)
{
    struct Case {
        const char *name;
        const char *pressed;
        std::function<void(MenuScript &)> steps;
        // Compared as a whole, so an empty list demands that nothing was chosen and no press got
        // through. The press at 300,300 is heard as 196,208 because the main window's client area
        // begins at 104,92 on the screen.
        Log heard;
    };
    const Case cases[] = {
        {"a release on an item chooses it",
         "File",
         [this](MenuScript &s) { s.MoveTo(Item("Open")).ButtonUp(Item("Open")); },
         {"command 101 0"}},
        {"a click after the popup opened",
         "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).Click(Item("Exit")); },
         {"command 103 0"}},
        {"in a submenu",
         "File",
         [this](MenuScript &s) {
             s.ButtonUp(Bar("File")).MoveTo(Item("Recent")).Click(Item("One"));
         },
         {"command 111 0"}},
        {"a release on the bar's command chooses it",
         "Help",
         [this](MenuScript &s) { s.ButtonUp(Bar("Help")); },
         {"command 301 0"}},
        {"a second press on the open item's title leaves",
         "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).ButtonDown(Bar("File")); },
         {}},
        {"a press outside leaves, and reaches the window under it",
         "File",
         [this](MenuScript &s) { s.ButtonUp(Bar("File")).ButtonDown(At(300, 300)); },
         {"lbuttondown 196,208"}},
        // Last, as it closes the window.
        {"the system menu's Close",
         "System",
         [this](MenuScript &s) { s.ButtonUp(Bar("System")).Click(Item("Close")); },
         {"syscommand 0xF060"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window and one journal; without this a case would also see the
        // commands of those before it.
        journal.clear();
        MenuScript script;
        c.steps(script);
        RunMenus(script, PressOn(c.pressed));
        EXPECT_EQ(MenuState(), "");
        EXPECT_EQ(Commands(), c.heard);
    }
    EXPECT_FALSE(IsWindow(main_));
}

TEST_F(MenuMouseTest, APressOnAnotherWindowLeavesMenuModeAndReachesIt)
{
    CreateHost("Other", {600, 100, 900, 400}, 2);
    // Makes the main window the active one again after the second was created, so that the press
    // on Other comes from outside it. The journal is cleared next to drop what the setup caused.
    SetActiveWindow(main_);
    journal.clear();
    MenuScript script;
    script.ButtonUp(Bar("File")).Click(At(700, 200));
    RunMenus(script, PressOn("File"));
    EXPECT_EQ(MenuState(), "");
    // Commands() would miss this entry, since it starts with the window's name. One entry in all
    // shows that the press which ended menu mode was delivered once, and to Other. Its window
    // starts at 600,100, and the frame and caption take 4 and 22, so 700,200 becomes 96,78.
    EXPECT_EQ(Matching("lbuttondown"), Log{"Other lbuttondown 96,78"});
}

} // namespace
