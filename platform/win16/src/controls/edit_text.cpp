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

// Without Shift, an arrow over a selection lands on the selection's edge on
// that side rather than one step past the caret.
void EditText::Left(bool extend)
{
    MoveCaret(!extend && HasSelection() ? SelectionStart() : caret_ - 1, extend);
}

void EditText::Right(bool extend)
{
    MoveCaret(!extend && HasSelection() ? SelectionEnd() : caret_ + 1, extend);
}

void EditText::PlaceCaret(int index, bool extend)
{
    MoveCaret(index, extend);
}

} // namespace win16
