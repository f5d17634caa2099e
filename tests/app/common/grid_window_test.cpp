// The grid window on the stand-in window manager: its own scroll bars laid
// out at the sheet's scroll position, every scroll code, a press on each
// part of a bar, a dragged thumb, the keys, clicks and the wheel, each
// with the scroll position, the selection and the bars it leaves; and the
// keys it leaves to its parent.
#include "grid_window.h"

#include <win16/desktop.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

namespace {

using Kind = win16::InputEvent::Kind;
using win16::ScrollBarPart;

constexpr int kWidth = 600;
constexpr int kHeight = 400;

std::vector<UINT> parentHeard; // the messages the parent window heard, in order

LRESULT ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_SYSKEYDOWN) {
        parentHeard.push_back(message);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

std::array<int, 4> Of(const RECT &rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

class GridWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        win16::ResetDesktop();
        win16::SetScreenSize(1024, 768);
        parentHeard.clear();
        ASSERT_TRUE(sheethost::RegisterGridWindowClass());
        parent_ = win16::CreateTopLevelWindow("host", "Host", {0, 0, 700, 500}, ParentProc, 1);
        grid_.Create(parent_, 7);
        grid_.Place(10, 20, kWidth, kHeight);
        RECT client;
        GetClientRect(grid_.Window(), &client);
        host_.ActiveWindow().width = client.right;
        host_.ActiveWindow().height = client.bottom;
        SetFocus(grid_.Window());
    }
    void TearDown() override { win16::ResetDesktop(); }

    sheet::Window &Window() { return host_.ActiveWindow(); }
    win16::WindowView View() const
    {
        for (const win16::WindowView &top : win16::TakeSnapshot().windows) {
            for (const win16::WindowView &child : top.children) {
                if (child.handle == grid_.Window()) {
                    return child;
                }
            }
        }
        ADD_FAILURE() << "the grid window is not on the screen";
        return {};
    }
    win16::ScrollBarView Bar(bool vertical) const
    {
        return vertical ? View().verticalBar : View().horizontalBar;
    }
    void Send(Kind kind, POINT at, int16_t delta = 0)
    {
        win16::InputEvent event;
        event.kind = kind;
        event.x = at.x;
        event.y = at.y;
        event.delta = delta;
        win16::DispatchInput(event);
    }
    void Click(POINT at)
    {
        Send(Kind::PointerMove, at);
        Send(Kind::ButtonDown, at);
        Send(Kind::ButtonUp, at);
    }
    void Key(uint16_t key, win16::Modifiers modifiers = {})
    {
        win16::InputEvent event;
        event.kind = Kind::KeyDown;
        event.key = key;
        event.modifiers = modifiers;
        win16::DispatchInput(event);
    }
    // The screen point at a cell's middle.
    POINT CellPoint(int row, int column) const
    {
        const sheethost::GridGeometry grid = grid_.Grid();
        const sheethost::GridRect area = grid.CellArea();
        const RECT client = View().client;
        for (const auto &r : grid.rows) {
            for (const auto &c : grid.columns) {
                if (r.index == row && c.index == column) {
                    return {static_cast<int16_t>(client.left + area.left + c.start + c.size / 2),
                            static_cast<int16_t>(client.top + area.top + r.start + r.size / 2)};
                }
            }
        }
        ADD_FAILURE() << "cell " << row << "," << column << " is not shown";
        return {};
    }
    static POINT Middle(const RECT &rect)
    {
        return {static_cast<int16_t>((rect.left + rect.right) / 2),
                static_cast<int16_t>((rect.top + rect.bottom) / 2)};
    }

    sheet::Host host_;
    int changes_ = 0;
    sheethost::GridWindow grid_{host_, [this] { ++changes_; }};
    HWND parent_ = 0;
};

