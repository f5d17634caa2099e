// The queue between the server's threads and the machine thread.
#include "machine/event_queue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kind = win16::InputEvent::Kind;

// The sequence number is not part of the event; tests hand it to the queue beside the event.
win16::InputEvent Char(char c)
{
    win16::InputEvent event;
    event.kind = Kind::Character;
    event.character = c;
    return event;
}

// Popping starts before the join, so the test passes whichever thread gets ahead.
TEST(EventQueue, PopsInTheOrderPushedFromAnotherThread)
{
    sheethost::EventQueue queue;
    std::thread pusher([&] {
        for (char c : std::string("abc")) {
            queue.Push(Char(c));
        }
    });
    std::string popped;
    for (int i = 0; i < 3; ++i) {
        popped += queue.Pop().character; // blocks until the pusher gets there
    }
    pusher.join();
    EXPECT_EQ(popped, "abc");
}

TEST(EventQueue, PushAllKeepsTheOrderAndTheNumbers)
{
    sheethost::EventQueue queue;
    EXPECT_FALSE(queue.HasWaiting());
    queue.Push(Char('a'), 1);
    queue.PushAll({{Char('b'), 2}, {Char('c'), std::nullopt}});
    std::string popped;
    std::vector<std::optional<uint64_t>> seqs;
    // Pop blocks on an empty queue, so the loop asks first.
    while (queue.HasWaiting()) {
        // A fresh variable each time keeps an unnumbered event from showing the number of the one
        // before.
        std::optional<uint64_t> seq;
        popped += queue.Pop(&seq).character;
        seqs.push_back(seq);
    }
    EXPECT_EQ(popped, "abc");
    EXPECT_EQ(seqs, (std::vector<std::optional<uint64_t>>{1, 2, std::nullopt}));
}

TEST(EventQueue, QuitWakesAWaitingPopAndEveryLaterOne)
{
    sheethost::EventQueue queue;
    std::thread quitter([&] {
        // The pause makes it likely that Pop is already waiting when Quit comes; the result is the
        // same if it is not.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue.Quit();
    });
    EXPECT_EQ(queue.Pop().kind, Kind::Quit);
    quitter.join();
    // An event pushed after Quit is not delivered: the next Pop still answers Quit.
    queue.Push(Char('x'));
    EXPECT_EQ(queue.Pop().kind, Kind::Quit);
}

TEST(EventQueue, ScreenSizeRequestsReachTheHandlerOnThePoppingThread)
{
    sheethost::EventQueue queue;
    std::vector<std::pair<int, int>> sizes;
    std::thread::id handlerThread;
    queue.SetScreenSizeHandler([&](int16_t w, int16_t h) {
        sizes.emplace_back(w, h);
        handlerThread = std::this_thread::get_id();
    });
    std::thread pusher([&] {
        queue.PushScreenSize(800, 600);
        queue.Push(Char('a'));
    });
    // Joining first puts both entries in the queue, so the single Pop below must run the size
    // handler on its way to 'a'.
    pusher.join();
    EXPECT_EQ(queue.Pop().character, 'a');
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{800, 600}}));
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

TEST(EventQueue, UntypableCharactersReachTheHandlerInTheirPlace)
{
    sheethost::EventQueue queue;
    std::string order; // what was popped and handled, in turn
    std::vector<std::optional<uint64_t>> handled;
    std::thread::id handlerThread;
    queue.SetUntypableHandler([&](std::optional<uint64_t> seq) {
        order += '!';
        handled.push_back(seq);
        handlerThread = std::this_thread::get_id();
    });
    std::thread pusher([&] {
        // The third member marks an entry as untypable. Such an entry goes to the handler with its
        // number, or with none, and is not returned by Pop.
        queue.PushAll({{Char('a'), 1}, {Char(0), 2, true}, {Char(0), std::nullopt, true}});
        queue.Push(Char('b'), 3);
    });
    pusher.join();
    std::vector<std::optional<uint64_t>> popped;
    // Two Pops use up four entries. The first returns 'a'; the second hands both untypable entries
    // to the handler, which appends "!!" to order before Pop returns 'b'.
    for (int i = 0; i < 2; ++i) {
        std::optional<uint64_t> seq;
        order += queue.Pop(&seq).character;
        popped.push_back(seq);
    }
    EXPECT_EQ(order, "a!!b");
    EXPECT_EQ(handled, (std::vector<std::optional<uint64_t>>{2, std::nullopt}));
    EXPECT_EQ(popped, (std::vector<std::optional<uint64_t>>{1, 3}));
    EXPECT_EQ(handlerThread, std::this_thread::get_id());
}

} // namespace
