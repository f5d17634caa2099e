// What the menu tests share: a main window with a menu bar and a system
// menu whose procedure notes the menu messages it gets, a source of raw
// input events for menu mode, and the state of the menus written short.
#pragma once

#include "window_test_support.h"

#include <functional>
#include <string>
#include <vector>

// Command ids of the test menus.
enum : UINT {
    kOpen = 101,
    kGray = 102,
    kExit = 103,
    kOne = 111,
    kTwo = 112,
    kCopy = 201,
    kPaste = 202,
    kHelp = 301,
};

// Input events for menu mode, fed one at a time; steps are turned into
// events when they are reached, so that positions follow the menus as
// they are then. Running dry fails the test and answers Quit, which ends
// every loop.
class MenuScript : public win16::InputSource {
public:
    using Step = std::function<std::vector<win16::InputEvent>()>;
    MenuScript &Add(Step step);
    // A key going down and up, with its character between as
    // TranslateMessage makes it (none with Alt held).
    MenuScript &Tap(uint16_t key, win16::Modifiers modifiers = {});
    MenuScript &KeyDown(uint16_t key, win16::Modifiers modifiers = {});
    MenuScript &KeyUp(uint16_t key);
    MenuScript &ButtonDown(std::function<POINT()> where);
    MenuScript &ButtonUp(std::function<POINT()> where);
    MenuScript &MoveTo(std::function<POINT()> where);
    MenuScript &Click(std::function<POINT()> where); // down and up
    MenuScript &Quit();
    MenuScript &Run(std::function<void()> check);

    win16::InputEvent Next() override;
    bool Finished() const { return next_ == steps_.size(); }

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<win16::InputEvent> pending_;
};

class MenuTest : public DesktopTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "Main" at 100, 50, 400 x 300, WS_CAPTION | WS_SYSMENU, with the bar
    //   &File: &Open\tCtrl+O (kOpen), &Gray (kGray, grayed), a separator,
    //          &Recent (&One kOne, &Two kTwo), E&xit (kExit)
    //   &Edit: &Copy (kCopy), &Paste Special\tCtrl+Shift+V (kPaste, checked)
    //   &Help (kHelp, a command of the bar itself)
    HWND main_ = 0;
    HMENU bar_ = 0, file_ = 0, recent_ = 0, edit_ = 0;

    // Runs start (which feeds the event that starts menu mode) with script
    // as the input source; expects every step to be reached.
    void RunMenus(MenuScript &script, const std::function<void()> &start);
    // The centre of a bar item (by its label without "&", or "System"), and
    // of an item of an open popup.
    POINT BarItem(const std::string &label) const;
    static POINT PopupItem(const std::string &label);
    // A menu's name in the journal: "bar", "file", "recent", "edit",
    // "system", "0", or its number.
    std::string MenuName(HMENU menu) const;
};

// The menus in short: the bar place highlighted ("File", "System"), then
// for each open popup "/" and its highlighted item's label ("-" for none),
// "&" left out: "File/Recent/One". "" outside menu mode.
std::string MenuState();

// Runs for every message the main window gets, before it is noted.
extern std::function<void(HWND window, UINT message, WPARAM wParam, LPARAM lParam)> menuHook;

// What the main window answers to WM_MENUCHAR (0: beep).
extern LRESULT menuCharAnswer;

// Feeds one raw event.
void Feed(win16::InputEvent::Kind kind, int16_t x = 0, int16_t y = 0, uint16_t key = 0,
          win16::Modifiers modifiers = {});
