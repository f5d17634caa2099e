// The host main window's mouse and keyboard: selecting cells, ranges,
// columns and rows on its grid window, moving the active cell and keeping
// it in view, and scrolling with the grid window's own scroll bars and the
// wheel.
#include "machine_fixture.h"

#include <gtest/gtest.h>

namespace {

using Kind = win16::InputEvent::Kind;

class HostFrame : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        StartMachine();
    }

    sheethost::Machine::Frame &Frame() { return machine_->FirstFrame(); }
    sheet::Window &Window() { return Frame().Host().ActiveWindow(); }

    // The screen point inside a cell, a column heading or a row heading.
    std::pair<int, int> ScreenOf(int clientX, int clientY)
    {
        RECT window;
        GetWindowRect(Frame().Window(), &window);
        RECT client;
        GetClientRect(Frame().Window(), &client);
        int side = ((window.right - window.left) - client.right) / 2;
        return {window.left + side + clientX, window.bottom - side - client.bottom + clientY};
    }
    std::pair<int, int> CellPoint(int row, int column)
    {
        sheethost::GridGeometry grid = Frame().Grid();
        sheethost::GridRect area = grid.CellArea();
        for (const auto &r : grid.rows) {
            for (const auto &c : grid.columns) {
                if (r.index == row && c.index == column) {
                    return ScreenOf(area.left + c.start + c.size / 2,
                                    area.top + r.start + r.size / 2);
                }
            }
        }
        ADD_FAILURE() << "cell " << row << "," << column << " is not shown";
        return {0, 0};
    }

    void Send(Kind kind, std::pair<int, int> at)
    {
        machine_->HandleInput(At(kind, at.first, at.second));
    }
    void Click(std::pair<int, int> at)
    {
        Send(Kind::PointerMove, at);
        Send(Kind::ButtonDown, at);
        Send(Kind::ButtonUp, at);
    }
    void Press(uint16_t key, win16::Modifiers modifiers = {})
    {
        machine_->HandleInput(Key(key, modifiers));
    }
    void Turn(int16_t delta, std::pair<int, int> at)
    {
        win16::InputEvent wheel = At(Kind::Wheel, at.first, at.second);
        wheel.delta = delta;
        machine_->HandleInput(wheel);
    }
    // The grid window's own bar, as the window manager shows it, in
    // screen pixels.
    win16::ScrollBarView Bar(bool vertical)
    {
        for (const win16::WindowView &top : win16::TakeSnapshot().windows) {
            for (const win16::WindowView &child : top.children) {
                if (child.handle == Frame().GridWindowHandle()) {
                    return vertical ? child.verticalBar : child.horizontalBar;
                }
            }
        }
        ADD_FAILURE() << "the grid window is not on the screen";
        return {};
    }
    // The host scrolled by the model, as the add-in or a script would:
    // the bars follow as the machine takes its next snapshot.
    void ScrollTo(sheet::Cell scroll)
    {
        Window().scroll = scroll;
        Frame().SyncScrollBars();
    }
    std::pair<int, int> ScreenMiddle(const RECT &rect)
    {
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

// A window's selection is a list of areas, hence the vector. An area gives first row, last row,
// first column, last column: {2, 5, 4, 6} is rows 2 to 5 of columns 4 to 6.
std::vector<sheet::Area> One(sheet::Area area)
{
    return {area};
}

// sheethost.exe lays out its host windows in the window manager's terms
// as the host programs know them: they must be the window manager's own,
// the menu bar between the caption and the client area.
TEST_F(HostFrame, TheWindowManagersFrameAndCaptionAreTheOnesTheHostProgramsLayOutBy)
{
    RECT window;
    GetWindowRect(Frame().Window(), &window);
    RECT client;
    GetClientRect(Frame().Window(), &client);
    EXPECT_EQ((window.right - window.left) - client.right, 2 * sheethost::kStandInFrameWidth);
    EXPECT_EQ((window.bottom - window.top) - client.bottom, 2 * sheethost::kStandInFrameWidth +
                                                                sheethost::kStandInCaptionHeight +
                                                                sheethost::kMenuBarHeight);
    EXPECT_NE(GetMenu(Frame().Window()), HMENU{});
    EXPECT_NE(GetSystemMenu(Frame().Window(), FALSE), HMENU{});
}

// The window manager's scroll bars are as wide as the host window's, so
// that the host's cell area stays where it is on them.
TEST_F(HostFrame, TheWindowManagersScrollBarsAreAsWideAsTheHostWindowsOwn)
{
    HWND scrolled = CreateWindow("static", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0,
                                 0, 200, 100, 0, 0, 0, nullptr);
    RECT client;
    GetClientRect(scrolled, &client);
    EXPECT_EQ(200 - client.right, sheethost::kScrollBarSize);
    EXPECT_EQ(100 - client.bottom, sheethost::kScrollBarSize);
    DestroyWindow(scrolled);
}

TEST_F(HostFrame, ZoomBoxShowsTheZoomAndItsDropDownAppliesTheHostsOwnZooms)
{
    const HWND box = Frame().Toolbar().ZoomBox();
    auto view = [&] {
        for (const win16::WindowView &window : win16::TakeSnapshot().windows) {
            for (const win16::WindowView &child : window.children) {
                if (child.handle == box) {
                    return child;
                }
            }
        }
        ADD_FAILURE() << "no zoom box";
        return win16::WindowView{};
    };
    auto list = [&] {
        for (const win16::WindowView &window : win16::TakeSnapshot().windows) {
            if (window.handle == view().droppedList) {
                return window;
            }
        }
        ADD_FAILURE() << "no dropped list";
        return win16::WindowView{};
    };
    // A point of the dropped list's entry, on the screen.
    auto entry = [&](int index) {
        win16::WindowView shown = list();
        return std::pair<int, int>{shown.client.left +
                                       (shown.itemArea.left + shown.itemArea.right) / 2,
                                   shown.client.top + shown.itemArea.top +
                                       index * shown.itemHeight + shown.itemHeight / 2};
    };
    auto button = [&] {
        win16::WindowView shown = view();
        return std::pair<int, int>{
            shown.client.left + (shown.comboButton.left + shown.comboButton.right) / 2,
            shown.client.top + (shown.comboButton.top + shown.comboButton.bottom) / 2};
    };
    EXPECT_EQ(view().text, "100%");
    Window().zoom = 125;
    Frame().Changed();
    EXPECT_EQ(view().text, "125%");

    Frame().Host().ClearLog(); // the add-in's opening calls
    Click(button());
    EXPECT_TRUE(view().dropped);
    EXPECT_EQ(list().entries, (std::vector<std::string>{"400%", "200%", "100%", "75%", "50%", "25%",
                                                        "10%", "Selection"}));
    EXPECT_GE(list().rect.top, view().rect.bottom); // below the box
    Click(entry(4));
    EXPECT_EQ(Window().zoom, 50);
    EXPECT_FALSE(view().dropped);
    EXPECT_EQ(view().text, "50%");
    EXPECT_TRUE(Frame().Host().Log().empty()); // the host's own zoom, no add-in's call

    // Selection fits the selection, as ZOOM does, and shows the zoom it
    // fits at.
    Window().selection = One({0, 3, 0, 3});
    Click(button());
    Click(entry(7));
    const int16_t fit = Frame().Host().FitZoom({0, 3, 0, 3});
    EXPECT_EQ(Window().zoom, fit);
    EXPECT_EQ(view().text, std::to_string(fit) + "%");

    // The button closes its list again, and so does Escape; the arrow
    // keys do not wander off into the menu bar.
    Click(button());
    Click(button());
    EXPECT_FALSE(view().dropped);
    Click(button());
    Press(VK_RIGHT);
    EXPECT_TRUE(view().dropped);
    EXPECT_EQ(win16::TakeSnapshot().windows.size(), 2u); // the host and the list, no menu
    Press(VK_ESCAPE);
    EXPECT_FALSE(view().dropped);
    EXPECT_EQ(Window().zoom, fit);
    // A press on the grid gives the keyboard back to the grid window.
    Click(CellPoint(2, 2));
    EXPECT_EQ(GetFocus(), Frame().GridWindowHandle());
}

// The grid window has the keyboard but while the zoom box or its open list
// takes it: Tab goes to the box's field and back, the box takes the arrows,
// and a click on a cell gives the grid the keyboard back from the box.
TEST_F(HostFrame, TheGridHasTheKeyboardButForTheZoomBoxAndItsList)
{
    const HWND grid = Frame().GridWindowHandle();
    const HWND box = Frame().Toolbar().ZoomBox();
    EXPECT_EQ(GetFocus(), grid);
    Press(VK_TAB);
    EXPECT_EQ(GetParent(GetFocus()), box);
    Press(VK_DOWN); // the box's, not the grid's: the next zoom
    EXPECT_EQ(Window().active, (sheet::Cell{0, 0}));
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), grid);
    Press(VK_DOWN);
    EXPECT_EQ(Window().active, (sheet::Cell{1, 0}));

    Press(VK_TAB);
    Press(VK_F4);
    ASSERT_NE(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), 0);
    Press(VK_DOWN); // the list's
    EXPECT_EQ(Window().active, (sheet::Cell{1, 0}));
    Press(VK_ESCAPE);
    EXPECT_EQ(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0), 0);

    // A cell shown at any of the zooms the box went through.
    Click(CellPoint(1, 1));
    EXPECT_EQ(GetFocus(), grid);
    EXPECT_EQ(Window().active, (sheet::Cell{1, 1}));
}

