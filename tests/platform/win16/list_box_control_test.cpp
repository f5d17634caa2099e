// The list box's window: its messages, clicks, double-clicks, keys, the
// scroll bar, and the notifications its parent hears.
#include "control_parent.h"

#include <win16.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Notes = std::vector<std::string>;
using Texts = std::vector<std::string>;

// The ids show up in the recorded notes, as in "LBN_SETFOCUS 201", so changing one means changing
// the expected strings too.
constexpr WORD kList = 201;
constexpr WORD kOther = 202;
// Has to equal the entry height the control itself uses; the snapshot test compares it with
// itemHeight, and every click position below is worked out from it.
constexpr int kItem = 13;
// A box with a border and room for three whole entries.
constexpr int16_t kHeight = 3 * kItem + 2 + 5;
// With one pixel of border on each side and a 16-pixel bar, the bar covers x 43 to 58 and the
// entries x 1 to 42.
constexpr int16_t kWidth = 60;

// Each test makes its own list beside an edit field that can take the focus away. Notifications
// pile up until Heard() is called, which returns them and starts afresh, so each check covers only
// what happened since the previous one.
class ListBoxControl : public ControlParent {
protected:
    void SetUp() override
    {
        ControlParent::SetUp();
        other = Child("edit", WS_TABSTOP, 100, 10, 60, 16, kOther);
        // Throws away whatever was heard while the windows were made, so that a test starts with
        // nothing recorded.
        Heard();
    }

    // Labels run "10%", "20%" and so on, so entry i reads 10 * (i + 1) percent and entry 9 is
    // "100%". They are appended through index -1, which keeps this order whatever the style.
    HWND List(DWORD style = LBS_NOTIFY | WS_VSCROLL, int entries = 0)
    {
        HWND list =
            Child("listbox", WS_BORDER | WS_TABSTOP | style, 10, 10, kWidth, kHeight, kList);
        for (int i = 0; i < entries; i++) {
            Insert(list, -1, std::to_string(10 * (i + 1)) + "%");
        }
        return list;
    }

    // Returns the raw answer, so that a test can compare it with an index or with LB_ERR. The text
    // need only live for the call, as List passes temporaries, so the control has to keep its own
    // copy.
    LRESULT Insert(HWND list, int index, const std::string &text)
    {
        return SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index),
                           reinterpret_cast<LPARAM>(text.c_str()));
    }

    // Builds the string from the length answered, not from the terminator, so a wrong length shows
    // up as a wrong text. LB_ERR is checked first, because a negative length cast to size_t would
    // be huge. The message carries no buffer size, so entries read here must fit in 64 characters
    // with their terminator.
    std::string Text(HWND list, int index)
    {
        char buffer[64] = "untouched";
        LRESULT length = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(buffer));
        return length == LB_ERR ? "LB_ERR" : std::string(buffer, static_cast<size_t>(length));
    }

    // Narrowing to int16_t makes an answer of 0xFFFF come out as -1, which then compares equal to
    // LB_ERR.
    int Selected(HWND list) { return static_cast<int16_t>(SendMessage(list, LB_GETCURSEL, 0, 0)); }
    int Caret(HWND list) { return static_cast<int16_t>(SendMessage(list, LB_GETCARETINDEX, 0, 0)); }

    // The middle of the shown entry `row` (0 for the first shown), left of
    // the scroll bar.
    static int RowY(int row) { return 1 + row * kItem + kItem / 2; }

    // Made anew by SetUp for each test; giving it the focus is how a test makes the list lose it.
    HWND other = 0;
};

