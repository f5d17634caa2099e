// Input through the queue: what each publish names as handled, a publish
// that fails, a character that cannot be typed, and input handled inside a
// modal loop.
#include "machine/event_queue.h"
#include "machine_fixture.h"
#include "support/page_snapshot_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Kind = win16::InputEvent::Kind;
using nlohmann::json;

class MachineInput : public MachineTest {};

TEST_F(MachineInput, SnapshotNamesTheLastHandledInputsSeqWithANewVersion)
{
    StartMachine();
    EXPECT_EQ(Snapshot()["inputSeq"], 0);
    // A key released over the sheet changes nothing of what the page shows.
    win16::InputEvent release = Key('A');
    release.kind = Kind::KeyUp;
    machine_->HandleInput(release);
    const uint64_t before = machine_->Version();
    // The same with a seq: the snapshot names it, in a new version.
    machine_->HandleInput(release, 7);
    const uint64_t after = machine_->Version();
    EXPECT_GT(after, before);
    json snapshot = Snapshot();
    EXPECT_EQ(snapshot["inputSeq"], 7);
    EXPECT_EQ(snapshot["version"], after);
    // An input without a seq leaves it.
    machine_->HandleInput(release);
    EXPECT_EQ(Snapshot()["inputSeq"], 7);
}

TEST_F(MachineInput, PublishesOnceTheWaitingInputIsHandled)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    std::vector<uint64_t> published; // inputSeq of each
    machine_->SetPublisher([&] { published.push_back(Snapshot()["inputSeq"]); });
    // Three keys that came together: one snapshot, after the last, answers all.
    queue.PushAll({{Key(VK_DOWN), 1}, {Key(VK_DOWN), 2}, {Key(VK_RIGHT), 3}});
    while (queue.HasWaiting()) {
        std::optional<uint64_t> seq;
        win16::InputEvent event = queue.Pop(&seq);
        machine_->HandleInput(event, seq);
        machine_->Publish();
    }
    EXPECT_EQ(published, (std::vector<uint64_t>{3}));
    EXPECT_EQ(HostPart(1)["grid"]["active"], json::parse("[2,1]"));
    machine_->SetEventQueue(nullptr);
}

TEST_F(MachineInput, APublishThatFailsIsReportedAndTheMachineGoesOn)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    int attempts = 0;
    machine_->SetPublisher([&] {
        if (++attempts == 1) {
            throw std::runtime_error("no room for the snapshot");
        }
    });
    testing::internal::CaptureStderr();
    machine_->Publish();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported, "sheethost: a snapshot could not be published: no room for the snapshot\n");
    // The next one goes out.
    machine_->HandleInput(Key(VK_DOWN));
    machine_->Publish();
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(HostPart(1)["grid"]["active"], json::parse("[1,0]"));
    machine_->SetEventQueue(nullptr);
}

TEST_F(MachineInput, AnUntypableCharacterBeepsAndIsAnswered)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    std::vector<std::pair<int, uint64_t>> published; // beeps and inputSeq of each
    machine_->SetPublisher([&] {
        json snapshot = Snapshot();
        published.emplace_back(snapshot["beeps"], snapshot["inputSeq"]);
        if (snapshot["inputSeq"] == 8) {
            queue.Push(Key(VK_UP), 9); // the page answers what it sees
        }
    });
    const int before = Snapshot()["beeps"];
    win16::InputEvent character;
    character.kind = Kind::Character;
    queue.PushAll({{character, 4, true}, {Key(VK_DOWN), 5}});
    std::optional<uint64_t> seq;
    // The character goes no further than the queue: the key comes out.
    win16::InputEvent event = queue.Pop(&seq);
    EXPECT_EQ(event.kind, Kind::KeyDown);
    EXPECT_EQ(seq, 5u);
    // With the key still to handle, nothing was published yet.
    EXPECT_TRUE(published.empty());
    machine_->HandleInput(event, seq);
    machine_->Publish();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], (std::pair<int, uint64_t>{before + 1, 5}));
    // Before another input, it is not published on its own either.
    queue.PushAll({{character, 6, true}, {Key(VK_UP), 7}});
    event = queue.Pop(&seq);
    EXPECT_EQ(published.size(), 1u);
    machine_->HandleInput(event, seq);
    // With nothing after it, it is answered at once, by its own number.
    queue.PushAll({{character, 8, true}});
    queue.Pop(&seq);
    EXPECT_EQ(seq, 9u);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1].second, 8u);
    EXPECT_EQ(published[1].first, before + 3);
    machine_->SetEventQueue(nullptr);
}

TEST_F(MachineInput, InputsHandledInAModalLoopAreNamedWhileItRuns)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    std::vector<std::pair<std::string, uint64_t>> seen; // top window and inputSeq published
    const auto button = ToolbarButton(1);
    // Inside the dialog's loop, each once the last is answered, as the page
    // sends them: a move that changes nothing else, then Escape.
    machine_->SetPublisher([&] {
        json snapshot = Snapshot();
        seen.emplace_back(snapshot["windows"].back()["text"], snapshot["inputSeq"]);
        if (seen.back() == std::pair<std::string, uint64_t>{"KORVI Vistel 5.0", 3}) {
            queue.Push(At(Kind::PointerMove, button.first, button.second), 4);
        } else if (seen.back() == std::pair<std::string, uint64_t>{"KORVI Vistel 5.0", 4}) {
            queue.Push(Key(VK_ESCAPE), 5);
        }
    });
    queue.Push(At(Kind::PointerMove, button.first, button.second), 1);
    queue.Push(At(Kind::ButtonDown, button.first, button.second), 2);
    queue.Push(At(Kind::ButtonUp, button.first, button.second), 3);
    for (int i = 0; i < 3; ++i) {
        std::optional<uint64_t> seq;
        win16::InputEvent event = queue.Pop(&seq);
        machine_->HandleInput(event, seq);
    }
    const std::pair<std::string, uint64_t> inDialog{"KORVI Vistel 5.0", 4};
    EXPECT_NE(std::find(seen.begin(), seen.end(), inDialog), seen.end());
    json snapshot = Snapshot();
    EXPECT_EQ(snapshot["windows"].back()["text"], "Sheet host - Book1");
    EXPECT_EQ(snapshot["inputSeq"], 5);
    machine_->SetEventQueue(nullptr);
}

TEST_F(MachineInput, ToolbarButtonRunsTheCommandThroughTheQueuesModalLoop)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    std::vector<std::string> seen; // window texts published while the dialog ran
    machine_->SetPublisher([&] {
        json snapshot = Snapshot();
        std::string top = snapshot["windows"].back()["text"];
        if (seen.empty() || seen.back() != top) {
            seen.push_back(top);
            if (top == "KORVI Vistel 5.0") {
                PushKey(queue, VK_ESCAPE); // cancels the dialog from inside its loop
            }
        }
    });
    PushClick(queue, ToolbarButton(1));
    Drain(queue);
    // The click came with nothing waiting behind it: the dialog is the first
    // snapshot, the host's window the next.
    EXPECT_EQ(seen, (std::vector<std::string>{"KORVI Vistel 5.0", "Sheet host - Book1"}));
    EXPECT_EQ(machine_->FirstFrame().Host().ActiveWindow().zoom, 100);
    machine_->SetEventQueue(nullptr);
}

} // namespace