TEST_F(HostFrame, ClickSelectsACellAndDragExtendsFromIt)
{
    Click(CellPoint(3, 2));
    EXPECT_EQ(Window().selection, One({3, 3, 2, 2}));
    EXPECT_EQ(Window().active, (sheet::Cell{3, 2}));

    Send(Kind::PointerMove, CellPoint(5, 4));
    Send(Kind::ButtonDown, CellPoint(5, 4));
    // The drag is carried by this move alone, made while the button is down; the release comes at
    // the same point.
    Send(Kind::PointerMove, CellPoint(2, 6));
    Send(Kind::ButtonUp, CellPoint(2, 6));
    // The drag runs up and to the right, from row 5, column 4 to row 2, column 6. The area is put
    // in order, rows 2 to 5, while the active cell stays where the button went down.
    EXPECT_EQ(Window().selection, One({2, 5, 4, 6}));
    EXPECT_EQ(Window().active, (sheet::Cell{5, 4}));
}

TEST_F(HostFrame, HeadingsSelectWholeColumnsAndRows)
{
    sheethost::GridRect area = Frame().Grid().CellArea();
    sheethost::GridGeometry grid = Frame().Grid();
    auto columnHeading = ScreenOf(area.left + grid.columns[2].start + 5, area.top - 5);
    auto rowHeading = ScreenOf(area.left - 5, area.top + grid.rows[4].start + 5);
    Click(columnHeading);
    EXPECT_EQ(Window().selection, One({0, sheet::kRowCount - 1, 2, 2}));
    EXPECT_EQ(Window().active, (sheet::Cell{0, 2}));
    Click(rowHeading);
    EXPECT_EQ(Window().selection, One({4, 4, 0, sheet::kColumnCount - 1}));
    EXPECT_EQ(Window().active, (sheet::Cell{4, 0}));
    // Dragging along the column headings takes in the columns between.
    auto further = ScreenOf(area.left + grid.columns[5].start + 5, area.top - 5);
    Send(Kind::PointerMove, columnHeading);
    Send(Kind::ButtonDown, columnHeading);
    Send(Kind::PointerMove, further);
    Send(Kind::ButtonUp, further);
    EXPECT_EQ(Window().selection, One({0, sheet::kRowCount - 1, 2, 5}));
}

