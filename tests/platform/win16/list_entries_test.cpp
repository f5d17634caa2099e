// A list box's entries, selection, caret and scrolling, apart from any window.
#include "controls/list_entries.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using win16::ListEntries;
using win16::ListMove;
using Texts = std::vector<std::string>;

// A list of `count` entries "0".."count-1" that shows `visible` of them.
ListEntries Numbered(int count, int visible)
{
    // Set before the entries go in; appending selects nothing and does not scroll, so the list
    // starts at top 0 with its caret on entry 0.
    ListEntries list;
    list.SetVisibleCount(visible);
    for (int i = 0; i < count; i++) {
        list.Insert(-1, std::to_string(i));
    }
    return list;
}

// Puts the three positions into one string, so that a case can state the whole outcome and a
// failure shows all of them together.
std::string Describe(const ListEntries &list)
{
    return "selected " + std::to_string(list.Selected()) + " caret " +
           std::to_string(list.Caret()) + " top " + std::to_string(list.Top());
}

TEST(ListEntries, InsertAtTheEndKeepsTheOrderGivenEvenInASortedList)
{
    for (bool sorted : {false, true}) {
        ListEntries list(sorted);
        for (const char *text : {"200%", "50%", "100%"}) {
            // Insert answers where the entry went, which for -1 is the new last index.
            int index = list.Insert(-1, text);
            EXPECT_EQ(index, list.Count() - 1) << text;
        }
        EXPECT_EQ(list.Texts(), (Texts{"200%", "50%", "100%"})) << "sorted " << sorted;
    }
}