// The window lies where it was placed in its parent's client area, its bars
// inside it at its right and bottom with the sheet's rows and columns as
// their ranges, and the thumbs where the sheet stands.
TEST_F(GridWindowTest, ItsOwnBarsStandAtItsRightAndBottomWithTheSheetsRanges)
{
    const win16::WindowView view = View();
    RECT parentClient{};
    for (const win16::WindowView &top : win16::TakeSnapshot().windows) {
        if (top.handle == parent_) {
            parentClient = top.client;
        }
    }
    EXPECT_EQ(view.className, sheethost::kGridWindowClass);
    EXPECT_EQ(view.text, sheethost::kGridWindowText);
    EXPECT_EQ(Of(view.rect), (std::array<int, 4>{parentClient.left + 10, parentClient.top + 20,
                                                 parentClient.left + 10 + kWidth,
                                                 parentClient.top + 20 + kHeight}));
    EXPECT_EQ(view.client.right, view.verticalBar.rect.left);
    EXPECT_EQ(view.client.bottom, view.horizontalBar.rect.top);
    EXPECT_EQ(view.verticalBar.rect.right, view.rect.right);
    EXPECT_EQ(view.horizontalBar.rect.bottom, view.rect.bottom);
    EXPECT_EQ(view.verticalBar.rangeMax, sheet::kRowCount - 1);
    EXPECT_EQ(view.horizontalBar.rangeMax, sheet::kColumnCount - 1);
    EXPECT_EQ(Window().width, view.client.right - view.client.left);
    EXPECT_EQ(Window().height, view.client.bottom - view.client.top);
}

// The thumb stands along the track as the scroll position lies in the
// sheet, once the window is told of the position.
TEST_F(GridWindowTest, TheThumbsStandForTheScrollPosition)
{
    const struct {
        const char *what;
        sheet::Cell scroll;
        int verticalThumbTop;    // from the vertical track's top
        int horizontalThumbLeft; // from the horizontal track's left
    } cases[] = {
        // 400 pixels less the corner: 384, less two arrows 352 of track,
        // where the thumb travels 336; 600 less 16, less two arrows 552,
        // travelling 536.
        {"at the start", {0, 0}, 0, 0},
        {"at the end", {sheet::kRowCount - 1, sheet::kColumnCount - 1}, 336, 536},
        {"half way", {8192, 128}, 168, 269},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Window().scroll = c.scroll;
        grid_.SyncScrollBars();
        const win16::ScrollBarView vertical = Bar(true);
        const win16::ScrollBarView horizontal = Bar(false);
        EXPECT_EQ(vertical.position, c.scroll.row);
        EXPECT_EQ(horizontal.position, c.scroll.column);
        EXPECT_EQ(vertical.thumb.top - vertical.arrowBack.bottom, c.verticalThumbTop);
        EXPECT_EQ(horizontal.thumb.left - horizontal.arrowBack.right, c.horizontalThumbLeft);
    }
}