TEST_F(HostFrame, KeysMoveAndExtendTheSelection)
{
    const win16::Modifiers shift{true, false, false};
    const win16::Modifiers control{false, true, false};
    // Each step goes on from the one before, so their order matters. Shift moves the far corner
    // and leaves the active cell at 1,1: the second Shift+Left takes that corner past it, from
    // column 1 to column 0, and the area becomes columns 0 to 1. The plain Up after it starts from
    // the active cell, not from the corner, and so lands on 0,1 with a single cell selected.
    const struct {
        uint16_t key;
        win16::Modifiers modifiers;
        sheet::Area selection;
        sheet::Cell active;
    } steps[] = {
        {VK_RIGHT, {}, {0, 0, 1, 1}, {0, 1}},    {VK_DOWN, {}, {1, 1, 1, 1}, {1, 1}},
        {VK_RIGHT, shift, {1, 1, 1, 2}, {1, 1}}, {VK_DOWN, shift, {1, 2, 1, 2}, {1, 1}},
        {VK_LEFT, shift, {1, 2, 1, 1}, {1, 1}},  {VK_LEFT, shift, {1, 2, 0, 1}, {1, 1}},
        {VK_UP, {}, {0, 0, 1, 1}, {0, 1}},       {VK_LEFT, {}, {0, 0, 0, 0}, {0, 0}},
        {VK_LEFT, {}, {0, 0, 0, 0}, {0, 0}}, // stays on the sheet
    };
    int step = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << "step " << step++);
        Press(s.key, s.modifiers);
        EXPECT_EQ(Window().selection, One(s.selection));
        EXPECT_EQ(Window().active, s.active);
    }
    // Asked of the sheet, since Ctrl+End goes to whatever LastCell names.
    sheet::Cell last = Frame().Host().ActiveSheet().LastCell();
    Press(VK_END, control);
    EXPECT_EQ(Window().active, last);
    EXPECT_EQ(Window().selection, One(sheet::Area::Of(last)));
    EXPECT_TRUE(Frame().Host().IsVisible(last)); // scrolled into view
    Press(VK_HOME, control);
    EXPECT_EQ(Window().active, (sheet::Cell{0, 0}));
    EXPECT_EQ(Window().scroll, (sheet::Cell{0, 0}));
}

