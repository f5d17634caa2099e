// The one rule of the Windows 3.1 era that the add-in and the host model
// keep: one task runs at a time. Each host instance of sheethost.exe runs
// on a thread of its own, as each was a task of its own, and a thread runs
// only while it holds the turn, one lock for the whole program. A thread
// gives the turn up only while it waits for its next message: before its
// top-level GetMessage, and in a modal loop's wait, which idle_hook hears
// (WM_ENTERIDLE, the idle timer of a dialog that tells no owner, the
// scroll bar's loop through the message filter). It takes the turn back
// as the platform hands it its next message (WH_GETMESSAGE), and for a
// message sent to one of its windows that no one waits for the answer of
// (WH_CALLWNDPROC: the platform's word that another thread's window has
// become the active one). A message sent from another instance's thread
// that waits for the answer runs on that thread's turn, as a task's
// SendMessage to another task's window ran that task and came back: a
// thread that waits for the turn still answers messages sent to it, and
// so does one that waits for another thread without the turn. The host
// that the add-in's calls reach (sheet::Host::Current) is each thread's
// own, kept across its waits.
#pragma once

#include <windows.h>

namespace sheethost_win32 {

// Takes the turn for this thread unless it holds it; answers messages sent
// to the thread meanwhile.
void TakeTurn();
// Gives the turn up, if this thread holds it.
void GiveTurn();
// From now on this thread takes the turn with each message the platform
// hands it.
void TakeTurnWithEachMessage();
// Waits for the object without the turn, answering messages sent to the
// thread meanwhile, and takes the turn again.
void AwaitWithoutTurn(HANDLE object);

// Whether this thread, answering a message sent to it, waits for its next
// message with none queued: it has taken all the input it was given.
bool WaitsWithNothingToDo();
// Whether no input or posted message waits in this thread's queue.
bool NothingQueued();

} // namespace sheethost_win32
