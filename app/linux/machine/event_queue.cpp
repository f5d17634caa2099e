/*
 * Hands events from pushing threads to the one thread that pops, through a deque guarded by a
 * mutex and a condition variable. Pushers append under the lock and notify after releasing it. Pop
 * returns inputs in arrival order, but carries out screen sizes and untypable characters itself
 * through the handlers, then goes on waiting. The handlers and the timer source are used without
 * the lock, so setting them from another thread while Pop runs would be a race.
 */
#include "machine/event_queue.h"

namespace sheethost {

void EventQueue::Push(const win16::InputEvent &event, std::optional<uint64_t> seq)
{
    {
        std::lock_guard lock(mutex_);
        items_.emplace_back(Input{event, seq});
    }
    ready_.notify_one();
}

void EventQueue::PushAll(const std::vector<Input> &inputs)
{
    {
        std::lock_guard lock(mutex_);
        items_.insert(items_.end(), inputs.begin(), inputs.end());
    }
    // One wake-up is enough for several inputs: Pop checks the deque before it sleeps, so it finds
    // the rest without another notification.
    ready_.notify_one();
}

bool EventQueue::HasWaiting()
{
    std::lock_guard lock(mutex_);
    return !items_.empty();
}

void EventQueue::PushScreenSize(int16_t width, int16_t height)
{
    {
        std::lock_guard lock(mutex_);
        items_.emplace_back(ScreenSize{width, height});
    }
    ready_.notify_one();
}

void EventQueue::Quit()
{
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    ready_.notify_all();
}

void EventQueue::SetScreenSizeHandler(std::function<void(int16_t, int16_t)> handler)
{
    screenSizeHandler_ = std::move(handler);
}

void EventQueue::SetTimerSource(TimerSource untilNextTimer)
{
    untilNextTimer_ = std::move(untilNextTimer);
}

void EventQueue::SetUntypableHandler(std::function<void(std::optional<uint64_t>)> handler)
{
    untypableHandler_ = std::move(handler);
}

win16::InputEvent EventQueue::Pop(std::optional<uint64_t> *seq)
{
    for (;;) {
        // Asked before the lock: the window manager is the machine
        // thread's, and the server's threads must not wait on it.
        std::optional<std::chrono::milliseconds> untilTimer =
            untilNextTimer_ ? untilNextTimer_() : std::nullopt;
        std::unique_lock lock(mutex_);
        // Tested under the lock before sleeping and after each wake-up, so an earlier push is not
        // missed and a spurious wake-up returns nothing.
        auto waiting = [this] { return quitting_ || !items_.empty(); };
        if (!untilTimer) {
            ready_.wait(lock, waiting);
        } else if (!ready_.wait_until(lock, std::chrono::steady_clock::now() + *untilTimer,
                                      waiting)) {
            win16::InputEvent timer;
            timer.kind = win16::InputEvent::Kind::Timer;
            if (seq) {
                seq->reset();
            }
            return timer;
        }
        // Tested before the deque and never reset, so items still queued at Quit are not
        // delivered.
        if (quitting_) {
            win16::InputEvent quit;
            quit.kind = win16::InputEvent::Kind::Quit;
            if (seq) {
                seq->reset();
            }
            return quit;
        }
        auto item = items_.front();
        items_.pop_front();
        auto *input = std::get_if<Input>(&item);
        if (input && !input->untypable) {
            if (seq) {
                *seq = input->seq;
            }
            return input->event;
        }
        // Applied without the lock: a handler may take its time, and the
        // server must go on pushing meanwhile.
        lock.unlock();
        if (input) {
            if (untypableHandler_) {
                untypableHandler_(input->seq);
            }
            continue;
        }
        const auto &size = std::get<ScreenSize>(item);
        if (screenSizeHandler_) {
            screenSizeHandler_(size.width, size.height);
        }
    }
}

} // namespace sheethost
