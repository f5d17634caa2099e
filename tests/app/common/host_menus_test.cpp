// The host main window's menus as both programs build them (host_menus.h),
// read back through the platform's own calls: on our stand-ins here, and
// under Wine on the real platform, from the same source. Each popup's items
// and states for the host's registrations, add-ins and instances; what each
// item's id does; the system menu's Close greyed where the window stays.
#include "host_menus.h"

#include "platform/sheet/sheet_test_support.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <win16/control_class.h>
#include <win16/desktop.h>
#endif

#include <string>
#include <vector>

namespace sheethost {
namespace {

// An item written short: its text, "-" for a separator, then its id (or
// "popup" for one that opens a popup) and " grayed", " checked" as its
// state has them.
std::string Written(HMENU menu, int position)
{
    // The item is named by its position, because separators share the id 0 and an item that opens
    // a popup has no id of its own.
    const UINT state = GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION);
    // Separators are settled first: they carry no text, and the id and marks below would only add
    // noise to the expected strings.
    if ((state & MF_SEPARATOR) != 0) {
        return "-";
    }
    char text[128] = "";
    GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    // The submenu is asked for before the id, since GetMenuItemID gives -1 for an item that opens
    // a popup. Comparing with HMENU{} works whether the platform's handle is a pointer or a
    // number.
    std::string written =
        std::string(text) + " " +
        (GetSubMenu(menu, position) != HMENU{} ? std::string("popup")
                                               : std::to_string(GetMenuItemID(menu, position)));
    if ((state & MF_GRAYED) != 0) {
        written += " grayed";
    }
    if ((state & MF_CHECKED) != 0) {
        written += " checked";
    }
    return written;
}

std::vector<std::string> ItemsOf(HMENU menu)
{
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        items.push_back(Written(menu, i));
    }
    return items;
}

// An empty list gives "", which is how the command tests below state that no hook was called.
std::string Joined(const std::vector<std::string> &items)
{
    std::string joined;
    for (const std::string &item : items) {
        joined += (joined.empty() ? "" : " | ") + item;
    }
    return joined;
}

// What one test case gives the host and the hooks. The cases fill it by position, so the order of
// the fields matters; canOpen may be left out and is then true.
struct Programs {
    std::vector<std::string> commands;
    std::vector<sheet::Host::AddIn> addIns;
    std::vector<std::string> titles;
    bool canOpen = true;
};

// Registers each command as an add-in does, through the host's call.
void Fill(sheet::Host &host, const Programs &programs)
{
    for (const std::string &command : programs.commands) {
        // Holds the strings that the operands point to, so it has to outlive the call to the host.
        sheet_test::Values values;
        std::vector<sheet::ValueRecord *> operands;
        for (const std::string &text :
             {std::string("C:\\TAVIXL.XLL"), command, std::string("A"), command, std::string(""),
              std::string("2"), std::string(""), std::string("")}) {
            operands.push_back(values.Str(text));
        }
        sheet::ValueRecord result = sheet_test::Fresh();
        // A failed ASSERT returns from Fill alone: the add-ins are then not set, and the calling
        // test still runs on.
        ASSERT_EQ(host.Call(sheet::kFnRegister, &result, static_cast<int16_t>(operands.size()),
                            operands.data()),
                  sheet::kRetSuccess)
            << command;
    }
    // Set after the registrations, so the list is exactly the case's own, whatever the calls above
    // left in it.
    host.AddIns() = programs.addIns;
}

// Builds hooks that answer from a copy of the programs and note each action as a line in heard.
// Only the pointer to heard is kept, so the vector must live as long as the hooks; the tests
// declare it before the menus for that reason.
HostMenuHooks HooksFor(const Programs &programs, std::vector<std::string> *heard)
{
    HostMenuHooks hooks;
    hooks.canOpenSecondInstance = [programs] { return programs.canOpen; };
    hooks.openSecondInstance = [heard] { heard->push_back("open"); };
    hooks.instanceTitles = [programs] { return programs.titles; };
    hooks.activateInstance = [heard](int number) {
        heard->push_back("activate " + std::to_string(number));
    };
    hooks.runCommand = [heard](const std::string &text) { heard->push_back("run " + text); };
    return hooks;
}

// The number is the instance the menus belong to, whose title is expected to be checked in the
// window popup. The place serves twice: as the popup's position in the bar and as the argument
// that tells HostMenus::Fill what to put in it.
struct FillCase {
    const char *name;
    Programs programs;
    int number;
    int place;
    std::string items;
};