TEST_F(HostFrame, PageDownScrollsByAWindowAndKeepsTheActiveCellShown)
{
    int rows = sheethost::WholeRowsShown(Frame().Host());
    Press(VK_NEXT);
    EXPECT_EQ(Window().scroll.row, rows);
    // The active cell moves by the same count as the window, so from row 0 it lands on the new top
    // row.
    EXPECT_EQ(Window().active.row, rows);
    EXPECT_TRUE(Frame().Host().IsVisible(Window().active));
    Press(VK_PRIOR);
    EXPECT_EQ(Window().scroll.row, 0);
    EXPECT_EQ(Window().active.row, 0);
    // Moving down past the bottom scrolls one row at a time.
    for (int i = 0; i < rows; ++i) {
        // Whole rows 0 to rows - 1 are shown at first, so only the last press leaves them. With 20
        // whole rows, 19 presses reach row 19 without scrolling and the 20th reaches row 20, which
        // takes one row of scrolling.
        Press(VK_DOWN);
    }
    EXPECT_EQ(Window().scroll.row, 1);
    EXPECT_TRUE(Frame().Host().IsVisible(Window().active));
}

TEST_F(HostFrame, ClicksFollowTheZoomAndTheScrollPosition)
{
    // 10 and 400 are the ends of the drop-down's list, where cells are at their smallest and
    // largest.
    for (int16_t zoom : {10, 100, 400}) {
        SCOPED_TRACE(zoom);
        Window().zoom = zoom;
        Window().scroll = {20, 3};
        // One row and one column from the scrolled corner, so the cell is near the corner even at
        // 400, where few cells fit. At one zoom, a click that ignored the scroll position would
        // pick 1,1 instead.
        Click(CellPoint(21, 4));
        EXPECT_EQ(Window().active, (sheet::Cell{21, 4}));
    }
}