TEST(ListEntries, AddSortsWithoutRegardToCaseOnlyInASortedList)
{
    // Add answers the place at the moment of adding, not the final one: "banana" answers 0 and
    // ends at 2. An entry equal but for its case goes after the one already there, so "apple"
    // lands at 1 behind "Apple". Percentages compare as text, which puts "200%" before "50%".
    struct Case {
        bool sorted;
        Texts added;
        Texts expected;
        std::vector<int> indexes; // what each Add answered
    } cases[] = {
        {true,
         {"banana", "Apple", "cherry", "apple"},
         {"Apple", "apple", "banana", "cherry"},
         {0, 0, 2, 1}},
        {true, {"b", "B", "a"}, {"a", "b", "B"}, {0, 1, 0}},
        {true, {"50%", "200%", "100%"}, {"100%", "200%", "50%"}, {0, 0, 0}},
        {false, {"banana", "Apple", "cherry"}, {"banana", "Apple", "cherry"}, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        ListEntries list(c.sorted);
        std::vector<int> indexes;
        for (const std::string &text : c.added) {
            indexes.push_back(list.Add(text));
        }
        SCOPED_TRACE(testing::PrintToString(c.added) + (c.sorted ? " sorted" : " unsorted"));
        EXPECT_EQ(list.Texts(), c.expected);
        EXPECT_EQ(indexes, c.indexes);
    }
}

TEST(ListEntries, TheCaretIsTheFirstEntryUntilSomethingIsChosen)
{
    ListEntries list;
    list.SetVisibleCount(5);
    EXPECT_EQ(list.Caret(), -1) << "an empty list has no caret entry";
    EXPECT_EQ(list.Selected(), -1);
    list.Insert(-1, "a");
    list.Insert(-1, "b");
    EXPECT_EQ(list.Caret(), 0);
    EXPECT_EQ(list.Selected(), -1);

    // Select answers whether the selection changed, which is what decides whether a parent would
    // be told.
    EXPECT_TRUE(list.Select(1));
    EXPECT_FALSE(list.Select(1)) << "selecting the selected entry changes nothing";
    EXPECT_TRUE(list.Select(-1));
    EXPECT_EQ(Describe(list), "selected -1 caret 1 top 0") << "clearing keeps the caret";
    EXPECT_FALSE(list.Select(-1));

    // SetCaret moves only the caret; the selection stays empty.
    list.SetCaret(0);
    EXPECT_EQ(Describe(list), "selected -1 caret 0 top 0");
}

TEST(ListEntries, ResetEmptiesTheListAndForgetsTheChoice)
{
    ListEntries list = Numbered(8, 3);
    // Leaves the list at top 4 with caret and selection on 6, so Reset has all three to put back.
    list.Select(6);
    list.Reset();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(Describe(list), "selected -1 caret -1 top 0");
    list.Insert(-1, "again");
    // The first entry put into the emptied list gets the caret, as in a new list, but is not
    // selected.
    EXPECT_EQ(Describe(list), "selected -1 caret 0 top 0");
}

TEST(ListEntries, TheSelectionAndCaretStayOnTheirEntriesAsOthersComeAndGo)
{
    // Entry 2 of four is selected each time. A change before it moves its index along, and
    // inserting at 2 itself pushes it to 3. A change after it has no effect. Deleting it clears
    // the selection, while the caret keeps index 2 and so rests on the entry that followed.
    struct Case {
        const char *change;
        int at;
        const char *after;
    } cases[] = {
        {"insert", 0, "selected 3 caret 3 top 0"},  {"insert", 2, "selected 3 caret 3 top 0"},
        {"insert", 3, "selected 2 caret 2 top 0"},  {"delete", 0, "selected 1 caret 1 top 0"},
        {"delete", 2, "selected -1 caret 2 top 0"}, {"delete", 3, "selected 2 caret 2 top 0"},
    };
    for (const Case &c : cases) {
        // Ten entries would fit, so nothing scrolls and the top stays 0 in every case.
        ListEntries list = Numbered(4, 10);
        list.Select(2);
        // Made a std::string so that == compares the text and not the pointers.
        std::string change = c.change;
        if (change == "insert") {
            list.Insert(c.at, "new");
        } else {
            list.Delete(c.at);
        }
        EXPECT_EQ(Describe(list), c.after) << c.change << " at " << c.at;
    }
}

TEST(ListEntries, DeletingTheLastEntryMovesTheCaretBackOne)
{
    ListEntries list = Numbered(3, 10);
    list.Select(2);
    list.Delete(2);
    // Index 2 no longer exists, so the caret falls back to the new last entry, 1.
    EXPECT_EQ(Describe(list), "selected -1 caret 1 top 0");
    list.Delete(0);
    // The first of these two deletions takes the entry before the caret, which goes from 1 to 0;
    // the second takes the last entry, and the caret becomes -1.
    list.Delete(0);
    EXPECT_EQ(Describe(list), "selected -1 caret -1 top 0");
}

TEST(ListEntries, SelectionKeysMoveFromTheCaretAndScrollToShowIt)
{
    // With four shown a page is three entries: 1 goes to 4 and 8 to 5, while 8 + 3 and 2 - 3 stop
    // at 9 and 0. With nothing selected, Up and Down take the caret entry itself before any move,
    // but End goes straight to the last. Scrolling is the least that shows the entry: 4 needs top
    // 1 and 9 needs top 6.
    struct Case {
        int selected; // before; -1 for none, with the caret at caret
        int caret;
        ListMove move;
        bool changed;
        const char *after;
    } cases[] = {
        // Ten entries, four shown.
        {3, 3, ListMove::Down, true, "selected 4 caret 4 top 1"},
        {3, 3, ListMove::Up, true, "selected 2 caret 2 top 0"},
        {0, 0, ListMove::Up, false, "selected 0 caret 0 top 0"},
        {9, 9, ListMove::Down, false, "selected 9 caret 9 top 6"},
        {-1, 0, ListMove::Down, true, "selected 0 caret 0 top 0"},
        {-1, 5, ListMove::Up, true, "selected 5 caret 5 top 2"},
        {1, 1, ListMove::PageDown, true, "selected 4 caret 4 top 1"},
        {8, 8, ListMove::PageDown, true, "selected 9 caret 9 top 6"},
        {8, 8, ListMove::PageUp, true, "selected 5 caret 5 top 5"},
        {2, 2, ListMove::PageUp, true, "selected 0 caret 0 top 0"},
        {5, 5, ListMove::Home, true, "selected 0 caret 0 top 0"},
        {-1, 5, ListMove::End, true, "selected 9 caret 9 top 6"},
        {9, 9, ListMove::End, false, "selected 9 caret 9 top 6"},
    };
    for (const Case &c : cases) {
        ListEntries list = Numbered(10, 4);
        // The caret goes first, because Select moves it as well; the cases without a selection
        // then keep the caret given here.
        list.SetCaret(c.caret);
        if (c.selected != -1) {
            list.Select(c.selected);
        }
        // Describes the list before the move, since the trace text is made here.
        SCOPED_TRACE("move " + std::to_string(static_cast<int>(c.move)) + " from " +
                     Describe(list));
        EXPECT_EQ(list.Move(c.move), c.changed);
        EXPECT_EQ(Describe(list), c.after);
    }
}

TEST(ListEntries, NoKeyMovesAnythingInAnEmptyList)
{
    for (ListMove move : {ListMove::Up, ListMove::Down, ListMove::PageUp, ListMove::PageDown,
                          ListMove::Home, ListMove::End}) {
        ListEntries list;
        // There is no entry to go to, not even for Home and End, so every move answers false and
        // the caret stays -1.
        EXPECT_FALSE(list.Move(move)) << static_cast<int>(move);
        EXPECT_EQ(Describe(list), "selected -1 caret -1 top 0");
    }
}

TEST(ListEntries, ScrollingStaysWithinTheList)
{
    ListEntries list = Numbered(6, 4);
    EXPECT_TRUE(list.Overflows());
    EXPECT_FALSE(list.ScrollBy(-1)) << "already at the top";
    EXPECT_TRUE(list.ScrollBy(1));
    // Asks for top 6 but is held at 6 - 4 = 2. The answer is still true, because the list did move
    // from 1.
    EXPECT_TRUE(list.ScrollBy(5));
    EXPECT_EQ(list.Top(), 2) << "the last entry shows at the bottom, no further";
    EXPECT_FALSE(list.ScrollBy(1));

    // The highest top is now 6 - 5 = 1, so changing the size has to pull the top back from 2 or a
    // blank row would show below the last entry.
    list.SetVisibleCount(5);
    EXPECT_EQ(list.Top(), 1) << "a taller box needs less scrolling";
    list.SetVisibleCount(6);
    EXPECT_EQ(list.Top(), 0);
    EXPECT_FALSE(list.Overflows());
    // A box too low for a whole entry gives 0, which is raised to 1.
    list.SetVisibleCount(0);
    EXPECT_EQ(list.VisibleCount(), 1) << "at least one entry shows";
}

TEST(ListEntries, SelectingScrollsTheEntryIntoView)
{
    ListEntries list = Numbered(10, 3);
    list.Select(7);
    // An entry below the view becomes the last one shown: 7 - 3 + 1 = 5.
    EXPECT_EQ(list.Top(), 5);
    list.Select(6);
    EXPECT_EQ(list.Top(), 5) << "an entry in view does not scroll";
    list.Select(1);
    // An entry above the view becomes the first one shown, so the top is the entry's own index.
    EXPECT_EQ(list.Top(), 1);
    list.Select(-1);
    // Clearing the selection names no entry to show, so the view stays.
    EXPECT_EQ(list.Top(), 1);
}

TEST(ListEntries, IndexesThatNameNoEntryAreRefusedLoudly)
{
    ListEntries list = Numbered(3, 3);
    // -1 is missing for Insert and Select, where it means the end and no selection; SetCaret and
    // Text have no such meaning for it and refuse it. The highest good index is 2, except for
    // Insert, which also takes 3.
    const struct {
        const char *call;
        std::function<void()> make;
        const char *message;
    } cases[] = {
        {"Text(3)", [&] { list.Text(3); }, "win16: list entry 3 of 3"},
        {"Text(-1)", [&] { list.Text(-1); }, "win16: list entry -1 of 3"},
        {"Insert(4)", [&] { list.Insert(4, "x"); }, "win16: list entry 4 of 3"},
        {"Insert(-2)", [&] { list.Insert(-2, "x"); }, "win16: list entry -2 of 3"},
        {"Delete(3)", [&] { list.Delete(3); }, "win16: list entry 3 of 3"},
        {"Select(3)", [&] { list.Select(3); }, "win16: list entry 3 of 3"},
        {"Select(-2)", [&] { list.Select(-2); }, "win16: list entry -2 of 3"},
        {"SetCaret(-1)", [&] { list.SetCaret(-1); }, "win16: list entry -1 of 3"},
    };
    for (const auto &c : cases) {
        // The call runs in a child process, so the list captured by reference is still whole here,
        // as the check after the loop shows.
        EXPECT_DEATH(c.make(), c.message) << c.call;
    }
    EXPECT_EQ(list.Texts(), (Texts{"0", "1", "2"}));
    EXPECT_EQ(list.Insert(3, "3"), 3) << "inserting at the count appends";
}

// Type-ahead: the next entry after the caret entry that begins with the
// character, without regard to case, wrapping round to the caret entry.
TEST(ListEntries, ACharacterSelectsTheNextEntryBeginningWithItAndWraps)
{
    const Texts texts{"100%", "150%", "50%", "Apple", "apricot"};
    // The search begins after the caret entry and looks at the caret entry last, so '5' from "50%"
    // comes back to it and changes nothing. Only the first character counts: '%' finds nothing
    // although three texts contain it. When nothing matches, the selection stays as it was, also
    // when there was none.
    struct Case {
        int caret;     // the caret entry before, selected unless -1 is given
        bool selected; // whether the caret entry is selected before
        char character;
        int after; // the selected entry after
        bool changed;
    } cases[] = {
        {0, true, '1', 1, true}, // the next one, not the caret entry itself
        {1, true, '1', 0, true}, // wraps round
        {0, true, '5', 2, true},
        {2, true, '5', 2, false}, // the only one: stays, unchanged
        {4, true, 'a', 3, true},  // case does not matter
        {3, true, 'A', 4, true},
        {0, false, '1', 1, true}, // from the caret entry, nothing selected yet
        {0, true, 'z', 0, false}, // nothing begins with it
        {0, false, 'z', -1, false},
        {0, true, '%', 0, false},
    };
    for (const Case &c : cases) {
        ListEntries list;
        // All five entries fit, so scrolling plays no part here.
        list.SetVisibleCount(5);
        for (const std::string &text : texts) {
            list.Insert(-1, text);
        }
        // Both branches put the caret on the same entry; they differ in whether that entry is also
        // selected, which the search must not depend on.
        if (c.selected) {
            list.Select(c.caret);
        } else {
            list.SetCaret(c.caret);
        }
        EXPECT_EQ(list.SelectNextStartingWith(c.character), c.changed)
            << "'" << c.character << "' from " << c.caret;
        EXPECT_EQ(list.Selected(), c.after) << "'" << c.character << "' from " << c.caret;
    }
    // With no entries there is no caret to start from, and the search has to end without a match.
    ListEntries empty;
    EXPECT_FALSE(empty.SelectNextStartingWith('1'));
    EXPECT_EQ(empty.Selected(), -1);
}

} // namespace
