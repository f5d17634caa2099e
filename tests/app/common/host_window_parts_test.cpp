// The host main window's parts as both programs make them, on the stand-in
// window manager: the layout of its client area at every size, the grid
// window and the host's window following the main window's size, and the
// keyboard and the wheel handed to the grid.
#include "host_window_parts.h"

#include <win16/desktop.h>

#include <gtest/gtest.h>

#include <map>

namespace {

using sheethost::GridRect;
using sheethost::kStatusBarHeight;
using sheethost::kToolbarHeight;

// Rectangles are given as left, top, right, bottom. Neighbours share an edge: at a height of 400
// the grid ends and the status bar begins at 400 - kStatusBarHeight. The toolbar keeps its full
// height even in a window of no height, and a negative width counts as 0.
TEST(HostWindowLayout, TheToolbarTheGridAndTheStatusBarShareTheClientAreaTopToBottom)
{
    const struct {
        int width, height;
        GridRect toolbar, grid, status;
    } cases[] = {
        {632,
         400,
         {0, 0, 632, kToolbarHeight},
         {0, kToolbarHeight, 632, 400 - kStatusBarHeight},
         {0, 400 - kStatusBarHeight, 632, 400}},
        // Too low for the grid: the status bar keeps below the toolbar, and
        // no rectangle turns inside out.
        {100,
         30,
         {0, 0, 100, kToolbarHeight},
         {0, kToolbarHeight, 100, kToolbarHeight},
         {0, kToolbarHeight, 100, 30}},
        {0,
         0,
         {0, 0, 0, kToolbarHeight},
         {0, kToolbarHeight, 0, kToolbarHeight},
         {0, kToolbarHeight, 0, kToolbarHeight}},
        {-5,
         10,
         {0, 0, 0, kToolbarHeight},
         {0, kToolbarHeight, 0, kToolbarHeight},
         {0, kToolbarHeight, 0, kToolbarHeight}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const sheethost::HostWindowLayout layout = sheethost::LayOutHostWindow(c.width, c.height);
        EXPECT_EQ(layout.toolbar, c.toolbar);
        EXPECT_EQ(layout.grid, c.grid);
        EXPECT_EQ(layout.status, c.status);
    }
}

// Lets the one window procedure find the parts that belong to a window. The pointers are not
// owned; the fixture's parts_ owns the object.
std::map<HWND, sheethost::HostWindowParts *> partsOf;

LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = partsOf.find(window);
    // A window not yet in the map, as during its creation, gets the default handling.
    if (found != partsOf.end()) {
        if (std::optional<LRESULT> answer =
                found->second->Handle(window, message, wParam, lParam)) {
            return *answer;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class HostWindowPartsTest : public ::testing::Test {
protected:
    // The parts exist before the window, and the window is entered in the map before Attach, so
    // that messages sent to it while the parts attach already reach their Handle.
    void SetUp() override
    {
        win16::ResetDesktop();
        win16::SetScreenSize(1024, 768);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the grid's class.
        ASSERT_TRUE(sheethost::RegisterGridWindowClass());
        sheethost::HostWindowParts::Hooks hooks;
        hooks.runCommand = [](const std::string &) { return std::string(); };
        hooks.changed = [this] { ++changes_; };
        parts_.emplace(host_, 1, hooks, false);
        window_ = win16::CreateTopLevelWindow("host", "Host", {0, 0, 640, 480}, MainProc, 1);
        partsOf[window_] = &*parts_;
        parts_->Attach(window_);
    }
    void TearDown() override
    {
        // Emptied before the desktop is reset, so that messages sent from then on find no parts,
        // and so that no pointer outlives the fixture.
        partsOf.clear();
        win16::ResetDesktop();
    }

    // The grid window's place in the main window's client coordinates, worked out from screen
    // rectangles so that it can be compared with Layout().grid.
    RECT GridPlace() const
    {
        RECT grid;
        GetWindowRect(parts_->Grid().Window(), &grid);
        RECT main;
        GetWindowRect(window_, &main);
        RECT client;
        GetClientRect(window_, &client);
        // The client area's screen origin, inside the frame and below the
        // caption.
        const int side = ((main.right - main.left) - client.right) / 2;
        const int left = main.left + side;
        // Measured up from the bottom, since the caption makes the frame thicker at the top. This
        // takes the bottom border to be as thick as the sides: a 640 wide window with a 632 wide
        // client area has sides of 4, so the client area ends 4 above the window's bottom.
        const int top = main.bottom - side - client.bottom;
        return {static_cast<int16_t>(grid.left - left), static_cast<int16_t>(grid.top - top),
                static_cast<int16_t>(grid.right - left), static_cast<int16_t>(grid.bottom - top)};
    }

    // Declared before parts_, which is built on it, so it is destroyed after it.
    sheet::Host host_;
    std::optional<sheethost::HostWindowParts> parts_;
    HWND window_ = 0;
    int changes_ = 0;
};

TEST_F(HostWindowPartsTest, TheGridWindowAndTheHostsWindowFollowTheMainWindowsSize)
{
    for (const auto &[width, height] : {std::pair{640, 480}, std::pair{500, 300}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        MoveWindow(window_, 0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height), TRUE);
        // Checks that the real window sits where the layout says; the layout's own numbers are
        // tested above.
        const GridRect expected = parts_->Layout().grid;
        const RECT place = GridPlace();
        EXPECT_EQ((GridRect{place.left, place.top, place.right, place.bottom}), expected);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height of
        // the cells' area, which is what the host's window must be given.
        RECT cells;
        GetClientRect(parts_->Grid().Window(), &cells);
        EXPECT_EQ(host_.ActiveWindow().width, cells.right);
        EXPECT_EQ(host_.ActiveWindow().height, cells.bottom);
        EXPECT_LT(cells.right, expected.right - expected.left) << "its own bars take their room";
    }
}

TEST_F(HostWindowPartsTest, ThePressAndTheKeyboardGoToTheGridAndChangesAreShown)
{
    EXPECT_EQ(GetFocus(), parts_->Grid().Window());
    // Takes the keyboard off the grid first, so that the press has something to bring back.
    SetFocus(parts_->Toolbar().Button());
    // Sent to the main window itself, not to the grid, at x 5 and y 400 of its client area.
    SendMessage(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 400));
    EXPECT_EQ(GetFocus(), parts_->Grid().Window());
    // Focus given to the main window is passed on to the grid.
    SetFocus(window_);
    EXPECT_EQ(GetFocus(), parts_->Grid().Window());

    // Setting up may already have reported changes, so the count is compared with this one rather
    // than with zero.
    const int before = changes_;
    host_.ActiveWindow().scroll = sheet::Cell{3, 0};
    // One notch backwards, sent to the main window, must scroll the sheet down by kWheelRows from
    // row 3.
    SendMessage(window_, WM_MOUSEWHEEL, static_cast<WPARAM>(-WHEEL_DELTA), 0);
    EXPECT_EQ(host_.ActiveWindow().scroll.row, 3 + sheethost::kWheelRows);
    EXPECT_GT(changes_, before);
    EXPECT_EQ(parts_->Status(), "Ready");
}

} // namespace
