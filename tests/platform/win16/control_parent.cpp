/*
 * Gives control tests a parent window and a record of what its controls send to it. SetUp clears
 * the desktop and creates the parent, and Child puts controls in it. Their WM_COMMAND and
 * WM_HSCROLL messages reach ParentProc, which turns each into a text that Heard hands over once.
 * The record and the hook belong to the program and not to a test object, because a window
 * procedure is a plain function, so SetUp resets both. Press, Release, Click and Key send messages
 * straight to a control, while Input goes through the desktop's dispatch.
 */
#include "control_parent.h"
#include "support/notification_names.h"

#include <win16/control_class.h>
#include <win16/windowsx.h>

#include <cstdio>

std::function<void(WORD id, WORD code)> ControlParent::onCommand;

namespace {

std::vector<std::string> heard;

std::string ScrollName(WPARAM code)
{
    switch (code) {
    case SB_LINEUP:
        return "SB_LINEUP";
    case SB_LINEDOWN:
        return "SB_LINEDOWN";
    case SB_THUMBTRACK:
        return "SB_THUMBTRACK";
    case SB_ENDSCROLL:
        return "SB_ENDSCROLL";
    default:
        return "scroll code " + std::to_string(code);
    }
}

// A notification names its sender's handle: one of the parent's children,
// with the id that WM_COMMAND gives.
std::string Sender(HWND parent, HWND sender, int id)
{
    // A negative id skips the id check, for scroll messages, which carry no control id. A proper
    // sender adds nothing to the text, so tests can compare with plain texts such as "EN_CHANGE
    // 101".
    bool known =
        IsWindow(sender) && GetParent(sender) == parent && (id < 0 || GetDlgCtrlID(sender) == id);
    return known ? "" : " (from a stranger)";
}

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Read through the message crackers, as the add-in reads them, so that
    // every notification these tests check proves them too.
    case WM_COMMAND: {
        WORD id = GET_WM_COMMAND_ID(wParam, lParam);
        WORD code = GET_WM_COMMAND_CMD(wParam, lParam);
        // Recorded before the hook runs, so notifications that the hook itself provokes come later
        // in the list.
        heard.push_back(NotificationName(code) + " " + std::to_string(id) +
                        Sender(window, GET_WM_COMMAND_HWND(wParam, lParam), id));
        if (ControlParent::onCommand) {
            ControlParent::onCommand(id, code);
        }
        return 0;
    }
    case WM_HSCROLL:
        // The position is a signed 16-bit number. Without the cast, -1 would be recorded as 65535.
        heard.push_back(ScrollName(GET_WM_HSCROLL_CODE(wParam, lParam)) + " " +
                        std::to_string(static_cast<int16_t>(GET_WM_HSCROLL_POS(wParam, lParam))) +
                        Sender(window, GET_WM_HSCROLL_HWND(wParam, lParam), -1));
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

const win16::WindowView *Find(const std::vector<win16::WindowView> &windows, HWND handle)
{
    for (const win16::WindowView &window : windows) {
        if (window.handle == handle) {
            return &window;
        }
        // Searches the children before the next sibling. The pointer returned points into the
        // given vector and is good only as long as that lives.
        if (const win16::WindowView *child = Find(window.children, handle)) {
            return child;
        }
    }
    return nullptr;
}

} // namespace

void ControlParent::SetUp()
{
    win16::ResetDesktop();
    // Comes after the reset, so anything the old windows sent while they were destroyed is dropped
    // too.
    heard.clear();
    onCommand = nullptr;
    win16::RegisterControlClass("test parent", ParentProc, nullptr);
    parent = CreateWindow("test parent", "Parent", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, 0, 0,
                          0, nullptr);
    ASSERT_NE(parent, 0);
}

void ControlParent::TearDown()
{
    // Cleared before the windows go, because the hook may refer to locals of a test body that has
    // already ended.
    onCommand = nullptr;
    win16::ResetDesktop();
}

HWND ControlParent::Child(const char *className, DWORD style, int16_t x, int16_t y, int16_t width,
                          int16_t height, WORD id, const char *text)
{
    HWND child = CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                              parent, id, 0, nullptr);
    EXPECT_NE(child, 0) << "no window of class " << className;
    return child;
}

std::vector<std::string> ControlParent::Heard()
{
    std::vector<std::string> result;
    result.swap(heard);
    return result;
}

win16::WindowView ControlParent::View(HWND control)
{
    win16::Snapshot snapshot = win16::TakeSnapshot();
    const win16::WindowView *view = Find(snapshot.windows, control);
    EXPECT_NE(view, nullptr) << "the snapshot does not show window " << control;
    // Returns a copy, since view points into a snapshot that ends with this method.
    return view != nullptr ? *view : win16::WindowView{};
}

void ControlParent::Press(HWND control, int x, int y)
{
    SendMessage(control, WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
}

void ControlParent::Release(HWND control, int x, int y)
{
    SendMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void ControlParent::Click(HWND control, int x, int y)
{
    Press(control, x, y);
    Release(control, x, y);
}

void ControlParent::Key(HWND control, WPARAM key, LPARAM flags)
{
    SendMessage(control, WM_KEYDOWN, key, flags);
    SendMessage(control, WM_KEYUP, key, flags);
}

void ControlParent::Input(win16::InputEvent::Kind kind, HWND control, int x, int y)
{
    RECT rect;
    GetWindowRect(control, &rect);
    win16::InputEvent event;
    event.kind = kind;
    // Input events are in screen pixels. For a control whose corner is at 110, 70 on the screen,
    // the point 3, 4 becomes 113, 74.
    event.x = static_cast<int16_t>(rect.left + x);
    event.y = static_cast<int16_t>(rect.top + y);
    win16::DispatchInput(event);
}
