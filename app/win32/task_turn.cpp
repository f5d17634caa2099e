// The turn the host instances' threads take in turn (task_turn.h).
#include "task_turn.h"

#include "sheet/host.h"

#include <optional>
#include <vector>

namespace sheethost_win32 {

namespace {

HANDLE Lock()
{
    static HANDLE lock = CreateMutexA(nullptr, FALSE, nullptr);
    return lock;
}

thread_local bool holding = false;
// Whether this thread waits for the turn or for another thread, and
// whether it waits with a timer's message, which the platform hands on
// only when nothing else waits: then it still has nothing to do.
thread_local bool awaiting = false;
thread_local bool awaitingWithTimer = false;
// The host this thread's add-in calls reach, kept while another thread
// has the turn, and put back as the current one while this thread has it.
thread_local sheet::Host *ownHost = nullptr;
thread_local std::optional<sheet::Host::Scope> resumed;

// Waits for the object, answering the messages other threads send.
void AwaitAnswering(HANDLE object)
{
    bool outer = awaiting;
    awaiting = true;
    while (MsgWaitForMultipleObjectsEx(1, &object, INFINITE, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE) !=
           WAIT_OBJECT_0) {
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    awaiting = outer;
}

LRESULT CALLBACK TakeTurnForMessage(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && !awaiting) {
        awaitingWithTimer = reinterpret_cast<const MSG *>(lParam)->message == WM_TIMER;
        TakeTurn();
        awaitingWithTimer = false;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// For each message sent to this thread's windows, whether its call took
// the turn, to give it up once the window procedure has answered.
thread_local std::vector<bool> callsThatTook;

// A message sent from a thread that waits for the answer runs on that
// thread's turn; one that nobody waits for (the platform's word that
// another thread's window has become the active one) takes the turn.
LRESULT CALLBACK TakeTurnForCall(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        bool take =
            !holding && (InSendMessageEx(nullptr) & (ISMEX_SEND | ISMEX_REPLIED)) != ISMEX_SEND;
        if (take) {
            // Also while the thread waits for the turn itself.
            TakeTurn();
        }
        callsThatTook.push_back(take);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK GiveTurnAfterCall(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && !callsThatTook.empty()) {
        if (callsThatTook.back()) {
            GiveTurn();
        }
        callsThatTook.pop_back();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void TakeTurn()
{
    if (holding) {
        return;
    }
    AwaitAnswering(Lock());
    holding = true;
    if (ownHost != nullptr) {
        resumed.emplace(*ownHost);
    }
}

void GiveTurn()
{
    if (!holding) {
        return;
    }
    ownHost = sheet::Host::Current();
    resumed.reset();
    holding = false;
    ReleaseMutex(Lock());
}

void TakeTurnWithEachMessage()
{
    SetWindowsHookExA(WH_GETMESSAGE, TakeTurnForMessage, nullptr, GetCurrentThreadId());
    SetWindowsHookExA(WH_CALLWNDPROC, TakeTurnForCall, nullptr, GetCurrentThreadId());
    SetWindowsHookExA(WH_CALLWNDPROCRET, GiveTurnAfterCall, nullptr, GetCurrentThreadId());
}

void AwaitWithoutTurn(HANDLE object)
{
    bool held = holding;
    GiveTurn();
    AwaitAnswering(object);
    if (held) {
        TakeTurn();
    }
}

bool NothingQueued()
{
    return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE)) == 0;
}

bool WaitsWithNothingToDo()
{
    return !holding && (!awaiting || awaitingWithTimer) && NothingQueued();
}

} // namespace sheethost_win32
