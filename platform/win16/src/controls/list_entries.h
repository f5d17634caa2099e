// The entries of a single-selection list box apart from any window: their
// texts and order, the selected entry, the caret entry (the one with the
// focus rectangle), and which of them the box shows.
//
// An index that names no entry is a programmer error here, reported as
// every misuse of the platform is (win16/misuse.h); the list box checks
// what it is sent and answers LB_ERR.
#pragma once

#include <string>
#include <vector>

namespace win16 {

enum class ListMove { Up, Down, PageUp, PageDown, Home, End };

class ListEntries {
public:
    // sorted: Add keeps the entries in order, as LBS_SORT asks.
    explicit ListEntries(bool sorted = false) : sorted_(sorted) {}

    int Count() const { return static_cast<int>(entries_.size()); }
    bool IsEntry(int index) const { return index >= 0 && index < Count(); }
    const std::string &Text(int index) const;
    const std::vector<std::string> &Texts() const { return entries_; }

    // Inserts before index, or at the end for -1, never sorting. Answers the
    // new entry's index.
    int Insert(int index, std::string text);
    // Appends, or in a sorted list inserts before the first entry that
    // follows the text without regard to ASCII case. Answers the index.
    int Add(std::string text);
    void Delete(int index);
    void Reset();

    // The selected entry, -1 for none.
    int Selected() const { return selected_; }
    // Selects an entry, or clears the selection for -1. The caret follows a
    // selected entry and the box scrolls to show it. Answers whether the
    // selection changed.
    bool Select(int index);

    // The caret entry: 0 until something is chosen, -1 while the list is empty.
    int Caret() const { return entries_.empty() ? -1 : caret_; }
    void SetCaret(int index);

    // The first entry shown, and how many entries the box shows whole (at
    // least 1, so that a selection can always be shown).
    int Top() const { return top_; }
    int VisibleCount() const { return visible_; }
    void SetVisibleCount(int count);
    bool Overflows() const { return Count() > visible_; }
    // Scrolls by a number of entries, kept within the list. Answers whether
    // the first entry shown changed.
    bool ScrollBy(int entries);

    // A selection key: moves the caret and the selection together from the
    // caret entry and scrolls to show it. With nothing selected the caret
    // entry itself is selected first. Answers whether the selection changed.
    bool Move(ListMove move);
    // A typed character: selects the next entry after the caret entry whose
    // text begins with it, without regard to ASCII case, wrapping round to
    // the caret entry itself. Answers whether the selection changed.
    bool SelectNextStartingWith(char character);

private:
    void Check(int index) const;
    int MaxTop() const;
    void Show(int index);
    void KeepTopInRange();

    std::vector<std::string> entries_;
    bool sorted_;
    int selected_ = -1;
    int caret_ = 0;
    int top_ = 0;
    int visible_ = 1;
};

} // namespace win16