TEST_F(ListBoxControl, InsertAtMinusOneAppendsWithoutSortingEvenInASortedList)
{
    HWND list = List(LBS_NOTIFY | LBS_SORT);
    for (const char *text : {"200%", "50%", "100%"}) {
        LRESULT index = Insert(list, -1, text);
        // An appended entry is the last one, so the three answers must be 0, 1 and 2 although
        // "50%" and "100%" would sort elsewhere.
        EXPECT_EQ(index, SendMessage(list, LB_GETCOUNT, 0, 0) - 1) << text;
    }
    EXPECT_EQ(View(list).entries, (Texts{"200%", "50%", "100%"}));
    EXPECT_EQ(Insert(list, 1, "75%"), 1);
    EXPECT_EQ(View(list).entries, (Texts{"200%", "75%", "50%", "100%"}));
    // With four entries, 4 would still be a place to append at; 5 is the first index beyond that.
    // Of the negative indexes, -1 means the end and -2 is refused.
    EXPECT_EQ(Insert(list, 5, "9%"), LB_ERR);
    EXPECT_EQ(Insert(list, -2, "9%"), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(Heard(), Notes{}) << "filling a list tells the parent nothing";
}

// The expected order also shows that case is ignored: by character code the capital of "Banana"
// would put it before "apple".
TEST_F(ListBoxControl, AddStringSortsOnlyWithTheSortStyle)
{
    struct Case {
        DWORD style;
        Texts expected;
    } cases[] = {
        {LBS_SORT, {"apple", "Banana", "cherry"}},
        {0, {"cherry", "apple", "Banana"}},
    };
    for (const Case &c : cases) {
        HWND list = List(c.style);
        for (const char *text : {"cherry", "apple", "Banana"}) {
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        EXPECT_EQ(View(list).entries, c.expected) << "style " << c.style;
        // Both rounds use the same id and place in the parent, so the first list goes before the
        // second is made.
        DestroyWindow(list);
    }
}

TEST_F(ListBoxControl, EntriesAreReadByIndexAndWrongIndexesAnswerLBErr)
{
    HWND list = List(LBS_NOTIFY, 3);
    // Three entries make 2 the last good index and 3 the first bad one. Here -1 is an error,
    // unlike in LB_INSERTSTRING, where it means the end.
    struct Case {
        int index;
        std::string text;
        LRESULT length;
    } cases[] = {{0, "10%", 3}, {2, "30%", 3}, {3, "LB_ERR", LB_ERR}, {-1, "LB_ERR", LB_ERR}};
    for (const Case &c : cases) {
        EXPECT_EQ(Text(list, c.index), c.text) << "entry " << c.index;
        EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(c.index), 0), c.length)
            << "entry " << c.index;
    }
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 1, 0), 2) << "answers the entries left";
    // Index 2 was good until the deletion above; with two entries left it is one past the end.
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 2, 0), LB_ERR);
    EXPECT_EQ(View(list).entries, (Texts{"10%", "30%"}));
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text(list, 0), "LB_ERR");
}

// A message without the text or buffer it needs is the caller's error,
// which aborts naming the message rather than unwinding through the
// window procedure.
TEST_F(ListBoxControl, AMessageWithoutItsTextOrBufferAbortsNamingIt)
{
    // EXPECT_DEATH runs its statement in a child process, so the abort leaves this list usable for
    // the second check.
    HWND list = List(LBS_NOTIFY, 3);
    EXPECT_DEATH(SendMessage(list, LB_ADDSTRING, 0, 0), "win16: LB_ADDSTRING: no text given");
    EXPECT_DEATH(SendMessage(list, LB_GETTEXT, 0, 0), "win16: LB_GETTEXT: no buffer given");
}

TEST_F(ListBoxControl, SetCurSelSelectsSilentlyAndMinusOneClears)
{
    HWND list = List(LBS_NOTIFY, 3);
    EXPECT_EQ(Selected(list), LB_ERR) << "nothing is selected at first";
    EXPECT_EQ(Caret(list), 0) << "the caret starts on the first entry";

    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(Selected(list), 2);
    EXPECT_EQ(Caret(list), 2) << "the caret follows the selection";
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 3, 0), LB_ERR);
    EXPECT_EQ(Selected(list), 2) << "a wrong index changes nothing";

    // Clearing answers LB_ERR even though it works, so the answer cannot be told from a failure;
    // the selection has to be read back to see what happened.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(Selected(list), LB_ERR);
    EXPECT_EQ(Caret(list), 2) << "clearing the selection keeps the caret";

    // Success is answered with 0 and not with the new caret index, unlike LB_SETCURSEL, which
    // answers the index selected.
    EXPECT_EQ(SendMessage(list, LB_SETCARETINDEX, 1, 0), 0);
    EXPECT_EQ(Caret(list), 1);
    EXPECT_EQ(SendMessage(list, LB_SETCARETINDEX, 7, 0), LB_ERR);
    EXPECT_EQ(Heard(), Notes{}) << "what a message sets is not told back";
}

