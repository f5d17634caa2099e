// The last snapshot the machine thread published, shared with the web
// server's event streams: the machine thread writes it, the streams wait
// for a newer one.
#pragma once

#include "page_snapshot.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace sheethost {

class PublishedSnapshot {
public:
    void Publish(PageSnapshot snapshot);

    // The published snapshot if it differs from the version `after` (any
    // snapshot when `after` is empty), waiting at most `timeout` for one.
    std::optional<PageSnapshot> WaitNewer(std::optional<uint64_t> after,
                                          std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<PageSnapshot> latest_;
};

} // namespace sheethost
