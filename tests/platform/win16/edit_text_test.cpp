// The edit field's text, caret and selection, apart from any window.
#include "controls/edit_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using win16::EditText;

// The order is needed: SetText moves caret and selection to the start, so a selection made before
// it would be lost.
EditText Field(const std::string &text, int start, int end)
{
    EditText field;
    field.SetText(text);
    field.Select(start, end);
    return field;
}

// Where the text, the selection and the caret stand, for a failure message.
std::string Describe(const EditText &field)
{
    // Written as a half-open range. The caret is given apart because it can be at either end of
    // the selection, which the range alone does not tell.
    return "\"" + field.Text() + "\" [" + std::to_string(field.SelectionStart()) + "," +
           std::to_string(field.SelectionEnd()) + ") caret " + std::to_string(field.Caret());
}

TEST(EditText, SetTextPutsTheCaretAndSelectionAtTheStart)
{
    EditText field = Field("150%", 1, 3);
    // SetText answers whether the text differs from before, which is separate from what it does to
    // the selection.
    EXPECT_TRUE(field.SetText("75%"));
    EXPECT_EQ(field.Text(), "75%");
    EXPECT_EQ(field.Caret(), 0);
    EXPECT_FALSE(field.HasSelection());

    // Selects everything, so that the second SetText has something to reset even though it changes
    // no text.
    field.Select(0, -1);
    EXPECT_FALSE(field.SetText("75%")) << "the same text again is no change";
    EXPECT_EQ(field.SelectionEnd(), 0) << "but the selection still goes to the start";
}

TEST(EditText, SelectTakesNegativeIndexesAsTheEndAndClampsTheRest)
{
    // The first index is the anchor and the second is where the caret goes; the selection is the
    // two put in order. So -1, 0 becomes 4, 0: the range 0 to 4 with the caret at 0. The 0xFFFF is
    // a large positive int here and reaches the end by clamping, not by being negative.
    struct Case {
        int start, end;
        int selectionStart, selectionEnd, caret;
    } cases[] = {
        {0, -1, 0, 4, 4},  // everything
        {1, 3, 1, 3, 3},   // the caret at the end given
        {3, 1, 1, 3, 1},   // backwards: the caret at the start
        {2, 2, 2, 2, 2},   // no selection
        {-1, -1, 4, 4, 4}, // the caret at the end
        {-1, 0, 0, 4, 0},  // from the end back to the start
        {9, 40, 4, 4, 4},  // beyond the text
        {0, 0xFFFF, 0, 4, 4},
    };
    for (const Case &c : cases) {
        EditText field = Field("150%", c.start, c.end);
        SCOPED_TRACE("Select(" + std::to_string(c.start) + ", " + std::to_string(c.end) + ")");
        EXPECT_EQ(field.SelectionStart(), c.selectionStart);
        EXPECT_EQ(field.SelectionEnd(), c.selectionEnd);
        EXPECT_EQ(field.Caret(), c.caret);
    }
}

TEST(EditText, TypingReplacesTheSelection)
{
    EditText field = Field("150%", 0, -1);
    // The '7' removes all four characters and leaves an empty selection after itself, where the
    // '5' and the '%' are then inserted.
    for (char c : std::string("75%")) {
        EXPECT_TRUE(field.Type(c)) << c;
    }
    EXPECT_EQ(field.Text(), "75%");
    EXPECT_EQ(field.Caret(), 3);
    EXPECT_FALSE(field.HasSelection());

    // Selects the '5' of "75%". The caret ends up behind the new character, at 2, not at the end
    // of the text.
    field.Select(1, 2);
    EXPECT_TRUE(field.Type('0'));
    EXPECT_EQ(Describe(field), "\"70%\" [2,2) caret 2");
}

TEST(EditText, OnlyTextCharactersAreTyped)
{
    // Taken are the bytes from the space upwards except 0x7F. The '\x80' and '\xFF' are negative
    // where char is signed, so a comparison without a cast to unsigned would refuse them.
    struct Case {
        char character;
        bool taken;
    } cases[] = {
        {' ', true},     {'~', true},     {'5', true},     {'\x80', true}, {'\xFF', true},
        {'\0', false},   {'\b', false},   {'\t', false},   {'\r', false},  {'\n', false},
        {'\x1B', false}, {'\x1F', false}, {'\x7F', false},
    };
    for (const Case &c : cases) {
        // With all of "ab" selected, a taken character becomes the whole text and a refused one
        // must leave both letters, so one comparison settles each case.
        EditText field = Field("ab", 0, -1);
        SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(c.character)));
        EXPECT_EQ(field.Type(c.character), c.taken);
        EXPECT_EQ(field.Text(), c.taken ? std::string(1, c.character) : std::string("ab"))
            << "a refused character leaves the selection as it was";
    }
}