TEST_F(ListBoxControl, AClickTakesTheFocusThenSelectsTheEntryUnderIt)
{
    HWND list = List(LBS_NOTIFY, 3);
    Click(list, 20, RowY(1));
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(Selected(list), 1);
    EXPECT_EQ(Caret(list), 1);
    // The order matters: a parent that acts on the focus notification does so before the selection
    // moves.
    EXPECT_EQ(Heard(), (Notes{"LBN_SETFOCUS 201", "LBN_SELCHANGE 201"}));

    Click(list, 20, RowY(1));
    EXPECT_EQ(Heard(), Notes{}) << "the selected entry again changes nothing";
    Click(list, 20, RowY(0));
    EXPECT_EQ(Heard(), Notes{"LBN_SELCHANGE 201"});
    // Gives y 33 + 13 = 46, one entry height below the middle of the third and last entry. The
    // selection stays on entry 0, where the click before put it.
    Click(list, 20, RowY(2) + kItem);
    EXPECT_EQ(Selected(list), 0) << "a click below the last entry selects nothing";
    EXPECT_EQ(Heard(), Notes{});
}

TEST_F(ListBoxControl, ASelectionChangedWhileTakingTheFocusIsNotToldTwice)
{
    // As a dialog does that selects the caret entry when the list takes
    // the focus.
    HWND list = List(LBS_NOTIFY, 3);
    // Runs while the list is still telling of the focus, so the selection is changed in the middle
    // of the click. The list must compare the clicked entry with the selection as it stands after
    // this call, not with one remembered from before.
    onCommand = [&](WORD id, WORD code) {
        if (id == kList && code == LBN_SETFOCUS) {
            SendMessage(list, LB_SETCURSEL,
                        static_cast<WPARAM>(SendMessage(list, LB_GETCARETINDEX, 0, 0)), 0);
        }
    };
    // The caret is on entry 0, so the handler has already selected it when the click gets there;
    // the click then changes nothing and no LBN_SELCHANGE follows.
    Click(list, 20, RowY(0));
    EXPECT_EQ(Heard(), Notes{"LBN_SETFOCUS 201"});
    EXPECT_EQ(Selected(list), 0);

    SetFocus(other);
    // Drops the notes of the focus moving to the edit field, leaving only those of the next click.
    Heard();
    // The handler selects the caret entry 0 again, which is no change, and the click then moves on
    // to entry 2, which is told once.
    Click(list, 20, RowY(2));
    EXPECT_EQ(Heard(), (Notes{"EN_KILLFOCUS 202", "LBN_SETFOCUS 201", "LBN_SELCHANGE 201"}));
    EXPECT_EQ(Selected(list), 2);
}

TEST_F(ListBoxControl, ADoubleClickSelectsThenTellsOfTheDoubleClick)
{
    HWND list = List(LBS_NOTIFY, 3);
    using Kind = win16::InputEvent::Kind;
    // As the machine delivers a double-click: down, up, double-click, up.
    for (Kind kind : {Kind::ButtonDown, Kind::ButtonUp, Kind::DoubleClick, Kind::ButtonUp}) {
        Input(kind, list, 20, RowY(2));
    }
    // The first press makes the selection, so the double-click finds the entry already selected
    // and adds only LBN_DBLCLK. Neither release is told.
    EXPECT_EQ(Heard(), (Notes{"LBN_SETFOCUS 201", "LBN_SELCHANGE 201", "LBN_DBLCLK 201"}));
    EXPECT_EQ(Selected(list), 2);

    // Sent straight to the window instead of through the input queue, so the position comes from
    // lParam alone: y 46, below the three entries.
    SendMessage(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, RowY(2) + kItem));
    EXPECT_EQ(Heard(), Notes{}) << "a double-click below the entries is nothing";
}

