// The machine's timers on the real clock: a press held on a window's
// scroll bar keeps it scrolling, through the queue's wait for input, both
// in the top-level loop and in a modal loop, until it is released.
#include "machine_fixture.h"

#include <win16.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The scroll codes the held window got, and the queue to answer on.
std::vector<WORD> told;
sheethost::EventQueue *answerQueue = nullptr;
// Once the bar has scrolled this far, the window lets go of the button;
// at the release, it gives a message box waiting meanwhile the keyboard
// and presses Enter, which ends it.
constexpr int16_t kEnough = 4;
constexpr int16_t kArrowX = 292; // the down arrow of the window at 100, 100, 200 by 200
constexpr int16_t kArrowY = 292;

win16::InputEvent OnArrow(win16::InputEvent::Kind kind)
{
    win16::InputEvent event;
    event.kind = kind;
    event.x = kArrowX;
    event.y = kArrowY;
    return event;
}

LRESULT HeldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_VSCROLL) {
        return DefWindowProc(window, message, wParam, lParam);
    }
    told.push_back(static_cast<WORD>(wParam));
    if (wParam == SB_LINEDOWN) {
        int16_t position = static_cast<int16_t>(GetScrollPos(window, SB_VERT) + 1);
        SetScrollPos(window, SB_VERT, position, TRUE);
        if (position == kEnough) {
            answerQueue->Push(OnArrow(win16::InputEvent::Kind::ButtonUp));
        }
    }
    if (wParam == SB_ENDSCROLL && win16::ActiveModalWindow() != 0) {
        SetActiveWindow(win16::ActiveModalWindow());
        win16::InputEvent enter;
        enter.kind = win16::InputEvent::Kind::KeyDown;
        enter.key = VK_RETURN;
        answerQueue->Push(enter);
        enter.kind = win16::InputEvent::Kind::KeyUp;
        answerQueue->Push(enter);
    }
    return 0;
}

// Quits the queue if the test has not finished in a long while: a guard
// against a timer that never comes, which would otherwise hang the test.
class Watchdog {
public:
    explicit Watchdog(sheethost::EventQueue &queue)
        : thread_([this, &queue] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, 60s, [this] { return finished_; })) {
                  queue.Quit();
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

class MachineTimers : public MachineTest {
protected:
    void SetUp() override
    {
        StartMachine();
        machine_->SetEventQueue(&queue_);
        answerQueue = &queue_;
        told.clear();
        win16::RegisterControlClass("held", HeldProc, nullptr);
        window_ = CreateWindow("held", "Held", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100, 100, 200,
                               200, 0, 0, 0, nullptr);
        ASSERT_NE(window_, 0);
    }
    void TearDown() override
    {
        machine_->SetEventQueue(nullptr);
        answerQueue = nullptr;
        MachineTest::TearDown();
    }

    // What a held press on the down arrow tells the window until it lets go.
    static std::vector<WORD> Expected()
    {
        std::vector<WORD> codes(kEnough, SB_LINEDOWN);
        codes.push_back(SB_ENDSCROLL);
        return codes;
    }

    sheethost::EventQueue queue_;
    HWND window_ = 0;
};

TEST_F(MachineTimers, AHeldArrowKeepsScrollingInTheTopLevelLoopUntilReleased)
{
    Watchdog watchdog(queue_);
    queue_.Push(OnArrow(win16::InputEvent::Kind::PointerMove));
    queue_.Push(OnArrow(win16::InputEvent::Kind::ButtonDown));
    // The top-level loop, as the program runs it, until the release.
    while (told.empty() || told.back() != SB_ENDSCROLL) {
        win16::InputEvent event = queue_.Pop();
        ASSERT_NE(event.kind, win16::InputEvent::Kind::Quit) << "no timer came in a minute";
        machine_->HandleInput(event);
        machine_->Publish();
    }
    EXPECT_EQ(told, Expected());
    EXPECT_EQ(GetScrollPos(window_, SB_VERT), kEnough);
    EXPECT_EQ(win16::MillisecondsToNextTimer(), std::nullopt);
}

TEST_F(MachineTimers, AHeldArrowKeepsScrollingWhileAModalLoopWaitsForInput)
{
    Watchdog watchdog(queue_);
    queue_.Push(OnArrow(win16::InputEvent::Kind::PointerMove));
    queue_.Push(OnArrow(win16::InputEvent::Kind::ButtonDown));
    // The message box's loop takes the press, the timers and, once the
    // window has scrolled far enough, the release and the Enter that
    // closes it.
    EXPECT_EQ(MessageBox(0, "Waiting", "Modal", MB_OK), IDOK);
    EXPECT_EQ(told, Expected());
    EXPECT_EQ(GetScrollPos(window_, SB_VERT), kEnough);
}

TEST(EventQueueTimers, InputWaitingComesBeforeADueTimerAndATimerEndsTheWait)
{
    sheethost::EventQueue queue;
    queue.SetTimerSource([] { return std::optional<std::chrono::milliseconds>(0ms); });
    win16::InputEvent key;
    key.kind = win16::InputEvent::Kind::KeyDown;
    queue.Push(key, 3);
    std::optional<uint64_t> seq;
    EXPECT_EQ(queue.Pop(&seq).kind, win16::InputEvent::Kind::KeyDown);
    EXPECT_EQ(seq, 3u);
    EXPECT_EQ(queue.Pop(&seq).kind, win16::InputEvent::Kind::Timer);
    EXPECT_EQ(seq, std::nullopt);
    queue.SetTimerSource([] { return std::optional<std::chrono::milliseconds>(); });
    queue.Quit();
    EXPECT_EQ(queue.Pop().kind, win16::InputEvent::Kind::Quit); // no timer: waits for input
}

} // namespace