TEST(EditText, TheLimitStopsTypingButNotReplacingOrSetText)
{
    EditText field;
    // The limit bounds the length that typing may reach, so the fourth character of the loop below
    // is dropped.
    field.SetLimit(3);
    for (char c : std::string("1234")) {
        field.Type(c);
    }
    EXPECT_EQ(field.Text(), "123");

    field.Select(1, 2);
    // Taking out one of three characters and putting in one keeps the length at 3. The next '0'
    // has no selection to replace and would make it 4, so it is refused.
    EXPECT_TRUE(field.Type('9')) << "a replaced character makes room";
    EXPECT_EQ(field.Text(), "193");
    EXPECT_FALSE(field.Type('0'));
    EXPECT_EQ(field.Text(), "193");

    // Thirteen characters against a limit of 3: a text set by the program is taken whole.
    EXPECT_TRUE(field.SetText("a longer text"));
    EXPECT_EQ(field.Text(), "a longer text");
}

// Applies one key or click, named as a person would: "Backspace", "Delete",
// "Home", "End", "Left", "Right", each also with "Shift+", and "click N".
// Answers whether the text changed.
bool Apply(EditText &field, const std::string &input)
{
    bool shift = input.starts_with("Shift+");
    // Six is the length of "Shift+", and below also that of "click ". Backspace and Delete take no
    // shift argument, so the prefix makes no difference to them.
    std::string key = shift ? input.substr(6) : input;
    if (key == "Backspace") {
        return field.Backspace();
    }
    if (key == "Delete") {
        return field.Delete();
    }
    if (key == "Home") {
        field.Home(shift);
    } else if (key == "End") {
        field.End(shift);
    } else if (key == "Left") {
        field.Left(shift);
    } else if (key == "Right") {
        field.Right(shift);
    } else if (key.starts_with("click ")) {
        // The number may be negative or past the end, so that cases can test the clamping.
        field.PlaceCaret(std::stoi(key.substr(6)), shift);
    } else {
        // A misspelt name fails the test instead of passing as an input that did nothing.
        ADD_FAILURE() << "no such input in this test: " << input;
    }
    // Moves and clicks get here, and they leave the text alone.
    return false;
}

// Inputs applied in turn to "150%" with a given selection.
struct EditCase {
    // The order carries meaning: 3, 1 selects the same characters as 1, 3 but with the caret at 1,
    // and the arrow keys start from the caret.
    int start, end; // the selection before, as Select takes it
    std::vector<std::string> inputs;
    bool changed;      // whether the last input changed the text
    const char *after; // as Describe writes it
};