// Entries "10%" to "120%": '1' goes from one that begins with it to the
// next, and round; each change is told, a character that selects nothing
// new is not.
TEST_F(ListBoxControl, ATypedCharacterSelectsTheNextEntryBeginningWithItAndTellsOfIt)
{
    // Entries 0, 9, 10 and 11 begin with '1'. The search starts after the caret entry, so the
    // first '1' goes from caret 0 to 9 even though nothing is selected yet.
    HWND list = List(LBS_NOTIFY | WS_VSCROLL, 12);
    struct Step {
        char character;
        int selected;
        bool told;
    } steps[] = {{'1', 9, true}, {'1', 10, true}, {'1', 11, true}, {'1', 0, true},
                 {'5', 4, true}, {'5', 4, false}, {'z', 4, false}};
    for (const Step &s : steps) {
        SendMessage(list, WM_CHAR, static_cast<WPARAM>(s.character), 0);
        EXPECT_EQ(Selected(list), s.selected) << "'" << s.character << "'";
        EXPECT_EQ(Heard(), s.told ? Notes{"LBN_SELCHANGE 201"} : Notes{})
            << "'" << s.character << "'";
    }
    // The wrap to entry 0 scrolled the box to the top; entry 4 then needs a top of 4 - 3 + 1 = 2.
    EXPECT_EQ(View(list).topIndex, 2) << "scrolled to show \"50%\" last of the three shown";
}

TEST_F(ListBoxControl, WithoutTheNotifyStyleTheParentHearsNothing)
{
    // Style 0 leaves out LBS_NOTIFY. The click selects entry 1 and the key moves on to 2, so the
    // list did work that it would otherwise have told of.
    HWND list = List(0, 3);
    Click(list, 20, RowY(1));
    SendMessage(list, WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, RowY(1)));
    Key(list, VK_DOWN);
    SetFocus(other);
    EXPECT_EQ(Selected(list), 2) << "the list works all the same";
    EXPECT_EQ(Heard(), Notes{"EN_SETFOCUS 202"}) << "only the edit field spoke";
}

