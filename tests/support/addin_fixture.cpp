/*
 * Sets up a simulated desktop with a host window and the loaded add-in, then runs the command
 * against scripted input and reads back what it shows. SetUp also clears the add-in's globals,
 * which outlive a single test. The dialog readers go through the active modal window, so they need
 * a dialog to be open when they run. Whatever the script, the host log and the globals still hold
 * afterwards is checked by RunCommand, ExpectNothingLeft and TearDown.
 */
#include "support/addin_fixture.h"

#include "settings/text_capacities.h"
#include "support/host_calls.h"

#include <win16/profile.h>

#include <functional>

namespace {

// Finds a window's view in a snapshot tree.
const win16::WindowView *FindView(const std::vector<win16::WindowView> &views,
                                  const std::function<bool(const win16::WindowView &)> &match)
{
    // Depth first, a view before its children. The result points into the tree passed in and is
    // valid only as long as that tree.
    for (const win16::WindowView &view : views) {
        if (match(view)) {
            return &view;
        }
        if (const win16::WindowView *child = FindView(view.children, match)) {
            return child;
        }
    }
    return nullptr;
}

LRESULT HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

void AddIn::SetUp()
{
    win16::ResetDesktop();
    TempWindowsDirectory::SetUp();
    ScratchReset();
    // The add-in's state is global, so values from the previous test would otherwise still be
    // here.
    liveSettings = ZoomSettings{};
    draftSettings = ZoomSettings{};
    focusedField = 0;
    activeInstance = 0;
    win16::SetScreenSize(1024, 768);
    hostWindow =
        win16::CreateTopLevelWindow("host", "Sheet host", RECT{0, 0, 1024, 768}, HostWindowProc, 1);
    host.SetMainWindow(hostWindow);
    host.SetCallingModule("tavixl.xll");
    instance = win16::NewInstanceHandle("TAVIXL");
    // Runs once the host has its window and calling module. A failure leaves SetUp here, before
    // the script is attached.
    ASSERT_EQ(LibMain(instance, 0, 0, nullptr), 1);
    win16::SetInputSource(&script);
}

void AddIn::TearDown()
{
    // The script is a member of this fixture, so the desktop must let go of it before the fixture
    // is destroyed.
    win16::SetInputSource(nullptr);
    // Leftover steps mean that the flow ended sooner than the test expected.
    EXPECT_TRUE(script.Finished()) << "scripted steps were left over";
    TempWindowsDirectory::TearDown();
}

void AddIn::StoreSettings(const std::string &line)
{
    WritePrivateProfileString(ZOOM_PROFILE_SECTION, ZOOM_PROFILE_KEY, line.c_str(),
                              ZOOM_PROFILE_FILE);
}

std::string AddIn::StoredSettings()
{
    // A stored line that doesn't fit is cut to this size, terminator included.
    char line[ZOOM_LINE_SIZE];
    GetPrivateProfileString(ZOOM_PROFILE_SECTION, ZOOM_PROFILE_KEY, "", line, sizeof line,
                            ZOOM_PROFILE_FILE);
    return line;
}

void AddIn::RunCommand()
{
    EXPECT_EQ(KORVIVISTELXLL(), TRUE);
    EXPECT_EQ(activeInstance, 0);
    EXPECT_EQ(win16::ActiveModalWindow(), 0);
}

HWND AddIn::Dialog() const
{
    return win16::ActiveModalWindow();
}

std::string AddIn::Text(int16_t id) const
{
    char text[256];
    GetDlgItemText(Dialog(), id, text, sizeof text);
    return text;
}

std::string AddIn::WindowText(HWND window) const
{
    char text[256];
    GetWindowText(window, text, sizeof text);
    return text;
}

std::vector<std::string> AddIn::Entries(int16_t id) const
{
    std::vector<std::string> entries;
    int count = static_cast<int>(SendDlgItemMessage(Dialog(), id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; i++) {
        // LB_GETTEXT is given no buffer size, so an entry must fit in 63 characters and its
        // terminator. Starting empty gives "" if nothing is written.
        char text[64] = "";
        SendDlgItemMessage(Dialog(), id, LB_GETTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

int AddIn::Selected(int16_t id) const
{
    // Narrowing to 16 bits keeps "no selection" negative: a result of 65535 becomes -1.
    return static_cast<int16_t>(SendDlgItemMessage(Dialog(), id, LB_GETCURSEL, 0, 0));
}

bool AddIn::Enabled(int16_t id) const
{
    return IsWindowEnabled(GetDlgItem(Dialog(), id));
}

bool AddIn::Focused(int16_t id) const
{
    return GetFocus() == GetDlgItem(Dialog(), id);
}

RECT AddIn::Rect(HWND window) const
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

win16::WindowView AddIn::View(int16_t id) const
{
    HWND control = GetDlgItem(Dialog(), id);
    win16::Snapshot snapshot = win16::TakeSnapshot();
    const win16::WindowView *view =
        FindView(snapshot.windows, [&](const win16::WindowView &v) { return v.handle == control; });
    EXPECT_NE(view, nullptr) << "control " << id << " is not on the screen";
    // Returned as a copy, because the snapshot ends with this call. A missing control records a
    // failure and gives an empty view.
    return view ? *view : win16::WindowView{};
}

bool AddIn::ShowsText(HWND window, const std::string &text) const
{
    win16::Snapshot snapshot = win16::TakeSnapshot();
    const win16::WindowView *top =
        FindView(snapshot.windows, [&](const win16::WindowView &v) { return v.handle == window; });
    // The second search covers the window itself and its descendants at any depth. Its temporary
    // list lasts until the comparison with nullptr is done.
    return top != nullptr &&
           FindView({*top}, [&](const win16::WindowView &v) { return v.text == text; }) != nullptr;
}

void AddIn::MovePointer(int16_t x, int16_t y)
{
    win16::InputEvent move;
    move.kind = win16::InputEvent::Kind::PointerMove;
    move.x = x;
    move.y = y;
    // Dispatched directly, so it takes no step from the script.
    win16::DispatchInput(move);
}

std::string AddIn::StatusBar() const
{
    return host.StatusMessage().value_or("(normal)");
}

std::vector<std::string> AddIn::HostCalls()
{
    return TakeHostCalls(host);
}

void AddIn::ExpectNothingLeft()
{
    EXPECT_EQ(scratchUsed, 0);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_TRUE(host.FreeErrors().empty());
    EXPECT_EQ(activeInstance, 0);
}
