// The menu calls as a program makes them, and where the menus lie: what
// each call answers, the menu bar between caption and client area, the
// system menu box, and the popups' rectangles.
#include "menu_test_support.h"

#include <cstring>

using namespace win16;

namespace {

using Log = std::vector<std::string>;

class MenuApiTest : public MenuTest {};

// The cases run in order on the same menus, so the answer expected of each can depend on the state
// an earlier one left. Moving or dropping a case can change the answers of those after it.
TEST_F(MenuApiTest, CheckAndEnableAnswerThePreviousStateOrMinusOne)
{
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        BOOL answer;
    };
    // A call without a position flag looks by command, since MF_BYCOMMAND is 0. The previous state
    // of an unchecked or enabled item is 0 as well, which is why a missing item answers -1.
    const Case cases[] = {
        {"check an unchecked item", [&] { return CheckMenuItem(file_, kOpen, MF_CHECKED); },
         MF_UNCHECKED},
        {"check it again", [&] { return CheckMenuItem(file_, kOpen, MF_CHECKED); }, MF_CHECKED},
        {"uncheck it by place",
         [&] { return CheckMenuItem(file_, 0, MF_BYPOSITION | MF_UNCHECKED); }, MF_CHECKED},
        {"an item of a submenu by command", [&] { return CheckMenuItem(bar_, kTwo, MF_CHECKED); },
         MF_UNCHECKED},
        {"no such command", [&] { return CheckMenuItem(file_, 999, MF_CHECKED); }, -1},
        {"no such place", [&] { return CheckMenuItem(file_, 5, MF_BYPOSITION | MF_CHECKED); }, -1},
        {"enable a grayed item", [&] { return EnableMenuItem(file_, kGray, MF_ENABLED); },
         MF_GRAYED},
        {"disable it", [&] { return EnableMenuItem(file_, kGray, MF_DISABLED); }, MF_ENABLED},
        {"gray it", [&] { return EnableMenuItem(file_, kGray, MF_GRAYED); }, MF_DISABLED},
        {"gray a bar item by place",
         [&] { return EnableMenuItem(bar_, 1, MF_BYPOSITION | MF_GRAYED); }, MF_ENABLED},
        {"enable no such item", [&] { return EnableMenuItem(edit_, kOpen, MF_ENABLED); }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.answer);
    }
    // The check was made through bar_, two menus above the item; finding it in recent_ shows that
    // a search by command goes down into the popups.
    EXPECT_EQ(GetMenuState(recent_, kTwo, MF_BYCOMMAND), UINT{MF_CHECKED});
    // A popup item's state carries its item count in the high byte: Edit has 2 items, 0x0200,
    // which with MF_POPUP 0x0010 and MF_GRAYED 0x0001 gives 0x0211.
    EXPECT_EQ(GetMenuState(bar_, 1, MF_BYPOSITION), UINT{(2 << 8) | MF_POPUP | MF_GRAYED});
}

