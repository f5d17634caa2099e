// The input events on their way from the web server's threads to the one
// machine thread: the server pushes, the machine's top-level loop and the
// modal loops inside the add-in pop, from the same queue.
#pragma once

#include <win16/desktop.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

namespace sheethost {

class EventQueue {
public:
    // Any thread. seq: the page's number for the input (docs/protocol.md).
    void Push(const win16::InputEvent &event, std::optional<uint64_t> seq = std::nullopt);
    // Several at once, in order, so that no loop sees some without the rest.
    struct Input {
        win16::InputEvent event;
        std::optional<uint64_t> seq;
        // A typed character that the code page has no byte for: instead of
        // dispatching it, the machine beeps through the handler.
        bool untypable = false;
    };
    void PushAll(const std::vector<Input> &inputs);
    // The browser's viewport changed: the machine thread applies it, through
    // the handler, when it pops the request, so that the window manager is
    // touched on that thread only, also while a modal loop waits.
    void PushScreenSize(int16_t width, int16_t height);
    // Every Pop from now on answers a Quit event at once, so that every
    // modal loop and the top-level loop end.
    void Quit();

    // The machine thread: blocks until there is an event, applying screen
    // size requests and untypable characters as they come, or until the
    // next timer is due with no input waiting, which answers a Timer
    // event: input always comes before a timer. seq, when given, receives
    // the event's number (none for the Quit and Timer events).
    win16::InputEvent Pop(std::optional<uint64_t> *seq = nullptr);
    // Whether an input or a screen size waits to be popped.
    bool HasWaiting();
    void SetScreenSizeHandler(std::function<void(int16_t width, int16_t height)> handler);
    void SetUntypableHandler(std::function<void(std::optional<uint64_t> seq)> handler);
    // How long until the next timer is due (none while no timer is set),
    // asked on the machine thread each time Pop is about to wait.
    using TimerSource = std::function<std::optional<std::chrono::milliseconds>()>;
    void SetTimerSource(TimerSource untilNextTimer);

private:
    struct ScreenSize {
        int16_t width;
        int16_t height;
    };
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::variant<Input, ScreenSize>> items_;
    bool quitting_ = false;
    std::function<void(int16_t, int16_t)> screenSizeHandler_;       // machine thread only
    std::function<void(std::optional<uint64_t>)> untypableHandler_; // machine thread only
    TimerSource untilNextTimer_;                                    // machine thread only
};

} // namespace sheethost
