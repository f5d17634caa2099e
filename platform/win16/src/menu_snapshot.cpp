// The menus as the snapshot shows them: a window's menu bar and system
// menu box, and the popups open in menu mode, with what each item shows.
#include "desktop_state.h"

namespace win16::detail {

namespace {

// Builds one item's view from its record and the two marks the caller worked out. The mnemonic is
// read from the label, so view.text has to be filled before it.
MenuItemView ItemView(const MenuItem &item, RECT rect, bool highlighted, bool open)
{
    MenuItemView view;
    view.text = MenuLabel(item.text);
    view.shortcut = MenuShortcut(item.text);
    view.mnemonic = MnemonicKey(view.text);
    view.rect = rect;
    view.separator = (item.flags & MF_SEPARATOR) != 0;
    view.popup = (item.flags & MF_POPUP) != 0;
    // A popup item's id holds the handle of the menu it opens, so the view gives 0 rather than let
    // it pass for a command.
    view.id = view.separator || view.popup ? 0 : item.id;
    // An item with MF_DISABLED alone is neither enabled nor grayed.
    view.enabled = (item.flags & (MF_GRAYED | MF_DISABLED)) == 0;
    view.grayed = (item.flags & MF_GRAYED) != 0;
    view.checked = (item.flags & MF_CHECKED) != 0;
    view.highlighted = highlighted;
    view.open = open;
    return view;
}

} // namespace

// The system menu box is filled in before the test for a menu, because a window without a bar can
// still have one.
void AddMenuBarView(const Window &window, WindowView &view)
{
    const MenuMode &mode = TheDesktop().menuMode;
    bool inMode = mode.window == window.handle;
    bool open = inMode && !mode.popups.empty();
    view.systemMenuBox = SystemMenuBoxRect(window);
    view.systemMenuHighlighted = inMode && mode.barPlace == kSystemPlace;
    view.systemMenuOpen = view.systemMenuHighlighted && open;
    if (window.menu == 0) {
        return;
    }
    view.menuBarRect = MenuBarScreenRect(window);
    std::vector<RECT> rects = MenuBarItemRects(window);
    const std::vector<MenuItem> &items = RequireMenu(window.menu, "TakeSnapshot").items;
    for (size_t i = 0; i < items.size(); ++i) {
        // kNoBarPlace and kSystemPlace are negative, so with either of them no item matches.
        bool highlighted = inMode && mode.barPlace == static_cast<int>(i);
        view.menuBar.push_back(ItemView(items[i], rects[i], highlighted, highlighted && open));
    }
}

void AddOpenPopupViews(std::vector<WindowView> &windows)
{
    const MenuMode &mode = TheDesktop().menuMode;
    if (Lookup(mode.window) == nullptr) {
        return;
    }
    for (size_t level = 0; level < mode.popups.size(); ++level) {
        const OpenPopup &popup = mode.popups[level];
        auto found = TheDesktop().menus.find(popup.menu);
        // A popup whose menu was destroyed while open is left out; the levels after it are still
        // shown.
        if (found == TheDesktop().menus.end()) {
            continue;
        }
        PopupLayout layout = LayOutOpenPopup(popup);
        WindowView view;
        view.className = "#32768";
        view.kind = "menu";
        view.rect = layout.rect;
        view.client = layout.rect;
        view.menu = popup.menu;
        view.menuWindow = mode.window;
        view.systemMenu = popup.system;
        const std::vector<MenuItem> &items = found->second.items;
        for (size_t i = 0; i < items.size(); ++i) {
            bool highlighted = popup.highlighted == static_cast<int>(i);
            // With two popups open, the highlighted item of level 0 counts as open (0 + 1 < 2),
            // that of level 1 does not.
            bool open = highlighted && level + 1 < mode.popups.size();
            view.menuItems.push_back(ItemView(items[i], layout.items[i], highlighted, open));
        }
        windows.push_back(std::move(view));
    }
}

} // namespace win16::detail
