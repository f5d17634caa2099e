// The machine's memory over many dialog runs.
#include "machine/event_queue.h"
#include "machine_fixture.h"
#include "support/page_snapshot_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count, which its runtime exports; the compiler ships
// no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Kind = win16::InputEvent::Kind;
using nlohmann::json;

class MachineMemory : public MachineTest {};

// Bytes the program has taken from the heap and not given back.
size_t AllocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(MachineMemory, MemoryStaysFlatOverTenThousandDialogRunsOnceWarm)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    int opened = 0;
    machine_->SetPublisher([&] {
        if (win16::ActiveModalWindow() != 0 && !queue.HasWaiting()) {
            opened++;
            PushKey(queue, VK_ESCAPE);
        }
    });
    const auto button = ToolbarButton(1);
    auto runDialogs = [&](int runs) {
        for (int i = 0; i < runs; i++) {
            PushClick(queue, button);
            Drain(queue);
        }
    };
    // As many runs first, to fill whatever is bounded, such as the host's
    // log, and the allocator's own lists.
    runDialogs(10000);
    size_t before = AllocatedBytes();
    runDialogs(10000);
    size_t after = AllocatedBytes();
    EXPECT_EQ(opened, 20000);
    // Growing by as little as a byte a run would show.
    EXPECT_LT(after, before + 10000) << "grew from " << before << " to " << after;
    machine_->SetPublisher(nullptr);
    machine_->SetEventQueue(nullptr);
}

} // namespace
