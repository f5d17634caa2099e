/*
 * Fills the menu bar's popups as they open, and turns a chosen item's id back into an action
 * through the hooks. Handle takes the window's messages: WM_INITMENUPOPUP leads to Fill or
 * StateClose, WM_COMMAND to Command, and WM_MENUSELECT to SetStatus. Fill and Command share the id
 * scheme, a base plus a place or number, so a change to one needs the same change in the other.
 * Nothing is kept of what a popup listed: Command checks the id against the lists as they stand
 * when the item is chosen.
 */
#include "host_menus.h"

#include <utility>
#include <vector>

namespace sheethost {

namespace {

// The menu flags Windows sends with WM_MENUSELECT when the menu closes. All bits are set, so it
// has to be ruled out before single flags are tested.
constexpr UINT kMenuModeEnds = 0xFFFF;

// The host's add-in list has no const form; this only reads it.
const std::vector<sheet::Host::AddIn> &AddInsOf(const sheet::Host &host)
{
    return const_cast<sheet::Host &>(host).AddIns();
}

// Deletes at position 0 each time because the remaining items move up. A failed count is -1, which
// also ends the loop.
void Empty(HMENU menu)
{
    while (GetMenuItemCount(menu) > 0) {
        DeleteMenu(menu, 0, MF_BYPOSITION);
    }
}

} // namespace

// The host is kept by reference and must outlive the menus.
HostMenus::HostMenus(const sheet::Host &host, int number, HostMenuHooks hooks, bool closeStays)
    : host_(host), number_(number), hooks_(std::move(hooks)), closeStays_(closeStays)
{
}

HMENU HostMenus::MakeMenuBar()
{
    HMENU bar = CreateMenu();
    // The order of the titles must match kMacroMenu, kAddInsMenu and kWindowMenu, since Fill picks
    // a popup's content by its place on the bar.
    for (const char *title : {"&Macro", "&Add-ins", "&Window"}) {
        platform::AppendPopup(bar, CreatePopupMenu(), title);
    }
    return bar;
}

void HostMenus::Fill(HMENU popup, int place) const
{
    Empty(popup);
    switch (place) {
    case kMacroMenu: {
        const auto &registrations = host_.Registrations();
        for (size_t i = 0; i < registrations.size(); ++i) {
            // The third registration gets id 1002, and Command subtracts the base to find it
            // again.
            platform::AppendItem(popup, MF_STRING, static_cast<UINT>(kMacroCommandBase + i),
                                 registrations[i].functionText.c_str());
        }
        if (registrations.empty()) {
            // The greyed placeholder has id 0, which Command matches to no item.
            platform::AppendItem(popup, MF_STRING | MF_GRAYED, 0, "(no commands)");
        }
        break;
    }
    case kAddInsMenu: {
        const auto &addIns = AddInsOf(host_);
        for (size_t i = 0; i < addIns.size(); ++i) {
            // An add-in without a name is listed by its path.
            const std::string &text = addIns[i].name.empty() ? addIns[i].path : addIns[i].name;
            platform::AppendItem(popup, MF_STRING, static_cast<UINT>(kAddInCommandBase + i),
                                 text.c_str());
        }
        if (addIns.empty()) {
            platform::AppendItem(popup, MF_STRING | MF_GRAYED, 0, "(no add-ins)");
        }
        break;
    }
    case kWindowMenu: {
        const bool can = hooks_.canOpenSecondInstance && hooks_.canOpenSecondInstance();
        platform::AppendItem(popup, MF_STRING | (can ? MF_ENABLED : MF_GRAYED), kNewInstanceCommand,
                             "&New Instance");
        platform::AppendItem(popup, MF_SEPARATOR, 0, nullptr);
        const std::vector<std::string> titles =
            hooks_.instanceTitles ? hooks_.instanceTitles() : std::vector<std::string>{};
        for (size_t i = 0; i < titles.size(); ++i) {
            const int number = static_cast<int>(i + 1);
            // The ampersand makes the number the item's access key: instance 2 reads "&2 " and
            // then its title.
            const std::string text = "&" + std::to_string(number) + " " + titles[i];
            platform::AppendItem(popup, MF_STRING | (number == number_ ? MF_CHECKED : 0),
                                 static_cast<UINT>(kInstanceCommandBase + number), text.c_str());
        }
        break;
    }
    default:
        break;
    }
}

void HostMenus::StateClose(HWND window) const
{
    // FALSE asks for the window's own copy of the system menu, so greying Close here leaves other
    // windows alone.
    if (HMENU system = GetSystemMenu(window, FALSE)) {
        EnableMenuItem(system, SC_CLOSE, MF_BYCOMMAND | (closeStays_ ? MF_GRAYED : MF_ENABLED));
    }
}

bool HostMenus::Command(UINT id) const
{
    const auto &registrations = host_.Registrations();
    if (id >= kMacroCommandBase && id < kMacroCommandBase + registrations.size()) {
        // The text is copied: the command may register anew as it runs.
        const std::string text = registrations[id - kMacroCommandBase].functionText;
        if (hooks_.runCommand) {
            hooks_.runCommand(text);
        }
        return true;
    }
    if (id >= kAddInCommandBase && id < kAddInCommandBase + AddInsOf(host_).size()) {
        // Choosing an add-in only shows that it is loaded.
        return true;
    }
    if (id == kNewInstanceCommand) {
        // Asked again here, as the answer may have changed since the popup was filled.
        if (hooks_.openSecondInstance &&
            (!hooks_.canOpenSecondInstance || hooks_.canOpenSecondInstance())) {
            hooks_.openSecondInstance();
        }
        return true;
    }
    const size_t instances = hooks_.instanceTitles ? hooks_.instanceTitles().size() : 0;
    // Instances count from 1, so the base itself is no item: with two titles, only 3101 and 3102
    // match.
    if (id > kInstanceCommandBase && id <= kInstanceCommandBase + instances) {
        if (hooks_.activateInstance) {
            hooks_.activateInstance(static_cast<int>(id - kInstanceCommandBase));
        }
        return true;
    }
    return false;
}

std::optional<LRESULT> HostMenus::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITMENUPOPUP:
        // The system menu is not one of the bar's popups, so it must not reach Fill, which would
        // empty it.
        if (platform::InitMenuPopupIsSystem(wParam, lParam)) {
            StateClose(window);
        } else {
            Fill(platform::InitMenuPopupMenu(wParam, lParam),
                 platform::InitMenuPopupPlace(wParam, lParam));
        }
        return 0;
    case WM_MENUSELECT: {
        const UINT flags = platform::MenuSelectFlags(wParam, lParam);
        const bool greyedClose = flags != kMenuModeEnds && (flags & MF_SYSMENU) != 0 &&
                                 (flags & MF_GRAYED) != 0 &&
                                 platform::MenuSelectId(wParam, lParam) == SC_CLOSE;
        // Highlighting anything else, or leaving the menu, clears the text.
        SetStatus(greyedClose ? std::optional<std::string>(kFirstInstanceStays) : std::nullopt);
        return 0;
    }
    case WM_COMMAND:
        if (Command(platform::CommandId(wParam, lParam))) {
            return 0;
        }
        // An id that is not of these menus goes back to the window to handle.
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void HostMenus::SetStatus(std::optional<std::string> status)
{
    // WM_MENUSELECT comes with each move of the highlight, so an unchanged text must not call the
    // hook again.
    if (status == status_) {
        return;
    }
    // Stored before the hook is called, so that a hook reading Status() gets the new text.
    status_ = std::move(status);
    if (hooks_.statusChanged) {
        hooks_.statusChanged();
    }
}

} // namespace sheethost
