// Menu mode: the menu bar, its popups and the system menu in use, with the
// keyboard and the mouse, as the platform's window manager drives them.
//
// It runs as the platform runs it, as a modal loop inside DefWindowProc's
// WM_SYSCOMMAND (SC_KEYMENU, SC_MOUSEMENU); the item chosen reaches the
// window as WM_COMMAND (lParam 0), or WM_SYSCOMMAND for the system menu's
// items, after the loop has ended and the menus are closed. A loop fits
// here because the dialogs' loops already work this way: they nest, take
// their input from the current InputSource (which blocks on the machine's
// queue, and fails a test loudly when its script runs dry), and dispatch
// input for every task's windows, so a program that waits in its menus
// behaves as one that waits in a dialog, and the code after the call
// sees the command only once the menus are gone. A state consulted by
// input dispatch would have needed its own way to hold the command back.
//
// The loop dispatches posted messages first, sends WM_ENTERIDLE
// (MSGF_MENU) to the window before it waits, then takes one event. Keys
// all go to the menus. A press outside every menu leaves menu mode and
// then reaches the window under it, as under Wine, so input for other
// tasks' windows still arrives; Quit leaves menu mode and goes on to end
// every dialog's loop too. Every message the loop sends may change the
// menus or destroy the window: the state is checked again after each one.
//
// Keys, as Wine's menus answer them (a probe of its own menus, driven by
// synthesized input):
// - on the bar: Left and Right move along it, wrapping, with the system
//   menu box in the ring before the first item; Down, Up and Enter open
//   the highlighted item's popup with its first item highlighted (Enter
//   chooses an item of the bar that opens none); Home and End highlight
//   its first and last item; Escape, Alt and F10 leave.
// - in a popup: Up and Down move, wrapping and skipping separators but not
//   grayed items, which are highlighted and cannot be chosen (Enter on one
//   leaves menu mode without a command); Right opens the highlighted
//   item's submenu or else the next popup of the bar, Left closes a
//   submenu or else opens the previous popup; Home and End highlight its
//   first and last item; Enter chooses; Escape closes the popup back to
//   the bar; Alt and F10 leave.
// - Space typed without Alt is Enter, on the bar and in a popup; with
//   Alt it opens the system menu.
// - a letter (with Alt or without) is a mnemonic of the bar or of the open
//   popup: it opens that item or chooses it; a grayed item's leaves menu
//   mode without a command. A letter no item has goes to the window as
//   WM_MENUCHAR, whose answer may choose an item or close the menus; by
//   default it beeps and the menus stay open, except when the letter came
//   with Alt from outside menu mode, which then ends at once.
// - the highlight moving to where it already is tells the window nothing.
// - Alt+F4 leaves menu mode and goes on to the window manager, which
//   closes the active window as the system menu's Close does.
// Mouse: a press on a bar item opens its popup with nothing highlighted
// (a second press on it leaves menu mode); moving over the bar while the
// button is held or a popup is open switches popups; moving over a
// popup's item highlights it and opens its submenu at once (this desktop
// has no hover delay); the release on an enabled item chooses it, on a
// grayed one it does nothing and the menu stays open.
#include "desktop_state.h"

#include <win16/scripted_input.h>

#include <cctype>
#include <optional>

namespace win16::detail {

namespace {

constexpr UINT kUnusable = MF_GRAYED | MF_DISABLED;

class Tracker {
public:
    explicit Tracker(HWND window) : window_(window) {}

    void Run(WPARAM command, LPARAM lParam);

private:
    struct Hit {
        enum class Kind { None, Bar, Popup } kind = Kind::None;
        int place = kNoBarPlace; // Bar: the place
        size_t level = 0;        // Popup: which one, and the item (-1 for none)
        int index = -1;
    };

