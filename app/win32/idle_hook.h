// How a modal loop of the platform tells sheethost.exe's script that it
// waits for input: the owner of a dialog hears WM_ENTERIDLE each time the
// dialog's loop finds its queue empty, and a dialog that tells no owner
// gets a timer whose message comes only when nothing else waits. A scroll
// bar tracks a held button in a loop of its own, which tells no one; the
// platform shows the thread's message filter each message that loop takes
// (MSGF_SCROLLBAR), among them a timer's, again one that comes only when
// nothing else waits.
#pragma once

#include <windows.h>

#include <functional>

namespace sheethost_win32 {

// Every dialog that a thread which hears its waits makes passes its loop's
// waits to waits (with the dialog) before its own procedure hears of them.
void HearDialogsWait(std::function<void(HWND)> waits);

// While the button pressed on the scroll bar is held, its loop's waits go
// to waits (with the bar), once the thread's message filter is heard.
void HearScrollBarsWait(std::function<void(HWND)> waits);

// The calling thread's dialogs and scroll bars tell their waits from now on.
void HearWaitsOnThisThread();
void HearHeldScrollBar(HWND bar);

} // namespace sheethost_win32