// Every scroll code a bar sends scrolls the sheet and leaves the
// selection; the bar follows.
TEST_F(GridWindowTest, EachScrollCodeScrollsTheSheetAndTheBarFollows)
{
    const int rows = sheethost::WholeRowsShown(host_);
    const int columns = sheethost::WholeColumnsShown(host_);
    const struct {
        const char *what;
        UINT message;
        WORD code;
        int16_t thumb;
        sheet::Cell from;
        sheet::Cell to;
    } cases[] = {
        {"SB_LINEDOWN", WM_VSCROLL, SB_LINEDOWN, 0, {10, 2}, {11, 2}},
        {"SB_LINEUP", WM_VSCROLL, SB_LINEUP, 0, {10, 2}, {9, 2}},
        {"SB_LINEUP at the top", WM_VSCROLL, SB_LINEUP, 0, {0, 2}, {0, 2}},
        {"SB_LINEDOWN at the end", WM_VSCROLL, SB_LINEDOWN, 0, {16383, 2}, {16383, 2}},
        {"SB_PAGEDOWN", WM_VSCROLL, SB_PAGEDOWN, 0, {10, 2}, {static_cast<uint16_t>(10 + rows), 2}},
        {"SB_PAGEUP",
         WM_VSCROLL,
         SB_PAGEUP,
         0,
         {16000, 2},
         {static_cast<uint16_t>(16000 - rows), 2}},
        {"SB_THUMBTRACK", WM_VSCROLL, SB_THUMBTRACK, 5000, {10, 2}, {5000, 2}},
        {"SB_THUMBPOSITION", WM_VSCROLL, SB_THUMBPOSITION, 77, {10, 2}, {77, 2}},
        {"SB_TOP", WM_VSCROLL, SB_TOP, 0, {300, 2}, {0, 2}},
        {"SB_BOTTOM", WM_VSCROLL, SB_BOTTOM, 0, {300, 2}, {16383, 2}},
        {"SB_ENDSCROLL", WM_VSCROLL, SB_ENDSCROLL, 0, {300, 2}, {300, 2}},
        {"SB_LINEDOWN across", WM_HSCROLL, SB_LINEDOWN, 0, {10, 2}, {10, 3}},
        {"SB_LINEUP across", WM_HSCROLL, SB_LINEUP, 0, {10, 2}, {10, 1}},
        {"SB_PAGEDOWN across",
         WM_HSCROLL,
         SB_PAGEDOWN,
         0,
         {10, 2},
         {10, static_cast<uint8_t>(2 + columns)}},
        {"SB_PAGEUP across",
         WM_HSCROLL,
         SB_PAGEUP,
         0,
         {10, 200},
         {10, static_cast<uint8_t>(200 - columns)}},
        {"SB_THUMBTRACK across", WM_HSCROLL, SB_THUMBTRACK, 100, {10, 2}, {10, 100}},
        {"SB_BOTTOM across", WM_HSCROLL, SB_BOTTOM, 0, {10, 2}, {10, 255}},
        {"SB_TOP across", WM_HSCROLL, SB_TOP, 0, {10, 200}, {10, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Window().scroll = c.from;
        SendMessage(grid_.Window(), c.message, c.code, MAKELPARAM(c.thumb, 0));
        EXPECT_EQ(Window().scroll, c.to);
        EXPECT_EQ(Window().active, (sheet::Cell{0, 0}));
        EXPECT_EQ(Bar(true).position, c.to.row);
        EXPECT_EQ(Bar(false).position, c.to.column);
    }
}

// A press on each part of a bar goes through the window manager to the
// window as the part's code: an arrow by a line, the track by a page; the
// part shows pressed until the button comes up.
TEST_F(GridWindowTest, APressOnEachPartOfABarScrollsByItsStep)
{
    const int rows = sheethost::WholeRowsShown(host_);
    const struct {
        const char *what;
        bool vertical;
        ScrollBarPart part;
        sheet::Cell from;
        sheet::Cell to;
    } cases[] = {
        {"down arrow", true, ScrollBarPart::LineForward, {10, 2}, {11, 2}},
        {"up arrow", true, ScrollBarPart::LineBack, {10, 2}, {9, 2}},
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Window().scroll = c.from;
        grid_.SyncScrollBars();
        const win16::ScrollBarView bar = Bar(c.vertical);
        RECT target = c.part == ScrollBarPart::LineBack      ? bar.arrowBack
                      : c.part == ScrollBarPart::LineForward ? bar.arrowForward
                                                             : bar.rect;
        if (c.part == ScrollBarPart::PageBack) {
            target.top = bar.arrowBack.bottom;
            target.bottom = bar.thumb.top;
        } else if (c.part == ScrollBarPart::PageForward) {
            target.top = bar.thumb.bottom;
            target.bottom = bar.arrowForward.top;
        }
        const POINT at = Middle(target);
        Send(Kind::PointerMove, at);
        Send(Kind::ButtonDown, at);
        EXPECT_EQ(Bar(c.vertical).pressed, c.part);
        Send(Kind::ButtonUp, at);
        EXPECT_EQ(Bar(c.vertical).pressed, ScrollBarPart::None);
        EXPECT_EQ(Window().scroll, c.to);
        EXPECT_EQ(Window().active, (sheet::Cell{0, 0}));
    }
}

// The thumb, taken anywhere on it, scrolls the sheet live to the position
// it is laid out at, to the sheet's end beyond the bar's, and stays where
// it is let go.
TEST_F(GridWindowTest, ADraggedThumbScrollsToThePositionItStandsFor)
{
    for (bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        Window().scroll = {0, 0};
        grid_.SyncScrollBars();
        const win16::ScrollBarView bar = Bar(vertical);
        auto along = [vertical](const RECT &rect) { return vertical ? rect.top : rect.left; };
        auto point = [&](int at) {
            const int across = vertical ? (bar.rect.left + bar.rect.right) / 2
                                        : (bar.rect.top + bar.rect.bottom) / 2;
            return vertical ? POINT{static_cast<int16_t>(across), static_cast<int16_t>(at)}
                            : POINT{static_cast<int16_t>(at), static_cast<int16_t>(across)};
        };
        auto position = [&] { return vertical ? Window().scroll.row : Window().scroll.column; };
        const int start = along(bar.thumb);
        const int grip = 3;
        Send(Kind::PointerMove, point(start + grip));
        Send(Kind::ButtonDown, point(start + grip));
        EXPECT_EQ(Bar(vertical).pressed, ScrollBarPart::Thumb);
        Send(Kind::PointerMove, point(start + grip + 100));
        EXPECT_GT(position(), 0);
        const int dragged = position();
        // The sheet's position is the nearest to where the thumb was
        // dragged: of 256 columns, its thumb may lie a pixel off.
        EXPECT_LE(std::abs(along(Bar(vertical).thumb) - (start + 100)), vertical ? 0 : 1);
        EXPECT_EQ(Bar(vertical).position, dragged);
        Send(Kind::PointerMove, point(start + grip + 2000));
        EXPECT_EQ(position(), vertical ? sheet::kRowCount - 1 : sheet::kColumnCount - 1);
        Send(Kind::PointerMove, point(start + grip + 100));
        Send(Kind::ButtonUp, point(start + grip + 100));
        EXPECT_EQ(position(), dragged);
        EXPECT_EQ(Bar(vertical).pressed, ScrollBarPart::None);
        // Let go, the thumb takes the pointer no more.
        Send(Kind::PointerMove, point(start + grip));
        EXPECT_EQ(position(), dragged);
    }
}

// The keys the grid model takes move the selection, scroll it into view
// and move the bars with it; the others go on to the parent window.
TEST_F(GridWindowTest, KeysMoveTheSelectionAndTheBarsFollowTheScroll)
{
    const win16::Modifiers shift{true, false, false};
    const win16::Modifiers control{false, true, false};
    const int rows = sheethost::WholeRowsShown(host_);
    const struct {
        const char *what;
        uint16_t key;
        win16::Modifiers modifiers;
        sheet::Area selection;
        sheet::Cell active;
        uint16_t scrollRow;
    } steps[] = {
        {"right", VK_RIGHT, {}, {0, 0, 1, 1}, {0, 1}, 0},
        {"shift+down", VK_DOWN, shift, {0, 1, 1, 1}, {0, 1}, 0},
        {"page down",
         VK_NEXT,
         {},
         {static_cast<uint16_t>(rows), static_cast<uint16_t>(rows), 1, 1},
         {static_cast<uint16_t>(rows), 1},
         static_cast<uint16_t>(rows)},
        {"ctrl+home", VK_HOME, control, {0, 0, 0, 0}, {0, 0}, 0},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        Key(s.key, s.modifiers);
        EXPECT_EQ(Window().selection, (std::vector<sheet::Area>{s.selection}));
        EXPECT_EQ(Window().active, s.active);
        EXPECT_EQ(Window().scroll.row, s.scrollRow);
        EXPECT_EQ(Bar(true).position, s.scrollRow);
    }
    EXPECT_TRUE(parentHeard.empty());
    Key(VK_TAB);
    Key('M', {false, false, true});
    EXPECT_EQ(parentHeard, (std::vector<UINT>{WM_KEYDOWN, WM_SYSKEYDOWN}));
}

// A click selects and gives the grid the keyboard; a drag extends the
// selection while the grid holds the mouse; the wheel scrolls three rows a
// notch; each tells the host window.
TEST_F(GridWindowTest, ClicksDragsAndTheWheelSelectAndScroll)
{
    SetFocus(parent_);
    Click(CellPoint(3, 2));
    EXPECT_EQ(Window().selection, (std::vector<sheet::Area>{{3, 3, 2, 2}}));
    EXPECT_EQ(GetFocus(), grid_.Window());
    const int afterClick = changes_;
    EXPECT_GT(afterClick, 0);

    Send(Kind::PointerMove, CellPoint(5, 4));
    Send(Kind::ButtonDown, CellPoint(5, 4));
    // Dragged past the window's bottom, the selection takes in the last
    // row shown.
    const int lastRow = grid_.Grid().rows.back().index;
    Send(Kind::PointerMove, {CellPoint(5, 6).x, 760});
    Send(Kind::ButtonUp, {CellPoint(5, 6).x, 760});
    EXPECT_EQ(Window().selection,
              (std::vector<sheet::Area>{{5, static_cast<uint16_t>(lastRow), 4, 6}}));

    Send(Kind::Wheel, CellPoint(2, 2), -120);
    EXPECT_EQ(Window().scroll.row, 3);
    EXPECT_EQ(Bar(true).position, 3);
    EXPECT_GT(changes_, afterClick);
}

} // namespace