// The grid window's own bars stand right of the grid and below it, the
// thumbs where the scroll position is, and they leave the host's window
// its cell area.
TEST_F(HostFrame, ScrollBarsStandBesideTheGridWithTheirThumbsAtTheScrollPosition)
{
    ScrollTo({0, 0});
    sheethost::FrameView view = Frame().View();
    const auto [left, top] = ScreenOf(view.gridRect.left, view.gridRect.top);
    const auto [right, bottom] = ScreenOf(view.gridRect.right, view.gridRect.bottom);
    const auto [clientRight, statusTop] = ScreenOf(view.statusRect.right, view.statusRect.top);
    const win16::ScrollBarView vertical = Bar(true);
    const win16::ScrollBarView horizontal = Bar(false);
    EXPECT_EQ(vertical.rect.left, right);
    EXPECT_EQ(vertical.rect.top, top);
    EXPECT_EQ(vertical.rect.bottom, bottom);
    EXPECT_EQ(vertical.rect.right, clientRight);
    EXPECT_EQ(vertical.rect.right - vertical.rect.left, sheethost::kScrollBarSize);
    EXPECT_EQ(horizontal.rect.top, bottom);
    EXPECT_EQ(horizontal.rect.left, left);
    EXPECT_EQ(horizontal.rect.right, right);
    EXPECT_EQ(horizontal.rect.bottom, statusTop);
    EXPECT_EQ(horizontal.rect.bottom - horizontal.rect.top, sheethost::kScrollBarSize);
    EXPECT_EQ(Window().width, view.gridRect.right - view.gridRect.left);
    EXPECT_EQ(Window().height, view.gridRect.bottom - view.gridRect.top);
    EXPECT_EQ(vertical.thumb.top, vertical.arrowBack.bottom);
    EXPECT_EQ(horizontal.thumb.left, horizontal.arrowBack.right);
    ScrollTo({sheet::kRowCount - 1, sheet::kColumnCount - 1});
    EXPECT_EQ(Bar(true).thumb.bottom, Bar(true).arrowForward.top);
    EXPECT_EQ(Bar(false).thumb.right, Bar(false).arrowForward.left);
}