// Each case gets a fresh field, so cases do not depend on one another, while the inputs within one
// build on each other. The state before and the inputs so far are gathered in the trace, which
// names the case if a check fails.
void RunEdits(const std::vector<EditCase> &cases)
{
    for (const EditCase &c : cases) {
        EditText field = Field("150%", c.start, c.end);
        std::string trace = Describe(field) + ", then";
        bool changed = false;
        for (const std::string &input : c.inputs) {
            trace += " " + input;
            // Overwritten by every input, so a change made earlier in the list does not count if
            // the last input made none.
            changed = Apply(field, input);
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(Describe(field), c.after);
    }
}

TEST(EditText, BackspaceAndDeleteRemoveTheSelectionOrOneCharacter)
{
    // A selection is removed as a whole whichever end the caret is at: 1, 3 and 3, 1 both leave
    // "1%". Without one, Backspace takes the character before the caret and Delete the one after
    // it. At the start or at the end there is none, and the answer is false.
    RunEdits({
        {2, 2, {"Backspace"}, true, "\"10%\" [1,1) caret 1"},
        {0, 0, {"Backspace"}, false, "\"150%\" [0,0) caret 0"},
        {4, 4, {"Backspace"}, true, "\"150\" [3,3) caret 3"},
        {1, 3, {"Backspace"}, true, "\"1%\" [1,1) caret 1"},
        {3, 1, {"Backspace"}, true, "\"1%\" [1,1) caret 1"},
        {2, 2, {"Delete"}, true, "\"15%\" [2,2) caret 2"},
        {4, 4, {"Delete"}, false, "\"150%\" [4,4) caret 4"},
        {0, 0, {"Delete"}, true, "\"50%\" [0,0) caret 0"},
        {0, -1, {"Delete"}, true, "\"\" [0,0) caret 0"},
    });
}

// Over a selection an arrow steps from the caret, the selection's moving
// end, and collapses there: not to the selection's edge.
TEST(EditText, CaretKeysMoveOrCollapseWithoutShift)
{
    // From 1, 3 the caret is at 3 and Left goes to 2; from 3, 1 it is at 1 and goes to 0. The case
    // with two inputs shows that the anchor comes along: Left collapses at 3, and Shift+Home then
    // selects from 3 back to 0. Clicks outside the text, at 9 and at -3, end up at 4 and 0.
    RunEdits({
        {2, 2, {"Left"}, false, "\"150%\" [1,1) caret 1"},
        {0, 0, {"Left"}, false, "\"150%\" [0,0) caret 0"},
        {1, 3, {"Left"}, false, "\"150%\" [2,2) caret 2"},
        {3, 1, {"Left"}, false, "\"150%\" [0,0) caret 0"},
        {0, -1, {"Left"}, false, "\"150%\" [3,3) caret 3"},
        {0, -1, {"Left", "Shift+Home"}, false, "\"150%\" [0,3) caret 0"},
        {-1, 0, {"Left"}, false, "\"150%\" [0,0) caret 0"},
        {2, 2, {"Right"}, false, "\"150%\" [3,3) caret 3"},
        {4, 4, {"Right"}, false, "\"150%\" [4,4) caret 4"},
        {3, 1, {"Right"}, false, "\"150%\" [2,2) caret 2"},
        {1, 3, {"Right"}, false, "\"150%\" [4,4) caret 4"},
        {0, -1, {"Right"}, false, "\"150%\" [4,4) caret 4"},
        {1, 3, {"Home"}, false, "\"150%\" [0,0) caret 0"},
        {1, 2, {"End"}, false, "\"150%\" [4,4) caret 4"},
        {0, -1, {"click 2"}, false, "\"150%\" [2,2) caret 2"},
        {0, 0, {"click 9"}, false, "\"150%\" [4,4) caret 4"},
        {3, 3, {"click -3"}, false, "\"150%\" [0,0) caret 0"},
    });
}

TEST(EditText, ShiftKeepsTheAnchorAndMovesTheCaret)
{
    // The caret may cross the anchor: from 2, 3 the first Shift+Left empties the selection at 2,
    // and the second selects 1 to 2 on the other side. From 3, 1 Shift+Right shrinks it, since the
    // caret moves from 1 towards the anchor at 3.
    RunEdits({
        {2, 2, {"Shift+Left"}, false, "\"150%\" [1,2) caret 1"},
        {2, 2, {"Shift+Right"}, false, "\"150%\" [2,3) caret 3"},
        {3, 1, {"Shift+Right"}, false, "\"150%\" [2,3) caret 2"},
        {2, 3, {"Shift+Left", "Shift+Left"}, false, "\"150%\" [1,2) caret 1"},
        {2, 3, {"Shift+Home"}, false, "\"150%\" [0,2) caret 0"},
        {1, 1, {"Shift+End"}, false, "\"150%\" [1,4) caret 4"},
        {0, 0, {"Shift+Left"}, false, "\"150%\" [0,0) caret 0"},
        {1, 1, {"Shift+click 3"}, false, "\"150%\" [1,3) caret 3"},
        {4, 4, {"Shift+Left", "Shift+Left", "Backspace"}, true, "\"15\" [2,2) caret 2"},
    });
}

TEST(EditText, TypingAfterShiftSelectionReplacesIt)
{
    EditText field = Field("150%", 4, 4);
    // Two steps back from the end select the "0%", with the caret at 2 and the anchor at 4. The
    // '5' has to replace that range and not merely be inserted at the caret.
    field.Left(true);
    field.Left(true);
    EXPECT_TRUE(field.Type('5'));
    EXPECT_EQ(Describe(field), "\"155\" [3,3) caret 3");
}

// A double-click's word: the run of non-blanks, or of blanks, that holds
// the character at the index; typing then replaces it.
TEST(EditText, SelectWordTakesTheRunThatHoldsTheCharacter)
{
    // The index names a character, not a gap between two: 1 in "10 200" is the '0' of the first
    // word, and 2 is the blank. An index past the end counts as the last character, a tab is a
    // blank like the space, and an empty text gives an empty selection.
    struct Case {
        const char *text;
        int index;
        const char *after;
    } cases[] = {
        {"150%", 0, "\"150%\" [0,4) caret 4"},           {"150%", 2, "\"150%\" [0,4) caret 4"},
        {"150%", 9, "\"150%\" [0,4) caret 4"},           {"10 200", 1, "\"10 200\" [0,2) caret 2"},
        {"10 200", 2, "\"10 200\" [2,3) caret 3"},       {"10 200", 3, "\"10 200\" [3,6) caret 6"},
        {"10  \t200", 3, "\"10  \t200\" [2,5) caret 5"}, {"", 0, "\"\" [0,0) caret 0"},
    };
    for (const Case &c : cases) {
        EditText field;
        field.SetText(c.text);
        field.SelectWord(c.index);
        EXPECT_EQ(Describe(field), c.after) << '"' << c.text << "\" at " << c.index;
    }
    EditText field;
    field.SetText("10 200");
    // Index 4 is inside "200", so 3 to 6 is selected and the '5' replaces all three digits.
    field.SelectWord(4);
    EXPECT_TRUE(field.Type('5'));
    EXPECT_EQ(Describe(field), "\"10 5\" [4,4) caret 4");
}

} // namespace