    MenuMode &Mode() { return TheDesktop().menuMode; }
    Window &TheWindow() { return Require(window_, "menu mode"); }
    bool Alive();
    const std::vector<MenuItem> *BarItems();
    HMENU SystemMenu() { return SystemMenuOf(TheWindow()); }
    std::vector<int> Ring();
    int FirstPlace();
    int StepPlace(int step);
    HMENU PopupOfPlace(int place);

    void Leave() { done_ = true; }
    void SelectPlace(int place, bool mouse);
    void OpenPlace(int place, bool highlightFirst);
    void ClosePopupsAfter(size_t level);
    void Highlight(size_t level, int index, bool mouse);
    void OpenSubmenu(size_t level, bool highlightFirst);
    void Choose(size_t level, int index, bool mouse);
    void ChooseBarItem(int place, bool mouse);
    void MoveInPopup(int step);
    void MoveToEdge(bool last);
    void MoveAlongBar(int step);
    bool Mnemonic(char key, bool entering);

    void Enter();
    void Key(const InputEvent &event);
    void Pointer(const InputEvent &event);
    Hit HitAt(int16_t x, int16_t y);
    void Handle(const InputEvent &event);

    HWND window_;
    bool done_ = false;
    bool buttonDown_ = false;
    struct Choice {
        bool system = false;
        UINT id = 0;
        LPARAM lParam = 0;
    };
    std::optional<Choice> choice_;
    std::optional<InputEvent> passOn_; // the event that ended menu mode, for the windows
    POINT point_{};                    // the pointer, for a choice made with it
};

bool Tracker::Alive()
{
    if (Mode().window != window_ || !IsWindow(window_)) {
        return false;
    }
    // Menus left with nothing to show end menu mode.
    if (Ring().empty() || (Mode().barPlace >= 0 && BarItems() == nullptr)) {
        Mode() = {};
        return false;
    }
    // The program may have destroyed or changed a menu in a notification.
    auto &popups = Mode().popups;
    for (size_t level = 0; level < popups.size(); ++level) {
        auto found = TheDesktop().menus.find(popups[level].menu);
        if (found == TheDesktop().menus.end()) {
            popups.resize(level);
            break;
        }
        if (popups[level].highlighted >= static_cast<int>(found->second.items.size())) {
            popups[level].highlighted = -1;
        }
    }
    return true;
}

const std::vector<MenuItem> *Tracker::BarItems()
{
    HMENU bar = TheWindow().menu;
    return bar != 0 ? &RequireMenu(bar, "menu mode").items : nullptr;
}

std::vector<int> Tracker::Ring()
{
    std::vector<int> ring;
    if (SystemMenu() != 0) {
        ring.push_back(kSystemPlace);
    }
    if (const std::vector<MenuItem> *items = BarItems()) {
        for (size_t i = 0; i < items->size(); ++i) {
            ring.push_back(static_cast<int>(i));
        }
    }
    return ring;
}

int Tracker::FirstPlace()
{
    const std::vector<MenuItem> *items = BarItems();
    return items != nullptr && !items->empty() ? 0 : kSystemPlace;
}

int Tracker::StepPlace(int step)
{
    std::vector<int> ring = Ring();
    int count = static_cast<int>(ring.size());
    if (count == 0) {
        return Mode().barPlace; // the program took every menu away meanwhile
    }
    int at = 0;
    for (int i = 0; i < count; ++i) {
        if (ring[static_cast<size_t>(i)] == Mode().barPlace) {
            at = i;
        }
    }
    return ring[static_cast<size_t>(((at + step) % count + count) % count)];
}

HMENU Tracker::PopupOfPlace(int place)
{
    if (place == kSystemPlace) {
        return SystemMenu();
    }
    const std::vector<MenuItem> *items = BarItems();
    if (items == nullptr || place < 0 || static_cast<size_t>(place) >= items->size()) {
        return 0;
    }
    const MenuItem &item = (*items)[static_cast<size_t>(place)];
    if ((item.flags & MF_POPUP) == 0 || (item.flags & kUnusable) != 0) {
        return 0;
    }
    return static_cast<HMENU>(item.id);
}

void Tracker::SelectPlace(int place, bool mouse)
{
    if (Mode().barPlace == place && Mode().popups.empty()) {
        return; // the highlight stays where it is: nothing to tell
    }
    Mode().popups.clear();
    Mode().barPlace = place;
    Touch();
    UINT extra = MF_HILITE | (mouse ? MF_MOUSESELECT : 0);
    if (place == kSystemPlace) {
        HMENU system = SystemMenu();
        SendMessage(window_, WM_MENUSELECT, system,
                    MAKELPARAM(MF_POPUP | MF_SYSMENU | extra, system));
        return;
    }
    const std::vector<MenuItem> *items = BarItems();
    if (items == nullptr || place < 0 || static_cast<size_t>(place) >= items->size()) {
        return;
    }
    const MenuItem item = (*items)[static_cast<size_t>(place)];
    SendMessage(window_, WM_MENUSELECT, static_cast<WPARAM>(item.id),
                MAKELPARAM(item.flags | extra, TheWindow().menu));
}

void Tracker::OpenPlace(int place, bool highlightFirst)
{
    HMENU popup = PopupOfPlace(place);
    if (popup == 0) {
        return;
    }
    bool system = place == kSystemPlace;
    SendMessage(window_, WM_INITMENUPOPUP, popup,
                MAKELPARAM(system ? 0 : place, system ? TRUE : FALSE));
    if (!Alive() || TheDesktop().menus.count(popup) == 0) {
        return;
    }
    Window &window = TheWindow();
    RECT under{};
    if (system) {
        under = SystemMenuBoxRect(window);
        if (under.right == under.left) {
            RECT client = ClientScreenRect(window);
            under = {client.left, client.top, client.left, client.top};
        }
    } else {
        std::vector<RECT> items = MenuBarItemRects(window);
        if (static_cast<size_t>(place) >= items.size()) {
            return; // the bar lost the item as its popup was told to open
        }
        under = items[static_cast<size_t>(place)];
    }
    Mode().popups.push_back({popup, {under.left, under.bottom}, -1, system});
    Touch();
    if (highlightFirst) {
        MoveInPopup(1);
    }
}

void Tracker::ClosePopupsAfter(size_t level)
{
    if (Mode().popups.size() > level + 1) {
        Mode().popups.resize(level + 1);
        Touch();
    }
}

void Tracker::Highlight(size_t level, int index, bool mouse)
{
    OpenPopup &popup = Mode().popups[level];
    if (popup.highlighted == index) {
        return;
    }
    popup.highlighted = index;
    Touch();
    if (index < 0) {
        return;
    }
    bool system = Mode().popups.front().system;
    HMENU menu = popup.menu;
    const MenuItem item = RequireMenu(menu, "menu mode").items[static_cast<size_t>(index)];
    UINT flags = item.flags | MF_HILITE | (system ? MF_SYSMENU : 0) | (mouse ? MF_MOUSESELECT : 0);
    SendMessage(window_, WM_MENUSELECT, static_cast<WPARAM>(item.id), MAKELPARAM(flags, menu));
}

void Tracker::OpenSubmenu(size_t level, bool highlightFirst)
{
    OpenPopup popup = Mode().popups[level];
    const Menu &menu = RequireMenu(popup.menu, "menu mode");
    if (popup.highlighted < 0) {
        return;
    }
    const MenuItem &item = menu.items[static_cast<size_t>(popup.highlighted)];
    if ((item.flags & MF_POPUP) == 0 || (item.flags & kUnusable) != 0) {
        return;
    }
    HMENU sub = static_cast<HMENU>(item.id);
    ClosePopupsAfter(level);
    SendMessage(window_, WM_INITMENUPOPUP, sub, MAKELPARAM(popup.highlighted, FALSE));
    if (!Alive() || Mode().popups.size() != level + 1 || TheDesktop().menus.count(sub) == 0) {
        return;
    }
    PopupLayout layout = LayOutOpenPopup(popup);
    RECT beside = layout.items[static_cast<size_t>(popup.highlighted)];
    Mode().popups.push_back({sub, {layout.rect.right, beside.top}, -1, popup.system});
    Touch();
    if (highlightFirst) {
        MoveInPopup(1);
    }
}

void Tracker::Choose(size_t level, int index, bool mouse)
{
    const MenuItem item =
        RequireMenu(Mode().popups[level].menu, "menu mode").items[static_cast<size_t>(index)];
    if ((item.flags & MF_SEPARATOR) != 0) {
        return;
    }
    if ((item.flags & MF_POPUP) != 0) {
        OpenSubmenu(level, !mouse);
        return;
    }
    if ((item.flags & kUnusable) != 0) {
        if (!mouse) {
            Leave();
        }
        return;
    }
    // WM_COMMAND's lParam is 0 (no control, no notification); the system
    // menu's WM_SYSCOMMAND carries the pointer for a choice made with it.
    bool system = Mode().popups.front().system;
    choice_ = Choice{system, item.id, system && mouse ? MAKELPARAM(point_.x, point_.y) : LPARAM{0}};
    Leave();
}

void Tracker::ChooseBarItem(int place, bool mouse)
{
    if (PopupOfPlace(place) != 0) {
        OpenPlace(place, !mouse);
        return;
    }
    const std::vector<MenuItem> *items = BarItems();
    if (place < 0 || items == nullptr || static_cast<size_t>(place) >= items->size()) {
        return;
    }
    const MenuItem item = (*items)[static_cast<size_t>(place)];
    if ((item.flags & (MF_POPUP | kUnusable)) != 0) {
        if (!mouse) {
            Leave();
        }
        return;
    }
    choice_ = Choice{false, item.id, 0};
    Leave();
}

void Tracker::MoveInPopup(int step)
{
    size_t level = Mode().popups.size() - 1;
    const OpenPopup &popup = Mode().popups[level];
    const std::vector<MenuItem> &items = RequireMenu(popup.menu, "menu mode").items;
    int count = static_cast<int>(items.size());
    int at = popup.highlighted < 0 ? (step > 0 ? -1 : count) : popup.highlighted;
    for (int tries = 0; tries < count; ++tries) {
        at = ((at + step) % count + count) % count;
        if ((items[static_cast<size_t>(at)].flags & MF_SEPARATOR) == 0) {
            Highlight(level, at, false);
            return;
        }
    }
}

// Home and End: the first or last item of the open popup that is no
// separator, or the bar's first or last item.
void Tracker::MoveToEdge(bool last)
{
    auto &popups = Mode().popups;
    if (popups.empty()) {
        const std::vector<MenuItem> *items = BarItems();
        if (items != nullptr && !items->empty()) {
            SelectPlace(last ? static_cast<int>(items->size()) - 1 : 0, false);
        }
        return;
    }
    const size_t level = popups.size() - 1;
    const std::vector<MenuItem> &items = RequireMenu(popups[level].menu, "menu mode").items;
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        const int at = last ? count - 1 - i : i;
        if ((items[static_cast<size_t>(at)].flags & MF_SEPARATOR) == 0) {
            Highlight(level, at, false);
            return;
        }
    }
}

void Tracker::MoveAlongBar(int step)
{
    bool wasOpen = !Mode().popups.empty();
    int place = StepPlace(step);
    SelectPlace(place, false);
    if (wasOpen && Alive()) {
        OpenPlace(place, true);
    }
}

// The item of key's mnemonic in the open popup, or on the bar when none is
// open, opened or chosen. Answers false when no item has it.
bool Tracker::Mnemonic(char key, bool entering)
{
    auto &popups = Mode().popups;
    if (key == ' ' && popups.empty()) {
        if (SystemMenu() == 0) {
            return false;
        }
        SelectPlace(kSystemPlace, false);
        if (Alive()) {
            OpenPlace(kSystemPlace, true);
        }
        return true;
    }
    if (!popups.empty()) {
        size_t level = popups.size() - 1;
        const std::vector<MenuItem> &items = RequireMenu(popups[level].menu, "menu mode").items;
        for (size_t i = 0; i < items.size(); ++i) {
            if ((items[i].flags & MF_SEPARATOR) == 0 &&
                MnemonicKey(MenuLabel(items[i].text)) == key) {
                Highlight(level, static_cast<int>(i), false);
                if (Alive()) {
                    Choose(level, static_cast<int>(i), false);
                }
                return true;
            }
        }
    } else if (const std::vector<MenuItem> *items = BarItems()) {
        for (size_t i = 0; i < items->size(); ++i) {
            if (MnemonicKey(MenuLabel((*items)[i].text)) == key) {
                SelectPlace(static_cast<int>(i), false);
                if (Alive()) {
                    ChooseBarItem(static_cast<int>(i), false);
                }
                return true;
            }
        }
    }
    // No item has it: the program may answer for one.
    bool system = popups.empty() ? Mode().barPlace == kSystemPlace : popups.front().system;
    HMENU menu = popups.empty() ? (system ? SystemMenu() : TheWindow().menu) : popups.back().menu;
    UINT flags = (popups.empty() ? 0 : MF_POPUP) | (system ? MF_SYSMENU : 0);
    LRESULT answer =
        SendMessage(window_, WM_MENUCHAR, static_cast<unsigned char>(std::tolower(key)),
                    MAKELPARAM(flags, menu));
    if (!Alive()) {
        return true;
    }
    switch (HIWORD(answer)) {
    case 2: {
        int index = static_cast<int16_t>(LOWORD(answer));
        if (!popups.empty()) {
            size_t level = popups.size() - 1;
            if (index >= 0 && static_cast<size_t>(index) <
                                  RequireMenu(popups[level].menu, "menu mode").items.size()) {
                Highlight(level, index, false);
                if (Alive()) {
                    Choose(level, index, false);
                }
            }
        } else if (BarItems() != nullptr && index >= 0 &&
                   static_cast<size_t>(index) < BarItems()->size()) {
            SelectPlace(index, false);
            if (Alive()) {
                ChooseBarItem(index, false);
            }
        }
        return true;
    }
    case 1:
        Leave();
        return true;
    default:
        MessageBeep(0);
        if (entering) {
            Leave();
        }
        return true;
    }
}

// Enter: opens the bar's highlighted item or chooses the popup's.
void Tracker::Enter()
{
    auto &popups = Mode().popups;
    if (popups.empty()) {
        ChooseBarItem(Mode().barPlace, false);
    } else if (popups.back().highlighted >= 0) {
        Choose(popups.size() - 1, popups.back().highlighted, false);
    }
}

void Tracker::Key(const InputEvent &event)
{
    auto &popups = Mode().popups;
    if (event.kind == InputEvent::Kind::Character) {
        if (!event.modifiers.alt && event.character == ' ') {
            Enter();
        } else if (!event.modifiers.alt && event.character != 0) {
            Mnemonic(static_cast<char>(std::toupper(static_cast<unsigned char>(event.character))),
                     false);
        }
        return;
    }
    if (event.kind != InputEvent::Kind::KeyDown) {
        return;
    }
    if (event.key == VK_F4 && event.modifiers.alt && !event.modifiers.control) {
        passOn_ = event;
        Leave();
        return;
    }
    switch (event.key) {
    case VK_MENU:
    case VK_F10:
        Leave();
        return;
    case VK_ESCAPE:
        if (popups.empty()) {
            Leave();
        } else {
            popups.pop_back();
            Touch();
        }
        return;
    case VK_LEFT:
        if (popups.size() > 1) {
            popups.pop_back();
            Touch();
        } else {
            MoveAlongBar(-1);
        }
        return;
    case VK_RIGHT:
        if (!popups.empty()) {
            size_t level = popups.size() - 1;
            const OpenPopup &popup = popups[level];
            if (popup.highlighted >= 0) {
                const MenuItem &item = RequireMenu(popup.menu, "menu mode")
                                           .items[static_cast<size_t>(popup.highlighted)];
                if ((item.flags & MF_POPUP) != 0 && (item.flags & kUnusable) == 0) {
                    OpenSubmenu(level, true);
                    return;
                }
            }
        }
        MoveAlongBar(1);
        return;
    case VK_UP:
    case VK_DOWN:
        if (popups.empty()) {
            OpenPlace(Mode().barPlace, true);
        } else {
            MoveInPopup(event.key == VK_DOWN ? 1 : -1);
        }
        return;
    case VK_HOME:
    case VK_END:
        MoveToEdge(event.key == VK_END);
        return;
    case VK_RETURN:
        Enter();
        return;
    default:
        // With Alt held no character follows: the key is the mnemonic.
        if (event.modifiers.alt && !event.modifiers.control) {
            if (std::optional<char> typed = CharacterOfKey(event.key, {})) {
                Mnemonic(static_cast<char>(std::toupper(static_cast<unsigned char>(*typed))),
                         false);
            }
        }
        return;
    }
}

Tracker::Hit Tracker::HitAt(int16_t x, int16_t y)
{
    const auto &popups = Mode().popups;
    for (size_t level = popups.size(); level-- > 0;) {
        PopupLayout layout = LayOutOpenPopup(popups[level]);
        if (!Contains(layout.rect, x, y)) {
            continue;
        }
        Hit hit{Hit::Kind::Popup, kNoBarPlace, level, -1};
        for (size_t i = 0; i < layout.items.size(); ++i) {
            if (Contains(layout.items[i], x, y)) {
                hit.index = static_cast<int>(i);
            }
        }
        return hit;
    }
    Window &window = TheWindow();
    if (SystemMenu() != 0 && Contains(SystemMenuBoxRect(window), x, y)) {
        return {Hit::Kind::Bar, kSystemPlace};
    }
    std::vector<RECT> rects = MenuBarItemRects(window);
    for (size_t i = 0; i < rects.size(); ++i) {
        if (Contains(rects[i], x, y)) {
            return {Hit::Kind::Bar, static_cast<int>(i)};
        }
    }
    return {};
}

void Tracker::Pointer(const InputEvent &event)
{
    Desktop &desktop = TheDesktop();
    if (desktop.pointer.x != event.x || desktop.pointer.y != event.y) {
        desktop.pointer = {event.x, event.y};
        Touch();
    }
    point_ = {event.x, event.y};
    Hit hit = HitAt(event.x, event.y);
    auto &popups = Mode().popups;
    switch (event.kind) {
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::DoubleClick:
        buttonDown_ = true;
        if (hit.kind == Hit::Kind::None) {
            passOn_ = event;
            Leave();
        } else if (hit.kind == Hit::Kind::Bar) {
            if (hit.place == Mode().barPlace && !popups.empty()) {
                Leave();
            } else {
                SelectPlace(hit.place, true);
                if (Alive()) {
                    OpenPlace(hit.place, false);
                }
            }
        } else if (hit.index >= 0) {
            ClosePopupsAfter(hit.level);
            Highlight(hit.level, hit.index, true);
        }
        return;
    case InputEvent::Kind::ButtonUp:
        buttonDown_ = false;
        if (hit.kind == Hit::Kind::Popup && hit.index >= 0) {
            Choose(hit.level, hit.index, true);
        } else if (hit.kind == Hit::Kind::Bar && hit.place == Mode().barPlace && popups.empty()) {
            ChooseBarItem(hit.place, true);
        }
        return;
    case InputEvent::Kind::PointerMove:
        if (hit.kind == Hit::Kind::Bar && hit.place != Mode().barPlace &&
            (buttonDown_ || !popups.empty())) {
            SelectPlace(hit.place, true);
            if (Alive()) {
                OpenPlace(hit.place, false);
            }
        } else if (hit.kind == Hit::Kind::Popup && hit.index >= 0 &&
                   popups[hit.level].highlighted != hit.index) {
            ClosePopupsAfter(hit.level);
            const MenuItem &item = RequireMenu(popups[hit.level].menu, "menu mode")
                                       .items[static_cast<size_t>(hit.index)];
            if ((item.flags & MF_SEPARATOR) != 0) {
                Highlight(hit.level, -1, true);
                return;
            }
            Highlight(hit.level, hit.index, true);
            if (Alive()) {
                OpenSubmenu(hit.level, false);
            }
        }
        return;
    default:
        return;
    }
}

void Tracker::Handle(const InputEvent &event)
{
    switch (event.kind) {
    case InputEvent::Kind::Quit:
        passOn_ = event;
        Leave();
        return;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Character:
        Key(event);
        return;
    default:
        Pointer(event);
        return;
    }
}

void Tracker::Run(WPARAM command, LPARAM lParam)
{
    Desktop &desktop = TheDesktop();
    desktop.menuMode = {window_, kNoBarPlace, {}};
    desktop.menuKeyDown = 0;
    Touch();
    POINT press{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    bool mouse = command == SC_MOUSEMENU;
    bool systemFirst = mouse ? Contains(SystemMenuBoxRect(TheWindow()), press.x, press.y)
                             : lParam == ' ' || FirstPlace() == kSystemPlace;
    SendMessage(window_, WM_INITMENU, systemFirst ? SystemMenu() : TheWindow().menu, 0);
    if (Alive()) {
        if (mouse) {
            InputEvent down;
            down.kind = InputEvent::Kind::ButtonDown;
            down.x = press.x;
            down.y = press.y;
            Pointer(down);
        } else if (lParam == 0) {
            SelectPlace(FirstPlace(), false);
        } else {
            Mnemonic(static_cast<char>(std::toupper(static_cast<int>(lParam & 0xFF))), true);
        }
    }
    while (!done_ && Alive()) {
        if (!desktop.posted.empty()) {
            DispatchPostedMessages();
            continue;
        }
        SendMessage(window_, WM_ENTERIDLE, MSGF_MENU, 0);
        if (done_ || !Alive() || !desktop.posted.empty()) {
            continue;
        }
        if (desktop.input == nullptr) {
            Fail("menu mode: the menu of \"%s\" waits for input, but no input source is set",
                 TheWindow().text.c_str());
        }
        Handle(desktop.input->Next());
    }
    if (desktop.menuMode.window == window_) {
        desktop.menuMode = {};
    }
    Touch();
    if (IsWindow(window_)) {
        SendMessage(window_, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    }
    if (choice_ && IsWindow(window_)) {
        SendMessage(window_, choice_->system ? WM_SYSCOMMAND : WM_COMMAND,
                    static_cast<WPARAM>(choice_->id), choice_->lParam);
    }
    if (passOn_) {
        DispatchInput(*passOn_);
    }
}

} // namespace

PopupLayout LayOutOpenPopup(const OpenPopup &popup)
{
    auto found = TheDesktop().menus.find(popup.menu);
    if (found == TheDesktop().menus.end()) {
        return {};
    }
    return LayOutPopup(found->second, popup.at.x, popup.at.y);
}

void RunMenuMode(HWND window, WPARAM command, LPARAM lParam)
{
    Desktop &desktop = TheDesktop();
    Window &record = Require(window, "menu mode");
    if (desktop.menuMode.window != 0 || record.parent != 0 || desktop.quitting) {
        return;
    }
    bool hasBar = record.menu != 0 && !RequireMenu(record.menu, "menu mode").items.empty();
    if (!hasBar && SystemMenuOf(record) == 0) {
        return;
    }
    Tracker(window).Run(command, lParam);
}

} // namespace win16::detail