TEST_F(ListBoxControl, KeysMoveTheSelectionAndScrollToIt)
{
    HWND list = List(LBS_NOTIFY, 8); // three of eight shown
    SetFocus(list);
    Heard();
    // A page moves by one less than the entries shown, here 2: VK_NEXT goes from 3 to 5 and
    // VK_PRIOR from 5 to 3. The box scrolls no further than it must, so 5 becomes the last one
    // shown with top 3. Steps that leave the selection where it was, at either end or on Tab, are
    // not told.
    struct Step {
        WPARAM key;
        int selected;
        int top;
        bool told;
    } steps[] = {
        {VK_DOWN, 0, 0, true}, // nothing was selected: the caret entry first
        {VK_DOWN, 1, 0, true},  {VK_RIGHT, 2, 0, true}, {VK_DOWN, 3, 1, true},
        {VK_NEXT, 5, 3, true},  {VK_END, 7, 5, true},   {VK_DOWN, 7, 5, false},
        {VK_NEXT, 7, 5, false}, {VK_UP, 6, 5, true},    {VK_LEFT, 5, 5, true},
        {VK_PRIOR, 3, 3, true}, {VK_HOME, 0, 0, true},  {VK_UP, 0, 0, false},
        {VK_HOME, 0, 0, false}, {VK_TAB, 0, 0, false},
    };
    int number = 0;
    for (const Step &s : steps) {
        Key(list, s.key);
        // Keys come up more than once in the table, so the step number is what identifies a
        // failing row.
        SCOPED_TRACE("step " + std::to_string(number++) + ", key " + std::to_string(s.key));
        win16::WindowView view = View(list);
        EXPECT_EQ(view.selected, s.selected);
        EXPECT_EQ(view.caretIndex, s.selected);
        EXPECT_EQ(view.topIndex, s.top);
        EXPECT_EQ(Heard(), s.told ? Notes{"LBN_SELCHANGE 201"} : Notes{});
    }
    // This is how a dialog learns to leave arrows and characters to the list. Tab is not asked
    // for, so it stays the dialog's key for moving between controls.
    EXPECT_EQ(SendMessage(list, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(ListBoxControl, TheParentHearsTheFocusComeAndGo)
{
    HWND list = List(LBS_NOTIFY, 2);
    SetFocus(list);
    EXPECT_EQ(Heard(), Notes{"LBN_SETFOCUS 201"});
    SetFocus(other);
    // The window losing the focus speaks before the one gaining it.
    EXPECT_EQ(Heard(), (Notes{"LBN_KILLFOCUS 201", "EN_SETFOCUS 202"}));
}

TEST_F(ListBoxControl, TheScrollBarScrollsByOneEntryWhileTheEntriesOverflow)
{
    HWND list = List(LBS_NOTIFY | WS_VSCROLL, 5);
    int bar = kWidth - 1 - 8; // inside the 16-pixel bar at the right
    EXPECT_EQ(View(list).visibleCount, 3);
    // A y near the bottom scrolls down one entry and one near the top scrolls up one. With five
    // entries and three shown the top stops at 5 - 3 = 2, which the third click checks, and at 0,
    // which the last one checks.
    struct Step {
        int y;
        int top;
    } steps[] = {{kHeight - 4, 1}, {kHeight - 4, 2}, {kHeight - 4, 2}, {3, 1}, {3, 0}, {3, 0}};
    for (const Step &s : steps) {
        Click(list, bar, s.y);
        EXPECT_EQ(View(list).topIndex, s.top) << "click on the bar at y " << s.y;
    }
    EXPECT_EQ(Selected(list), LB_ERR) << "the bar selects nothing";
    // Six clicks on the bar give one note: the first takes the focus, and scrolling itself is not
    // told.
    EXPECT_EQ(Heard(), Notes{"LBN_SETFOCUS 201"});

    // Scrolled by the bar, a click lands on the entry shown there.
    Click(list, bar, kHeight - 4);
    Click(list, 20, RowY(0));
    // The top is 1 after the bar click, so the first row shown is entry 1, not entry 0.
    EXPECT_EQ(Selected(list), 1);
}

TEST_F(ListBoxControl, WithoutOverflowOrScrollStyleThereIsNoBar)
{
    // One case has the style but only as many entries as fit; the other has too many entries but
    // not the style. A bar needs both.
    struct Case {
        DWORD style;
        int entries;
    } cases[] = {{LBS_NOTIFY | WS_VSCROLL, 3}, {LBS_NOTIFY, 5}};
    for (const Case &c : cases) {
        HWND list = List(c.style, c.entries);
        // This x would be inside the bar if there were one, and at y 33, in its lower half, the
        // click would scroll instead of selecting entry 2.
        Click(list, kWidth - 1 - 8, RowY(2));
        EXPECT_EQ(Selected(list), 2) << c.entries << " entries, style " << c.style;
        EXPECT_EQ(View(list).topIndex, 0);
        DestroyWindow(list);
    }
}

// The box's inside (kHeight less its border) holds three whole entries and
// part of a fourth. The snapshot gives the geometry clicks are tested
// against: entries itemHeight apart from the top of the item area, the
// last one shown cut off, and the bar with a thumb half its height, as
// half the entries show, which runs down the bar as the box scrolls.
TEST_F(ListBoxControl, TheSnapshotsGeometryIsTheOneClicksAreTestedAgainst)
{
    constexpr int kEntries = 6;
    constexpr int kInside = kHeight - 2;
    // The inside is 44 pixels, three entries of 13 and 5 left over. Without a remainder no entry
    // would be cut off, and the loop below would no longer cover that case.
    static_assert(kInside % kItem != 0);
    HWND list = List(LBS_NOTIFY | WS_VSCROLL, kEntries);
    win16::WindowView view = View(list);
    // Refers into view, so once view is assigned again below it reads the newer snapshot.
    const RECT &bar = view.scrollBar;
    EXPECT_EQ(view.itemHeight, kItem);
    EXPECT_EQ(view.itemArea.left, 1);
    EXPECT_EQ(view.itemArea.top, 1);
    EXPECT_EQ(view.itemArea.right, bar.left);
    EXPECT_EQ(view.itemArea.bottom, kHeight - 1);
    EXPECT_EQ(bar.right - bar.left, 16);
    EXPECT_EQ(bar.right, kWidth - 1);
    EXPECT_EQ(bar.top, 1);
    EXPECT_EQ(bar.bottom, kHeight - 1);

    const int thumbHeight = kInside / 2;
    // The highest top there is: 6 - 3 = 3.
    const int range = kEntries - view.visibleCount;
    for (int top = 0; top <= range; ++top) {
        // Scrolled to top by the bar's lower half, from the first entry.
        auto scroll = [&] {
            // Each click on the top edge goes up one entry, so this ends at 0 wherever the last
            // click on an entry left the box.
            while (View(list).topIndex > 0) {
                Click(list, bar.left, bar.top);
            }
            for (int step = 0; step < top; ++step) {
                Click(list, bar.left, bar.bottom - 1);
            }
            return View(list);
        };
        view = scroll();
        // Everything after this is worked out from top, so a wrong one ends the test here.
        ASSERT_EQ(view.topIndex, top);
        const RECT &thumb = view.scrollThumb;
        EXPECT_EQ(thumb.left, bar.left);
        EXPECT_EQ(thumb.right, bar.right);
        EXPECT_EQ(thumb.bottom - thumb.top, thumbHeight);
        // The thumb is 22 of 44 pixels high and has 22 to travel. MulDiv rounds to the nearest, so
        // tops 0 to 3 put it at 1, 8, 16 and 23, and at the last its bottom meets the bar's
        // bottom, 45.
        EXPECT_EQ(thumb.top,
                  bar.top + MulDiv(static_cast<int16_t>(kInside - thumbHeight),
                                   static_cast<int16_t>(top), static_cast<int16_t>(range)))
            << "scrolled to " << top;

        // The first and last pixel row of every entry drawn selects it.
        const RECT area = view.itemArea;
        // The rows start at 1, 14, 27 and 40, and the area ends at 45, so up to four are drawn. At
        // top 3 the second condition stops after row 2, since entry 6 does not exist.
        for (int row = 0; area.top + row * kItem < area.bottom && top + row < kEntries; ++row) {
            const int first = area.top + row * kItem;
            // For the row that is cut off, the area's end comes first: 40 + 13 is 53, so its last
            // pixel row is 44.
            const int last = std::min<int>(first + kItem, area.bottom) - 1;
            // A click on the entry cut off scrolls it into view: each
            // click starts from the box scrolled to top.
            for (int y : {first, last}) {
                // The leftmost pixel and the one right beside the bar, so that both ends of the
                // entry's width are tried.
                for (int x : {static_cast<int>(area.left), area.right - 1}) {
                    scroll();
                    Click(list, x, y);
                    EXPECT_EQ(Selected(list), top + row)
                        << "scrolled to " << top << ", at " << x << "," << y;
                }
            }
        }
    }
}

TEST_F(ListBoxControl, WithoutABarTheEntriesHaveTheInsideAndTheSnapshotNoBar)
{
    HWND list = List(LBS_NOTIFY | WS_VSCROLL, 3);
    win16::WindowView view = View(list);
    // Three entries fit, so in spite of WS_VSCROLL the 16 pixels of the bar go to the entries,
    // which reach the border.
    EXPECT_EQ(view.itemArea.right, kWidth - 1);
    EXPECT_EQ(view.scrollBar.right - view.scrollBar.left, 0);
    EXPECT_EQ(view.scrollThumb.bottom - view.scrollThumb.top, 0);
}

TEST_F(ListBoxControl, TheSnapshotShowsEntriesSelectionCaretAndScrolling)
{
    HWND list = List(LBS_NOTIFY | WS_VSCROLL, 6);
    SendMessage(list, LB_SETCURSEL, 4, 0);
    win16::WindowView view = View(list);
    EXPECT_EQ(view.className, "listbox");
    EXPECT_EQ(view.entries, (Texts{"10%", "20%", "30%", "40%", "50%", "60%"}));
    EXPECT_EQ(view.selected, 4);
    EXPECT_EQ(view.caretIndex, 4);
    EXPECT_EQ(view.topIndex, 2) << "the selection is scrolled into view";
    EXPECT_EQ(view.visibleCount, 3);

    SendMessage(list, LB_RESETCONTENT, 0, 0);
    view = View(list);
    EXPECT_EQ(view.entries, Texts{});
    // The snapshot uses -1 for "none", and once the list is emptied that holds for the caret too,
    // which otherwise always rests on an entry.
    EXPECT_EQ(view.selected, -1);
    EXPECT_EQ(view.caretIndex, -1);
    EXPECT_EQ(view.topIndex, 0);
}

} // namespace
