#include "controls/edit_text.h"

#include <algorithm>

namespace win16 {

int EditText::SelectionStart() const
{
    return std::min(anchor_, caret_);
}

int EditText::SelectionEnd() const
{
    return std::max(anchor_, caret_);
}

bool EditText::SetText(std::string_view text)
{
    bool changed = text != text_;
    text_ = text;
    anchor_ = 0;
    caret_ = 0;
    return changed;
}

int EditText::Clamp(int index) const
{
    return index < 0 ? Length() : std::min(index, Length());
}

void EditText::Select(int start, int end)
{
    anchor_ = Clamp(start);
    caret_ = Clamp(end);
}

void EditText::SelectAll()
{
    Select(0, -1);
}

bool EditText::IsTextCharacter(char character)
{
    auto byte = static_cast<unsigned char>(character);
    return byte >= 32 && byte != 127;
}

bool EditText::EraseSelection()
{
    if (!HasSelection()) {
        return false;
    }
    int start = SelectionStart();
    text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelectionEnd() - start));
    anchor_ = start;
    caret_ = start;
    return true;
}

bool EditText::Type(char character)
{
    if (!IsTextCharacter(character)) {
        return false;
    }
    std::size_t kept = text_.size() - static_cast<std::size_t>(SelectionEnd() - SelectionStart());
    if (kept >= limit_) {
        return false;
    }
    EraseSelection();
    text_.insert(static_cast<std::size_t>(caret_), 1, character);
    caret_++;
    anchor_ = caret_;
    return true;
}

bool EditText::Backspace()
{
    if (EraseSelection()) {
        return true;
    }
    if (caret_ == 0) {
        return false;
    }
    caret_--;
    anchor_ = caret_;
    text_.erase(static_cast<std::size_t>(caret_), 1);
    return true;
}

bool EditText::Delete()
{
    if (EraseSelection()) {
        return true;
    }
    if (caret_ == Length()) {
        return false;
    }
    text_.erase(static_cast<std::size_t>(caret_), 1);
    return true;
}

void EditText::MoveCaret(int index, bool extend)
{
    caret_ = std::clamp(index, 0, Length());
    if (!extend) {
        anchor_ = caret_;
    }
}

void EditText::Home(bool extend)
{
    MoveCaret(0, extend);
}

void EditText::End(bool extend)
{
    MoveCaret(Length(), extend);
}

// As the classic edit control moves it: one step from the caret, the
// selection's moving end, whatever is selected; without Shift the
// selection then collapses there.
void EditText::Left(bool extend)
{
    MoveCaret(caret_ - 1, extend);
}

void EditText::Right(bool extend)
{
    MoveCaret(caret_ + 1, extend);
}

// A word is a run of characters other than blanks; a run of blanks counts
// as a word of its own, as the platform's default word breaks have it.
void EditText::SelectWord(int index)
{
    int at = std::clamp(index, 0, Length());
    if (Length() == 0) {
        Select(0, 0);
        return;
    }
    // A point beyond the last character takes the run that ends the text.
    int probe = at == Length() ? at - 1 : at;
    bool blank = IsBlank(text_[static_cast<std::size_t>(probe)]);
    int start = probe;
    while (start > 0 && IsBlank(text_[static_cast<std::size_t>(start - 1)]) == blank) {
        --start;
    }
    int end = probe + 1;
    while (end < Length() && IsBlank(text_[static_cast<std::size_t>(end)]) == blank) {
        ++end;
    }
    Select(start, end);
}

bool EditText::IsBlank(char character)
{
    return character == ' ' || character == '\t';
}

void EditText::PlaceCaret(int index, bool extend)
{
    MoveCaret(index, extend);
}

} // namespace win16
