// The host main window's toolbar on the platform's own controls, for both
// host programs (host_toolbar.h).
#include "host_toolbar.h"

#include "host_metrics.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <utility>

namespace sheethost {

namespace {

// Posted to the main window once a list entry is chosen: the box puts the
// entry's text into its field after it has told its parent, and the field
// is to show the zoom the window took ("Selection" fits it to some zoom).
constexpr UINT kShowZoomMessage = WM_USER + 1;

constexpr RECT kButtonPlace{4, 3, 60, kToolbarHeight - 3};
// The box's field stands in the toolbar; the rest of the height is where
// its list drops, room for every entry at either platform's row height.
constexpr int kZoomBoxLeft = 68;
constexpr int kZoomBoxWidth = 72;
constexpr int kZoomBoxDropHeight = 200;

// The platform calls the field's procedure by handle; each subclassed
// field finds its toolbar here.
std::map<HWND, HostToolbar *> &Fields()
{
    static std::map<HWND, HostToolbar *> fields;
    return fields;
}

std::string PresetText(int16_t preset)
{
    return preset == 0 ? std::string("Selection") : std::to_string(preset) + "%";
}

} // namespace

std::optional<int16_t> ReadZoomBoxText(std::string_view text)
{
    auto space = [](char c) { return c == ' '; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.back() == '%') {
        text.remove_suffix(1);
    }
    // Five digits already lie far beyond any zoom the host takes.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return static_cast<int16_t>(std::min(value, 0x7FFF));
}

HostToolbar::HostToolbar(HWND window, ToolbarHooks hooks)
    : window_(window), hooks_(std::move(hooks))
{
    button_ = platform::CreateChild("BUTTON", "Zoom", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                    kButtonPlace, window_, kToolbarButtonId);
    zoomBox_ = platform::CreateChild(
        "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN,
        {kZoomBoxLeft, 3, kZoomBoxLeft + kZoomBoxWidth, 3 + kZoomBoxDropHeight}, window_,
        kZoomBoxId);
    for (int16_t preset : kZoomPresets) {
        const std::string text = PresetText(preset);
        platform::Send(zoomBox_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    platform::Send(zoomBox_, CB_LIMITTEXT, kZoomBoxTextLimit, 0);
    // The field's keys come here first: Enter, Escape and Tab are the
    // field's alone, and the box tells its parent nothing of them.
    field_ = GetWindow(zoomBox_, GW_CHILD);
    Fields()[field_] = this;
    fieldProc_ = SubclassWindow(field_, FieldProc);
    Show();
}

HostToolbar::~HostToolbar()
{
    Fields().erase(field_);
}

void HostToolbar::Show()
{
    EnableWindow(button_, hooks_.command().has_value());
    if (GetFocus() != field_) {
        ShowZoom();
    }
}

void HostToolbar::ShowZoom()
{
    const std::string text = std::to_string(hooks_.zoom()) + "%";
    if (platform::WindowText(zoomBox_) != text) {
        platform::SetText(zoomBox_, text.c_str());
    }
    platform::Send(zoomBox_, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void HostToolbar::FocusZoomBox()
{
    if (GetFocus() == field_) {
        ShowZoom();
    } else {
        SetFocus(zoomBox_);
    }
}

void HostToolbar::GiveBackKeys()
{
    ShowZoom();
    hooks_.sheetKeys();
}

bool HostToolbar::Dropped() const
{
    return platform::Send(zoomBox_, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

std::string HostToolbar::TipOf(HWND control) const
{
    if (control == button_) {
        return hooks_.command().value_or("");
    }
    return control == zoomBox_ || control == field_ ? kZoomBoxTip : "";
}

void HostToolbar::EnterZoom()
{
    std::optional<int16_t> zoom = ReadZoomBoxText(platform::WindowText(field_));
    if (zoom && hooks_.zoomWindow(*zoom)) {
        GiveBackKeys();
        return;
    }
    MessageBeep(0);
    ShowZoom();
}

void HostToolbar::ChooseZoom()
{
    const LRESULT entry = platform::Send(zoomBox_, CB_GETCURSEL, 0, 0);
    if (entry < 0 || entry >= static_cast<LRESULT>(std::size(kZoomPresets))) {
        return;
    }
    const int16_t preset = kZoomPresets[entry];
    hooks_.zoomWindow(preset == 0 ? std::nullopt : std::optional<int16_t>(preset));
    platform::Post(window_, kShowZoomMessage, 0, 0);
}

LRESULT CALLBACK HostToolbar::FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = Fields().find(field);
    if (found == Fields().end()) {
        return DefWindowProc(field, message, wParam, lParam);
    }
    HostToolbar &toolbar = *found->second;
    if (std::optional<LRESULT> answer = toolbar.FieldMessage(message, wParam)) {
        return *answer;
    }
    return platform::CallProcedure(toolbar.fieldProc_, field, message, wParam, lParam);
}

std::optional<LRESULT> HostToolbar::FieldMessage(UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_KEYDOWN:
        // Enter and Escape on a dropped list are the box's: they close it.
        if (wParam == VK_RETURN && !Dropped()) {
            EnterZoom();
            return 0;
        }
        if ((wParam == VK_ESCAPE && !Dropped()) || wParam == VK_TAB) {
            GiveBackKeys();
            return 0;
        }
        return std::nullopt;
    case WM_CHAR:
        // The keys above come as characters too, which a field beeps at;
        // a dropped list may close on them.
        if ((wParam == '\r' || wParam == '\x1b' || wParam == '\t') && !Dropped()) {
            return 0;
        }
        return std::nullopt;
    case WM_SYSKEYDOWN:
        if (wParam == kZoomBoxKey) {
            ShowZoom();
            return 0;
        }
        return std::nullopt;
    case WM_SYSCHAR:
        // The zoom box's key is no menu's mnemonic.
        if (std::toupper(static_cast<int>(wParam)) == kZoomBoxKey) {
            return 0;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> HostToolbar::Handle(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: {
        const UINT id = platform::CommandId(wParam, lParam);
        const UINT code = platform::CommandCode(wParam, lParam);
        if (id == kToolbarButtonId && platform::CommandWindow(wParam, lParam) == button_) {
            if (code == BN_CLICKED) {
                // The keyboard goes back to the sheet from the button, where
                // the command's dialog gives it back as it closes.
                hooks_.sheetKeys();
                if (std::optional<std::string> command = hooks_.command()) {
                    hooks_.runCommand(*command);
                }
            }
            return 0;
        }
        if (id == kZoomBoxId && platform::CommandWindow(wParam, lParam) == zoomBox_) {
            if (code == CBN_SELENDOK) {
                ChooseZoom();
            } else if (code == CBN_KILLFOCUS) {
                ShowZoom();
            }
            return 0;
        }
        return std::nullopt;
    }
    case kShowZoomMessage:
        ShowZoom();
        return 0;
    case WM_KEYDOWN:
        // The sheet and the zoom box are the window's two tab stops.
        if (wParam == VK_TAB) {
            FocusZoomBox();
            return 0;
        }
        return std::nullopt;
    case WM_SYSKEYDOWN:
        if (wParam == kZoomBoxKey) {
            FocusZoomBox();
            return 0;
        }
        return std::nullopt;
    case WM_SYSCHAR:
        if (std::toupper(static_cast<int>(wParam)) == kZoomBoxKey) {
            return 0;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace sheethost
