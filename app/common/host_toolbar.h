// The host main window's toolbar, written once against the platform for both
// host programs: its Zoom button (a BUTTON), which runs the add-in's command,
// and its zoom box (a CBS_DROPDOWN COMBOBOX) with the host's own zooms in its
// list, the active window's zoom in its field, a typed zoom taken with
// Enter, Escape and Tab giving the keyboard back to the sheet, and Alt+Z
// (or Tab from the sheet) giving it to the box.
#pragma once

#include "host_platform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sheethost {

// The toolbar's controls' ids; the menus' are host_menus.h's.
inline constexpr int kToolbarButtonId = 100;
inline constexpr int kZoomBoxId = 103;

// Alt and this key give the zoom box the keyboard, as its tip says.
inline constexpr char kZoomBoxKey = 'Z';
inline constexpr char kZoomBoxTip[] = "Zoom box (Alt+Z)";
// "400%" and a little more: what the box takes of a typed zoom.
inline constexpr int kZoomBoxTextLimit = 6;
// The zooms the zoom box's list offers, in its order; 0 stands for the
// selection ("Selection"), which the host fits into the window.
inline constexpr int16_t kZoomPresets[] = {400, 200, 100, 75, 50, 25, 10, 0};

// What the zoom box reads a typed zoom as: a whole percentage, with or
// without its "%", spaces around it allowed ("125", " 125% "); none for
// anything else. The host refuses one outside its range as it zooms.
std::optional<int16_t> ReadZoomBoxText(std::string_view text);

// What the toolbar asks of its window and program.
struct ToolbarHooks {
    // The command the button runs (the first one registered); none while
    // there is none, when the button is greyed.
    std::function<std::optional<std::string>()> command;
    std::function<void(const std::string &functionText)> runCommand;
    // The active window's zoom, and zooming it: to a percentage, or to fit
    // the selection for none; answers whether the host took it.
    std::function<int16_t()> zoom;
    std::function<bool(std::optional<int16_t> zoom)> zoomWindow;
    // Gives the keyboard back to the sheet.
    std::function<void()> sheetKeys;
};

class HostToolbar {
public:
    // Creates the button and the zoom box in window's client area, across
    // the top, in the toolbar's height.
    HostToolbar(HWND window, ToolbarHooks hooks);
    ~HostToolbar();
    HostToolbar(const HostToolbar &) = delete;
    HostToolbar &operator=(const HostToolbar &) = delete;

    HWND Button() const { return button_; }
    HWND ZoomBox() const { return zoomBox_; }

    // Shows the state the toolbar reflects: the button enabled while there
    // is a command, and, while no one types in it, the window's zoom in the
    // box.
    void Show();
    // Gives the zoom box the keyboard, its text all selected.
    void FocusZoomBox();

    // A control's tip: the button's command, the zoom box's name with its
    // key; "" for any other window.
    std::string TipOf(HWND control) const;

    // The toolbar's part of the main window's procedure: the answer to a
    // message of its own (its controls' notifications, Tab and Alt+Z), none
    // for any other.
    std::optional<LRESULT> Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
    // The subclassed field's keys; none for those it leaves to the box.
    std::optional<LRESULT> FieldMessage(UINT message, WPARAM wParam);
    void ShowZoom();
    // Zooms the window to what was typed, or beeps and shows the window's
    // zoom again, all selected, when the host would refuse it.
    void EnterZoom();
    // A list entry was chosen: the window zooms to it.
    void ChooseZoom();
    void GiveBackKeys();
    bool Dropped() const;

    HWND window_;
    ToolbarHooks hooks_;
    HWND button_ = 0;
    HWND zoomBox_ = 0;
    HWND field_ = 0;
    WNDPROC fieldProc_ = nullptr; // the box's own, which the field's subclass passes on to
};

} // namespace sheethost
