// The range and position calls on scroll bars, one step after another, each
// with what the platform answers and leaves: the stand-in's test walks the
// table on our window manager, and its twin under Wine (tests/win32) walks
// it on the real one, so that the table is the platform's. Plain data,
// for both builds.
#pragma once

namespace scroll_steps {

enum class Bar { Vertical, Horizontal, Both, Control };
enum class Call { None, SetRange, SetPos, Show };

struct Step {
    const char *what;
    Bar bar;
    Call call;
    int first;  // SetRange: the minimum; SetPos: the position; Show: whether
    int second; // SetRange: the maximum
    int answer; // what SetPos answers; 0 for the others
    // Afterwards, on the bar looked at (Both: the horizontal one).
    int minimum;
    int maximum;
    int position;
    bool shown; // a window's bar: its style bit; a control: its window visible
};

// On a window created with WS_VSCROLL and WS_HSCROLL, and a SCROLLBAR
// control in it, in this order.
inline constexpr Step kSteps[] = {
    {"a new window's bar", Bar::Vertical, Call::None, 0, 0, 0, 0, 100, 0, true},
    {"a new control", Bar::Control, Call::None, 0, 0, 0, 0, 0, 0, true},
    {"SetScrollRange 0, 0 hides it", Bar::Vertical, Call::SetRange, 0, 0, 0, 0, 0, 0, false},
    {"SetScrollRange 5, 5 keeps it hidden, the position clamped", Bar::Vertical, Call::SetRange, 5,
     5, 0, 5, 5, 5, false},
    {"SetScrollRange 0, 10 shows it again", Bar::Vertical, Call::SetRange, 0, 10, 0, 0, 10, 5,
     true},
    {"SetScrollPos 50 answers the old position and clamps", Bar::Vertical, Call::SetPos, 50, 0, 5,
     0, 10, 10, true},
    {"SetScrollPos -3", Bar::Vertical, Call::SetPos, -3, 0, 10, 0, 10, 0, true},
    {"SetScrollPos 8", Bar::Vertical, Call::SetPos, 8, 0, 0, 0, 10, 8, true},
    {"a range below the position clamps it", Bar::Vertical, Call::SetRange, 0, 4, 0, 0, 4, 4, true},
    {"a minimum above the maximum makes the range 0, 0", Bar::Vertical, Call::SetRange, 10, 2, 0, 0,
     0, 0, false},
    {"ShowScrollBar shows it whatever its range", Bar::Vertical, Call::Show, 1, 0, 0, 0, 0, 0,
     true},
    {"ShowScrollBar SB_BOTH hides both", Bar::Both, Call::Show, 0, 0, 0, 0, 100, 0, false},
    {"an empty range leaves a control shown", Bar::Control, Call::SetRange, 3, 3, 0, 3, 3, 3, true},
    {"ShowScrollBar SB_CTL hides the control", Bar::Control, Call::Show, 0, 0, 0, 3, 3, 3, false},
};

} // namespace scroll_steps