TEST(HostMenus, FillEachPopupFromTheHostAndItsInstances)
{
    // Macro and add-in ids count from 0, so the second command is 1000 + 1 = 1001; instance ids
    // add the instance's number, which starts at 1, so the second instance is 3100 + 2 = 3102. An
    // empty list still gives one greyed item, with id 0.
    const std::vector<FillCase> cases = {
        {"no commands",
         {{}, {{"C:\\TAVIXL.XLL", ""}}, {"Sheet host - Book1"}},
         1,
         kMacroMenu,
         "(no commands) 0 grayed"},
        {"two commands",
         {{"KORVIVistelXLL", "CUSTOMBOX"}, {}, {"Sheet host - Book1"}},
         1,
         kMacroMenu,
         "KORVIVistelXLL 1000 | CUSTOMBOX 1001"},
        {"an add-in named, another by its path",
         {{}, {{"C:\\TAVIXL.XLL", "Zoom"}, {"C:\\OTHER.XLL", ""}}, {"Sheet host - Book1"}},
         1,
         kAddInsMenu,
         "Zoom 2000 | C:\\OTHER.XLL 2001"},
        {"no add-ins", {{}, {}, {"Sheet host - Book1"}}, 1, kAddInsMenu, "(no add-ins) 0 grayed"},
        {"one instance, which can open another",
         {{}, {}, {"Sheet host - Book1"}, true},
         1,
         kWindowMenu,
         "&New Instance 3000 | - | &1 Sheet host - Book1 3101 checked"},
        {"the second instance of two, no further one",
         {{}, {}, {"Sheet host - Book1", "Sheet host (2) - Book1"}, false},
         2,
         kWindowMenu,
         "&New Instance 3000 grayed | - | &1 Sheet host - Book1 3101 | "
         "&2 Sheet host (2) - Book1 3102 checked"},
    };
    for (const FillCase &c : cases) {
        sheet::Host host;
        Fill(host, c.programs);
        std::vector<std::string> heard;
        HostMenus menus(host, c.number, HooksFor(c.programs, &heard), false);
        HMENU bar = HostMenus::MakeMenuBar();
        ASSERT_EQ(Joined(ItemsOf(bar)), "&Macro popup | &Add-ins popup | &Window popup") << c.name;
        HMENU popup = GetSubMenu(bar, c.place);
        // Filled twice, as each opening fills it again: the second leaves
        // what the first did.
        menus.Fill(popup, c.place);
        menus.Fill(popup, c.place);
        EXPECT_EQ(Joined(ItemsOf(popup)), c.items) << c.name;
        // The bar was never attached to a window, so it must be destroyed here; its popups go with
        // it.
        DestroyMenu(bar);
    }
}

struct CommandCase {
    UINT id;
    std::string heard; // "" for an id the menus take and do nothing with
    bool handled;
};

TEST(HostMenus, EachIdDoesWhatItsItemSays)
{
    Programs programs{{"KORVIVistelXLL", "CUSTOMBOX"},
                      {{"C:\\TAVIXL.XLL", "Zoom"}},
                      {"Sheet host - Book1", "Sheet host (2) - Book1"},
                      true};
    // Each range is tried one past its end: two commands make the third macro id unhandled, and
    // two instances do the same for number 3. The bare instance base would be instance 0, which
    // does not exist. An add-in's id is taken without calling a hook.
    const std::vector<CommandCase> cases = {
        {kMacroCommandBase, "run KORVIVistelXLL", true},
        {kMacroCommandBase + 1, "run CUSTOMBOX", true},
        {kMacroCommandBase + 2, "", false},
        {kAddInCommandBase, "", true},
        {kAddInCommandBase + 1, "", false},
        {kNewInstanceCommand, "open", true},
        {kInstanceCommandBase + 1, "activate 1", true},
        {kInstanceCommandBase + 2, "activate 2", true},
        {kInstanceCommandBase + 3, "", false},
        {kInstanceCommandBase, "", false},
        {100, "", false},
    };
    for (const CommandCase &c : cases) {
        // A new host and an empty heard for each id, so what is heard comes from that id alone.
        sheet::Host host;
        Fill(host, programs);
        std::vector<std::string> heard;
        HostMenus menus(host, 1, HooksFor(programs, &heard), false);
        EXPECT_EQ(menus.Command(c.id), c.handled) << "id " << c.id;
        EXPECT_EQ(Joined(heard), c.heard) << "id " << c.id;
    }
}

TEST(HostMenus, NewInstanceDoesNothingWhenNoneCanOpen)
{
    Programs programs{{}, {}, {"Sheet host - Book1", "Sheet host (2) - Book1"}, false};
    sheet::Host host;
    std::vector<std::string> heard;
    HostMenus menus(host, 1, HooksFor(programs, &heard), false);
    // The id is sent directly, without going through the greyed item: the command itself must ask
    // canOpenSecondInstance, and still count the id as handled.
    EXPECT_TRUE(menus.Command(kNewInstanceCommand));
    EXPECT_EQ(Joined(heard), "");
}

// A top-level window with a system menu, on either platform.
class SystemMenuWindow {
public:
    // The window is never shown; it needs only a caption and a system menu, which
    // WS_OVERLAPPEDWINDOW includes and the other branch asks for by name.
    SystemMenuWindow()
    {
#ifdef _WIN32
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "HostMenusTest";
        // The class stays registered after the first window, so later calls fail and the first
        // registration serves; the result is therefore not checked.
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(0, "HostMenusTest", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
#else
        // The reset comes first, so that it cannot touch the class and window made after it.
        win16::ResetDesktop();
        win16::RegisterControlClass("hostmenustest", DefWindowProc, nullptr);
        window_ = CreateWindow("hostmenustest", "Host", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                               300, 200, 0, 0, 0, nullptr);
#endif
    }
    ~SystemMenuWindow()
    {
        DestroyWindow(window_);
    }
    HWND Handle() const
    {
        return window_;
    }

private:
    HWND window_ = 0;
};

TEST(HostMenus, CloseIsGreyedOnlyWhereTheWindowStays)
{
    // Each round has its own window and so its own system menu. The false round also guards the
    // others: on Windows a missing item's state is -1, which has the greyed bit set and would pass
    // where the window stays.
    for (bool stays : {true, false, true}) {
        SystemMenuWindow window;
        ASSERT_NE(window.Handle(), HWND{});
        sheet::Host host;
        // The hooks stay empty because only StateClose is called here.
        HostMenus menus(host, 1, {}, stays);
        menus.StateClose(window.Handle());
        const UINT state =
            GetMenuState(GetSystemMenu(window.Handle(), FALSE), SC_CLOSE, MF_BYCOMMAND);
        EXPECT_EQ((state & MF_GRAYED) != 0, stays) << (stays ? "stays" : "closes");
    }
}

} // namespace
} // namespace sheethost