// An arrow scrolls by a row or a column, the track by what shows whole;
// the selection stays where it was. The part shows pressed until the
// button comes up.
TEST_F(HostFrame, ArrowsScrollByALineAndTheTrackByAPage)
{
    using win16::ScrollBarPart;
    const int rows = sheethost::WholeRowsShown(Frame().Host());
    const int columns = sheethost::WholeColumnsShown(Frame().Host());
    const struct {
        const char *what;
        bool vertical;
        ScrollBarPart part;
        sheet::Cell from;
        sheet::Cell to;
    } cases[] = {
        {"down arrow", true, ScrollBarPart::LineForward, {10, 2}, {11, 2}},
        {"up arrow", true, ScrollBarPart::LineBack, {10, 2}, {9, 2}},
        {"up arrow at the top", true, ScrollBarPart::LineBack, {0, 2}, {0, 2}},
        {"down arrow at the end", true, ScrollBarPart::LineForward, {16383, 2}, {16383, 2}},
        {"below the thumb",
         true,
         ScrollBarPart::PageForward,
         {10, 2},
         {static_cast<uint16_t>(10 + rows), 2}},
        {"above the thumb",
         true,
         ScrollBarPart::PageBack,
         {16000, 2},
         {static_cast<uint16_t>(16000 - rows), 2}},
        {"right arrow", false, ScrollBarPart::LineForward, {10, 2}, {10, 3}},
        {"left arrow", false, ScrollBarPart::LineBack, {10, 2}, {10, 1}},
        {"right of the thumb",
         false,
         ScrollBarPart::PageForward,
         {10, 2},
         {10, static_cast<uint8_t>(2 + columns)}},
        {"left of the thumb",
         false,
         ScrollBarPart::PageBack,
         {10, 200},
         {10, static_cast<uint8_t>(200 - columns)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ScrollTo(c.from);
        const win16::ScrollBarView bar = Bar(c.vertical);
        RECT target = c.part == ScrollBarPart::LineBack      ? bar.arrowBack
                      : c.part == ScrollBarPart::LineForward ? bar.arrowForward
                                                             : bar.rect;
        // The track on the side of the page asked for, off the thumb.
        if (c.part == ScrollBarPart::PageBack) {
            (c.vertical ? target.top : target.left) =
                c.vertical ? bar.arrowBack.bottom : bar.arrowBack.right;
            (c.vertical ? target.bottom : target.right) =
                c.vertical ? bar.thumb.top : bar.thumb.left;
        } else if (c.part == ScrollBarPart::PageForward) {
            (c.vertical ? target.top : target.left) =
                c.vertical ? bar.thumb.bottom : bar.thumb.right;
            (c.vertical ? target.bottom : target.right) =
                c.vertical ? bar.arrowForward.top : bar.arrowForward.left;
        }
        const auto at = ScreenMiddle(target);
        Send(Kind::PointerMove, at);
        Send(Kind::ButtonDown, at);
        EXPECT_EQ(Bar(c.vertical).pressed, c.part);
        Send(Kind::ButtonUp, at);
        EXPECT_EQ(Bar(c.vertical).pressed, ScrollBarPart::None);
        EXPECT_EQ(Window().scroll, c.to);
        EXPECT_EQ(Window().active, (sheet::Cell{0, 0}));
    }
}

// The thumb, taken anywhere on it, scrolls live as it is dragged and stays
// where it is let go, beyond the bar's ends too.
TEST_F(HostFrame, DraggingTheThumbScrollsToWhereItIs)
{
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        ScrollTo({0, 0});
        const win16::ScrollBarView bar = Bar(vertical);
        const int grip = 3;
        auto point = [&](int along) {
            const int across = vertical ? (bar.rect.left + bar.rect.right) / 2
                                        : (bar.rect.top + bar.rect.bottom) / 2;
            return vertical ? std::pair{across, along} : std::pair{along, across};
        };
        const int start = vertical ? bar.thumb.top : bar.thumb.left;
        const int travel = (vertical ? bar.arrowForward.top : bar.arrowForward.left) - start -
                           sheethost::kScrollBarSize;
        auto position = [&] { return vertical ? Window().scroll.row : Window().scroll.column; };
        Send(Kind::PointerMove, point(start + grip));
        Send(Kind::ButtonDown, point(start + grip));
        EXPECT_EQ(Bar(vertical).pressed, win16::ScrollBarPart::Thumb);
        Send(Kind::PointerMove, point(start + grip + travel / 2));
        EXPECT_GT(position(), 0);
        EXPECT_EQ(Bar(vertical).position, position());
        const int half = position();
        Send(Kind::PointerMove, point(start + grip + travel + 500));
        EXPECT_EQ(position(), bar.rangeMax);
        // Back where it was, and let go there: the last place it was
        // dragged to, not the release, is where it stays.
        Send(Kind::PointerMove, point(start + grip + travel / 2));
        Send(Kind::ButtonUp, point(start + grip + travel + 500));
        EXPECT_EQ(position(), half);
        EXPECT_EQ(Bar(vertical).pressed, win16::ScrollBarPart::None);
        // Let go, the thumb takes the pointer no more.
        Send(Kind::PointerMove, point(start + grip));
        EXPECT_EQ(position(), half);
    }
}

// A notch of the wheel scrolls three rows, up when turned away; a part of
// a notch waits for the rest of it (each case turns whole notches in all).
TEST_F(HostFrame, TheWheelScrollsThreeRowsANotch)
{
    // The machine is shared by the cases, and a part of a notch left over would be added to the
    // next case's turns. Two turns of -60 make one notch, 30 to 33; -60 and then 60 cancel out.
    // Near the ends the three rows are cut short: 1 goes to 0, and 16382 to 16383.
    const struct {
        const char *what;
        uint16_t from;
        std::vector<int16_t> turns;
        uint16_t to;
    } cases[] = {
        {"a notch towards the user", 0, {-120}, 3},
        {"a notch away", 30, {120}, 27},
        {"two notches at once", 30, {-240}, 36},
        {"three notches one by one", 30, {120, 120, 120}, 21},
        {"away at the top", 1, {120}, 0},
        {"towards at the end", 16382, {-120}, 16383},
        {"half a notch, and back", 30, {-60, 60}, 30},
        {"two halves", 30, {-60, -60}, 33},
        {"a notch and back", 30, {-120, 120}, 30},
    };
    // Found once, before any scrolling: the wheel only needs a point over the grid, whichever cell
    // is there later.
    const auto at = CellPoint(2, 2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Column 1 rather than 0, so that a wheel which also moved the columns would show.
        Window().scroll = {c.from, 1};
        for (int16_t turn : c.turns) {
            Turn(turn, at);
        }
        EXPECT_EQ(Window().scroll, (sheet::Cell{c.to, 1}));
        EXPECT_EQ(Window().active, (sheet::Cell{0, 0}));
    }
}

} // namespace
