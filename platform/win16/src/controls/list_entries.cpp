/*
 * Keeps a list of texts together with three indexes into it: the selected entry, the caret entry
 * and the first entry shown. Insertion and deletion shift these indexes so that they stay valid as
 * entries move. Keys and typed characters work out a target from the caret and pass it to Select,
 * which moves the caret along and scrolls through Show. Changes to the entry count or the box
 * height end by clamping the first entry shown.
 */
#include "controls/list_entries.h"

#include <win16/misuse.h>

#include <algorithm>
#include <cctype>

namespace win16 {
namespace {

// Whether a sorts after b, comparing ASCII letters without regard to case.
bool FollowsIgnoringCase(const std::string &a, const std::string &b)
{
    // The arguments are swapped so that equal texts do not count as following. Adding "b" to "a",
    // "B", "c" therefore gives index 2, after its equal.
    return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) <
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

void ListEntries::Check(int index) const
{
    if (!IsEntry(index)) {
        FailMisuse("win16", "list entry %d of %d", index, Count());
    }
}

const std::string &ListEntries::Text(int index) const
{
    Check(index);
    return entries_[static_cast<std::size_t>(index)];
}

int ListEntries::Insert(int index, std::string text)
{
    if (index == -1) {
        index = Count();
    } else if (index != Count()) {
        Check(index);
    }
    // In an empty list caret_ is 0 but names no entry; shifting it on the first insertion would
    // leave it at 1 in a list of one.
    bool wasEmpty = entries_.empty();
    entries_.insert(entries_.begin() + index, std::move(text));
    // The selection and the caret stay on the entries they were on.
    if (selected_ >= index) {
        selected_++;
    }
    if (!wasEmpty && caret_ >= index) {
        caret_++;
    }
    KeepTopInRange();
    return index;
}

int ListEntries::Add(std::string text)
{
    int index = Count();
    if (sorted_) {
        auto follows =
            std::find_if(entries_.begin(), entries_.end(), [&](const std::string &entry) {
                return FollowsIgnoringCase(entry, text);
            });
        index = static_cast<int>(follows - entries_.begin());
    }
    return Insert(index, std::move(text));
}

void ListEntries::Delete(int index)
{
    Check(index);
    entries_.erase(entries_.begin() + index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        selected_--;
    }
    // Count() is already the reduced one here. With the caret on entry 2 of 3, deleting 2 moves it
    // to 1; deleting entry 0 instead leaves it at 0, now naming the entry that followed.
    if (caret_ > index || caret_ == Count()) {
        caret_ = std::max(0, caret_ - 1);
    }
    KeepTopInRange();
}

void ListEntries::Reset()
{
    entries_.clear();
    selected_ = -1;
    caret_ = 0;
    top_ = 0;
}

bool ListEntries::Select(int index)
{
    if (index != -1) {
        Check(index);
    }
    bool changed = index != selected_;
    selected_ = index;
    if (index != -1) {
        caret_ = index;
        // Runs even when the selection is unchanged, so choosing the same entry again brings it
        // back into view.
        Show(index);
    }
    return changed;
}

void ListEntries::SetCaret(int index)
{
    Check(index);
    caret_ = index;
    Show(index);
}

void ListEntries::SetVisibleCount(int count)
{
    visible_ = std::max(1, count);
    // A taller box lowers the last possible top: with 10 entries and top 6, growing from 4 to 6
    // visible pulls top back to 4.
    KeepTopInRange();
}

bool ListEntries::ScrollBy(int entries)
{
    int old = top_;
    top_ = std::clamp(top_ + entries, 0, MaxTop());
    return top_ != old;
}

bool ListEntries::Move(ListMove move)
{
    if (entries_.empty()) {
        return false;
    }
    int page = std::max(1, visible_ - 1); // a page keeps one entry of the last in view
    int target = caret_;
    switch (move) {
    case ListMove::Up:
        target = selected_ == -1 ? caret_ : caret_ - 1;
        break;
    case ListMove::Down:
        target = selected_ == -1 ? caret_ : caret_ + 1;
        break;
    case ListMove::PageUp:
        target = caret_ - page;
        break;
    case ListMove::PageDown:
        target = caret_ + page;
        break;
    case ListMove::Home:
        target = 0;
        break;
    case ListMove::End:
        target = Count() - 1;
        break;
    }
    return Select(std::clamp(target, 0, Count() - 1));
}

bool ListEntries::SelectNextStartingWith(char character)
{
    auto folded = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    int count = Count();
    // With 4 entries and the caret at 2 the order is 3, 0, 1, 2. An empty list skips the loop, so
    // the remainder never divides by zero.
    for (int step = 1; step <= count; ++step) {
        int index = (caret_ + step) % count;
        const std::string &text = entries_[static_cast<std::size_t>(index)];
        if (!text.empty() && folded(text.front()) == folded(character)) {
            return Select(index);
        }
    }
    return false;
}

int ListEntries::MaxTop() const
{
    return std::max(0, Count() - visible_);
}

void ListEntries::Show(int index)
{
    if (index < top_) {
        top_ = index;
    } else if (index >= top_ + visible_) {
        // Scrolls just far enough to make the entry the last one shown: index 9 with 4 visible
        // gives top 6.
        top_ = index - visible_ + 1;
    }
    KeepTopInRange();
}

void ListEntries::KeepTopInRange()
{
    top_ = std::clamp(top_, 0, MaxTop());
}

} // namespace win16