TEST_F(MenuApiTest, ItemsAnswerTheirStateIdTextAndPopup)
{
    EXPECT_EQ(GetMenuItemCount(bar_), 3);
    EXPECT_EQ(GetMenuItemCount(file_), 5);
    EXPECT_EQ(GetSubMenu(bar_, 0), file_);
    EXPECT_EQ(GetSubMenu(file_, 3), recent_);
    EXPECT_EQ(GetSubMenu(file_, 0), 0);
    EXPECT_EQ(GetSubMenu(file_, 9), 0);
    struct Case {
        int16_t place;
        UINT id;
        UINT state;
        const char *text;
    };
    // Place 5 is one past the end. A popup item and a missing item share the id 0xFFFF, and only
    // the state tells them apart: 0x0210 for Recent with its two items, 0xFFFF for no item.
    const Case cases[] = {
        {0, kOpen, MF_STRING, "&Open\tCtrl+O"},
        {1, kGray, MF_GRAYED, "&Gray"},
        {2, 0, MF_SEPARATOR, ""},
        {3, 0xFFFF, (2 << 8) | MF_POPUP, "&Recent"},
        {4, kExit, MF_STRING, "E&xit"},
        {5, 0xFFFF, 0xFFFF, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(GetMenuItemID(file_, c.place), c.id);
        EXPECT_EQ(GetMenuState(file_, static_cast<UINT>(c.place), MF_BYPOSITION), c.state);
        // Holds no value before the call, so the empty text expected for place 5 depends on
        // GetMenuString writing a terminator even there.
        char text[32];
        int16_t copied =
            GetMenuString(file_, static_cast<UINT>(c.place), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(copied, static_cast<int16_t>(std::strlen(c.text)));
    }
    char shortBuffer[4];
    EXPECT_EQ(GetMenuString(file_, kOpen, shortBuffer, sizeof shortBuffer, MF_BYCOMMAND), 3);
    EXPECT_STREQ(shortBuffer, "&Op");
}

// The items' texts in order, "-" for a separator.
std::string Texts(HMENU menu)
{
    std::string texts;
    for (int16_t i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[32];
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        // A separator's text is empty, so it is told by its state. The semicolon after each item
        // keeps an empty text visible, and an empty menu gives an empty string.
        texts += (state & MF_SEPARATOR) != 0 ? std::string("-") : std::string(text);
        texts += ";";
    }
    return texts;
}

TEST_F(MenuApiTest, InsertDeleteRemoveAndModifyChangeTheItems)
{
    struct Case {
        const char *name;
        std::function<BOOL()> call;
        BOOL answer;
        const char *edit; // the Edit popup's items afterwards
    };
    // Each case starts from the items the last one left. The modify case turns command kCopy into
    // 206, so the deletes after it ask for 206; once that is gone the separator is at place 1,
    // where the delete by place finds it.
    const Case cases[] = {
        {"insert before a place", [&] { return InsertMenu(edit_, 0, MF_BYPOSITION, 203, "&Cut"); },
         TRUE, "&Cut;&Copy;&Paste Special\tCtrl+Shift+V;"},
        {"insert before a command",
         [&] { return InsertMenu(edit_, kPaste, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr); }, TRUE,
         "&Cut;&Copy;-;&Paste Special\tCtrl+Shift+V;"},
        {"insert past the end appends",
         [&] { return InsertMenu(edit_, 0xFFFF, MF_BYPOSITION, 204, "&All"); }, TRUE,
         "&Cut;&Copy;-;&Paste Special\tCtrl+Shift+V;&All;"},
        {"insert before no such command",
         [&] { return InsertMenu(edit_, 999, MF_BYCOMMAND, 205, "&None"); }, FALSE,
         "&Cut;&Copy;-;&Paste Special\tCtrl+Shift+V;&All;"},
        {"modify by command", [&] { return ModifyMenu(edit_, kCopy, MF_BYCOMMAND, 206, "C&lone"); },
         TRUE, "&Cut;C&lone;-;&Paste Special\tCtrl+Shift+V;&All;"},
        {"delete by command", [&] { return DeleteMenu(edit_, 206, MF_BYCOMMAND); }, TRUE,
         "&Cut;-;&Paste Special\tCtrl+Shift+V;&All;"},
        {"delete it again", [&] { return DeleteMenu(edit_, 206, MF_BYCOMMAND); }, FALSE,
         "&Cut;-;&Paste Special\tCtrl+Shift+V;&All;"},
        {"delete by place", [&] { return DeleteMenu(edit_, 1, MF_BYPOSITION); }, TRUE,
         "&Cut;&Paste Special\tCtrl+Shift+V;&All;"},
        {"remove by place", [&] { return RemoveMenu(edit_, 2, MF_BYPOSITION); }, TRUE,
         "&Cut;&Paste Special\tCtrl+Shift+V;"},
        {"remove no such place", [&] { return RemoveMenu(edit_, 2, MF_BYPOSITION); }, FALSE,
         "&Cut;&Paste Special\tCtrl+Shift+V;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.answer);
        EXPECT_EQ(Texts(edit_), c.edit);
    }
    // A popup removed from its menu lives on; one deleted goes with it.
    EXPECT_TRUE(RemoveMenu(file_, 3, MF_BYPOSITION));
    EXPECT_EQ(Texts(recent_), "&One;&Two;");
    EXPECT_TRUE(AppendMenu(file_, MF_POPUP, recent_, "&Recent"));
    // Removing Recent left four items, so appending put it last, at place 4. Deleting it there
    // destroys recent_ as well.
    EXPECT_TRUE(DeleteMenu(file_, 4, MF_BYPOSITION));
    EXPECT_DEATH(GetMenuItemCount(recent_), "GetMenuItemCount: 0x[0-9A-F]{4} is not a menu");
}

TEST_F(MenuApiTest, ABadMenuHandleFailsLoudly)
{
    HMENU gone = CreatePopupMenu();
    // gone keeps its number but names no menu from here on. The calls below meet it as the menu to
    // change, a window's bar and an item's popup; 0 has a message of its own.
    DestroyMenu(gone);
    EXPECT_DEATH(AppendMenu(gone, MF_STRING, 1, "x"), "AppendMenu: 0x[0-9A-F]{4} is not a menu");
    EXPECT_DEATH(SetMenu(main_, gone), "SetMenu: 0x[0-9A-F]{4} is not a menu");
    EXPECT_DEATH(AppendMenu(file_, MF_POPUP, gone, "x"), "AppendMenu: 0x[0-9A-F]{4} is not a menu");
    EXPECT_DEATH(GetMenuItemCount(0), "GetMenuItemCount: no menu given");
}

TEST_F(MenuApiTest, AWindowsMenusGoWithIt)
{
    HMENU system = GetSystemMenu(main_, FALSE);
    DestroyWindow(main_);
    EXPECT_DEATH(GetMenuItemCount(bar_), "is not a menu");
    EXPECT_DEATH(GetMenuItemCount(file_), "is not a menu");
    EXPECT_DEATH(GetMenuItemCount(system), "is not a menu");
}

TEST_F(MenuApiTest, TheSystemMenuOffersCloseAndTakesTheProgramsItems)
{
    HMENU system = GetSystemMenu(main_, FALSE);
    ASSERT_NE(system, 0);
    EXPECT_EQ(GetSystemMenu(main_, FALSE), system);
    EXPECT_EQ(Texts(system), "&Close\tAlt+F4;");
    EXPECT_EQ(GetMenuItemID(system, 0), UINT{SC_CLOSE});
    // A host grays Close on its first instance and adds an item of its own.
    EXPECT_EQ(EnableMenuItem(system, SC_CLOSE, MF_GRAYED), MF_ENABLED);
    EXPECT_TRUE(AppendMenu(system, MF_STRING, 0x0100, "&About..."));
    EXPECT_EQ(Texts(system), "&Close\tAlt+F4;&About...;");
    // Reverting puts the platform's back.
    EXPECT_EQ(GetSystemMenu(main_, TRUE), 0);
    // The reverting call answers 0, so the new menu's handle has to be asked for separately. Both
    // the added item and the gray of Close are gone from it.
    HMENU fresh = GetSystemMenu(main_, FALSE);
    EXPECT_EQ(Texts(fresh), "&Close\tAlt+F4;");
    EXPECT_EQ(GetMenuState(fresh, SC_CLOSE, MF_BYCOMMAND), UINT{MF_ENABLED});
    // Without WS_SYSMENU there is none.
    HWND plain = CreateProbe(0, 0, {0, 0, 100, 100}, WS_CAPTION);
    EXPECT_EQ(GetSystemMenu(plain, FALSE), 0);
}

TEST_F(MenuApiTest, TheMenuBarLiesBetweenCaptionAndClientArea)
{
    // Main: 100, 50, 400 x 300, a frame of 4 and a caption of 18; the bar
    // of 20 takes that much from the client area's top.
    RECT client;
    GetClientRect(main_, &client);
    // 254 rows: the frame counts at top and bottom, the caption and the bar once each. Taking the
    // bar away below gives its 20 rows back, for 274.
    EXPECT_EQ(client.bottom, 300 - 4 - 18 - 20 - 4);
    EXPECT_EQ(client.right, 400 - 8);
    SetMenu(main_, 0);
    GetClientRect(main_, &client);
    EXPECT_EQ(client.bottom, 300 - 4 - 18 - 4);
    SetMenu(main_, bar_);

    Snapshot snapshot = TakeSnapshot();
    const WindowView *view = Find(snapshot, main_);
    ASSERT_NE(view, nullptr);
    auto same = [](RECT a, RECT b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // The client area starts at 100 + 4 = 104 and 50 + 4 + 18 + 20 = 92, and adding its size of
    // 392 by 254 gives 496 and 346. The bar fills the 20 rows above it.
    EXPECT_TRUE(same(view->client, {104, 92, 496, 346}));
    EXPECT_TRUE(same(view->menuBarRect, {104, 72, 496, 92}));
    EXPECT_TRUE(same(view->systemMenuBox, {104, 54, 122, 72}));
    struct Case {
        const char *text;
        RECT rect; // each 7 a character and 8 either side
    };
    // Each rectangle starts where the last ends. The ampersand takes no width: "&File" counts 4
    // characters, 4 * 7 + 16 = 44, from 104 to 148.
    const Case cases[] = {
        {"&File", {104, 72, 148, 92}},
        {"&Edit", {148, 72, 192, 92}},
        {"&Help", {192, 72, 236, 92}},
    };
    ASSERT_EQ(view->menuBar.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(view->menuBar[i].text, cases[i].text);
        EXPECT_TRUE(same(view->menuBar[i].rect, cases[i].rect));
    }

    // A click in the client area comes in client coordinates below the bar.
    journal.clear();
    // The input is in screen pixels; taking off the client area's corner at 104, 92 leaves the 10,
    // 5 of the message.
    Feed(InputEvent::Kind::ButtonDown, 104 + 10, 92 + 5);
    EXPECT_EQ(Matching("lbuttondown"), Log{"lbuttondown 10,5"});
}

TEST_F(MenuApiTest, PopupsDropBelowTheirItemsAsWideAsTheirTexts)
{
    struct Case {
        const char *name;
        uint16_t letter;
        RECT rect;
        std::vector<RECT> items;
    };
    // File has four items of 18 and a separator of 9, 81 rows, so it ends at 92 + 81 + 2 = 175.
    // Its items start at 92, the popup's own top, as there is no border there.
    const Case cases[] = {
        // At least 120 wide; items 18 high, the separator 9, inside a border
        // of 2 at the sides and the bottom.
        {"File",
         'F',
         {104, 92, 224, 175},
         {{106, 92, 222, 110},
          {106, 110, 222, 128},
          {106, 128, 222, 137},
          {106, 137, 222, 155},
          {106, 155, 222, 173}}},
        // "Paste Special" 91, its shortcut 84 and 8 either side, 8 twice at
        // each end: 223.
        {"Edit", 'E', {148, 92, 371, 130}, {{150, 92, 369, 110}, {150, 110, 369, 128}}},
    };
    auto same = [](RECT a, RECT b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WindowView *popup = nullptr;
        Snapshot snapshot;
        MenuScript script;
        script.Tap(c.letter).Run([&] { snapshot = TakeSnapshot(); }).KeyDown(VK_MENU);
        // Alt pressed and released alone enters menu mode, where the script takes over: the letter
        // opens the popup, and the Alt at the end leaves the menus.
        RunMenus(script, [] {
            Feed(InputEvent::Kind::KeyDown, 0, 0, VK_MENU);
            Feed(InputEvent::Kind::KeyUp, 0, 0, VK_MENU);
        });
        for (const WindowView &view : snapshot.windows) {
            if (view.kind == "menu") {
                popup = &view;
            }
        }
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(same(popup->rect, c.rect));
        ASSERT_EQ(popup->menuItems.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(same(popup->menuItems[i].rect, c.items[i]));
        }
    }
}

TEST_F(MenuApiTest, APopupIsKeptOnTheScreen)
{
    // The window reaches past the 1024 by 768 screen. Dropped in its usual place, the File popup
    // would start at 984, 742 and, being 120 by 83, end at 1104, 825.
    MoveWindow(main_, 980, 700, 300, 200, TRUE);
    Snapshot snapshot;
    MenuScript script;
    script.Tap(VK_DOWN).Run([&] { snapshot = TakeSnapshot(); }).KeyDown(VK_MENU);
    RunMenus(script, [] {
        Feed(InputEvent::Kind::KeyDown, 0, 0, VK_MENU);
        Feed(InputEvent::Kind::KeyUp, 0, 0, VK_MENU);
    });
    ASSERT_EQ(snapshot.windows.back().kind, "menu");
    RECT rect = snapshot.windows.back().rect;
    EXPECT_LE(rect.right, 1024);
    EXPECT_LE(rect.bottom, 768);
    EXPECT_EQ(rect.right - rect.left, 120);
}

TEST_F(MenuApiTest, CreateWindowTakesATopLevelWindowsMenuBar)
{
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 1, "&Go");
    // With no parent, the menu argument is taken as the window's bar, and the client area is
    // already smaller by its 20 rows: 100 - 46 = 54.
    HWND window = CreateWindow("main", "Second", WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 200, 100,
                               0, menu, instance_, nullptr);
    EXPECT_EQ(GetMenu(window), menu);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, 100 - 4 - 18 - 20 - 4);
}

TEST_F(MenuApiTest, ModifyMenuDestroysThePopupTheItemOpened)
{
    // Turning a popup item into a plain one destroys the popup it opened, unlike RemoveMenu, so
    // recent_ must not be used after this.
    EXPECT_TRUE(ModifyMenu(file_, 3, MF_BYPOSITION | MF_STRING, 104, "&Recent Files..."));
    EXPECT_EQ(GetMenuItemID(file_, 3), UINT{104});
    EXPECT_DEATH(GetMenuItemCount(recent_), "is not a menu");
}

} // namespace
