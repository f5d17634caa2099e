// The text of a one-line edit field with its caret and selection, apart
// from any window: what typing, the editing keys and a click do to them.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace win16 {

class EditText {
public:
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

    const std::string &Text() const { return text_; }
    // The caret is the moving end of the selection; the anchor stays where
    // the selection began. Start and end are the two in order.
    int Caret() const { return caret_; }
    int SelectionStart() const;
    int SelectionEnd() const;
    bool HasSelection() const { return anchor_ != caret_; }

    // The most characters typing may leave in the field. SetText is not held
    // to it, as the platform's WM_SETTEXT is not.
    void SetLimit(std::size_t limit) { limit_ = limit; }
    std::size_t Limit() const { return limit_; }

    // Replaces the whole text; the caret and the selection go to 0. Answers
    // whether the text changed.
    bool SetText(std::string_view text);

    // Selects from start to end, the caret at end. A negative index stands
    // for the end of the text; indexes beyond it are taken as its end.
    void Select(int start, int end);
    void SelectAll();

    // Typing: a text character replaces the selection, or goes in at the
    // caret. Control characters, and a character that the limit leaves no
    // room for, change nothing. Answers whether the text changed.
    bool Type(char character);
    // Removes the selection, or else the character before (Backspace) or
    // after (Delete) the caret. Answers whether the text changed.
    bool Backspace();
    bool Delete();

    // Caret movement. With extend (Shift held) the anchor stays and the
    // selection grows or shrinks; without it the selection collapses.
    void Home(bool extend);
    void End(bool extend);
    void Left(bool extend);
    void Right(bool extend);
    // The caret to a character index, as a click places it; clamped.
    void PlaceCaret(int index, bool extend);
    // Selects the word that holds the character at index (the last one for
    // an index beyond it), as a double-click does: from its start to its
    // end, the caret at the end.
    void SelectWord(int index);

    // Whether a byte is text that the field takes: 32..126 and 128..255.
    static bool IsTextCharacter(char character);
    // Whether a character separates words.
    static bool IsBlank(char character);

private:
    int Length() const { return static_cast<int>(text_.size()); }
    int Clamp(int index) const;
    void MoveCaret(int index, bool extend);
    // Removes the selected characters; answers whether there were any.
    bool EraseSelection();

    std::string text_;
    int anchor_ = 0;
    int caret_ = 0;
    std::size_t limit_ = kNoLimit;
};

} // namespace win16
