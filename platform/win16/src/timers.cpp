// USER's timers and the window manager's clock.
//
// A timer is due elapse milliseconds after it was set or last fired. It
// fires only when whoever waits for input finds none waiting and says so
// with a Timer event (DispatchDueTimers): WM_TIMER is the lowest of
// messages, behind input and posted messages. A due timer fires once,
// however late, and is then due elapse after that moment, so that a
// late one never comes twice in a row. A timer of a destroyed window is
// gone with it.
//
// Re-entry: a WM_TIMER's procedure may set, kill or restart any timer,
// its own included, and may destroy windows; each due timer is looked up
// again before it fires.
#include "desktop_state.h"

#include <algorithm>
#include <chrono>

namespace win16::detail {

namespace {

// The machine's steady clock, from its first reading.
class SteadyClock : public Clock {
public:
    uint64_t Now() override
    {
        auto elapsed = std::chrono::steady_clock::now() - start_;
        return static_cast<uint64_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

Clock *&CurrentClock()
{
    static SteadyClock steady;
    static Clock *current = &steady;
    return current;
}

Timer *FindTimer(HWND window, UINT id, bool system)
{
    for (Timer &timer : TheDesktop().timers) {
        if (timer.window == window && timer.id == id && (timer.action != nullptr) == system) {
            return &timer;
        }
    }
    return nullptr;
}

void Set(HWND window, UINT id, uint32_t elapse, std::function<void()> action)
{
    Desktop &desktop = TheDesktop();
    bool system = action != nullptr;
    Timer *timer = FindTimer(window, id, system);
    if (timer == nullptr) {
        desktop.timers.push_back({});
        timer = &desktop.timers.back();
    }
    // An elapse of 0 would be due again at once, for ever.
    elapse = std::max<uint32_t>(elapse, 1);
    *timer = {window, id, elapse, ClockNow() + elapse, std::move(action), ++desktop.timersSet};
}

bool Kill(HWND window, UINT id, bool system)
{
    auto &timers = TheDesktop().timers;
    return std::erase_if(timers, [&](const Timer &timer) {
               return timer.window == window && timer.id == id &&
                      (timer.action != nullptr) == system;
           }) != 0;
}

} // namespace

void SetSystemTimer(HWND window, UINT id, uint32_t elapse, std::function<void()> action)
{
    Require(window, "SetSystemTimer");
    if (action == nullptr) {
        Fail("SetSystemTimer: the window manager's timer needs an action");
    }
    Set(window, id, elapse, std::move(action));
}

void KillSystemTimer(HWND window, UINT id)
{
    Kill(window, id, true);
}

void ForgetTimersOf(HWND window)
{
    std::erase_if(TheDesktop().timers, [&](const Timer &timer) { return timer.window == window; });
}

} // namespace win16::detail

namespace win16 {

using namespace detail;

ManualClock::ManualClock(uint64_t start) : now_(start), previous_(CurrentClock())
{
    CurrentClock() = this;
}

ManualClock::~ManualClock()
{
    CurrentClock() = previous_;
}

uint64_t ManualClock::Now()
{
    return now_;
}

void ManualClock::Advance(uint64_t milliseconds)
{
    now_ += milliseconds;
}

bool ManualClock::AdvanceToNextTimer()
{
    std::optional<uint64_t> wait = MillisecondsToNextTimer();
    if (!wait) {
        return false;
    }
    now_ += *wait;
    return true;
}

uint64_t ClockNow()
{
    return CurrentClock()->Now();
}

std::optional<uint64_t> MillisecondsToNextTimer()
{
    const auto &timers = TheDesktop().timers;
    if (timers.empty()) {
        return std::nullopt;
    }
    uint64_t due =
        std::min_element(timers.begin(), timers.end(), [](const Timer &a, const Timer &b) {
            return a.due < b.due;
        })->due;
    uint64_t now = ClockNow();
    return due > now ? due - now : 0;
}

void DispatchDueTimers()
{
    Desktop &desktop = TheDesktop();
    uint64_t now = ClockNow();
    struct Key {
        HWND window;
        UINT id;
        bool system;
        uint64_t due;
        uint64_t order;
    };
    std::vector<Key> due;
    for (const Timer &timer : desktop.timers) {
        if (timer.due <= now) {
            due.push_back(
                {timer.window, timer.id, timer.action != nullptr, timer.due, timer.order});
        }
    }
    std::sort(due.begin(), due.end(), [](const Key &a, const Key &b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Key &key : due) {
        DispatchPostedMessages();
        Timer *timer = FindTimer(key.window, key.id, key.system);
        if (timer == nullptr || timer->due > now || timer->order != key.order) {
            continue; // killed, or set again, since the timers were looked at
        }
        timer->due = now + timer->elapse;
        if (key.system) {
            std::function<void()> action = timer->action;
            action();
            continue;
        }
        Window *window = Lookup(key.window);
        if (window == nullptr) {
            continue;
        }
        SwitchTask(TopLevelOf(*window).task);
        SendMessage(key.window, WM_TIMER, static_cast<WPARAM>(key.id), 0);
    }
    DispatchPostedMessages();
}

} // namespace win16

using namespace win16::detail;

extern "C" {

UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC procedure)
{
    Require(window, "SetTimer");
    if (procedure != nullptr) {
        Fail("SetTimer: timer procedures are not offered; timer %u of 0x%04X must post WM_TIMER",
             id, window);
    }
    Set(window, id, elapse, nullptr);
    return id != 0 ? id : 1;
}

BOOL KillTimer(HWND window, UINT id)
{
    return Kill(window, id, false) ? TRUE : FALSE;
}

DWORD GetTickCount(void)
{
    return static_cast<DWORD>(win16::ClockNow());
}
}
