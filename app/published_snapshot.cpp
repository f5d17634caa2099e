#include "published_snapshot.h"

#include <utility>

namespace sheethost {

void PublishedSnapshot::Publish(uint64_t version, std::string json)
{
    {
        std::lock_guard lock(mutex_);
        latest_ = Snapshot{version, std::move(json)};
    }
    changed_.notify_all();
}

std::optional<Snapshot> PublishedSnapshot::WaitNewer(std::optional<uint64_t> after,
                                                     std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // A version that differs counts, not only a larger one: a restarted
    // machine may count again from the start.
    auto newer = [&] { return latest_ && (!after || latest_->version != *after); };
    if (!changed_.wait_for(lock, timeout, newer)) {
        return std::nullopt;
    }
    return latest_;
}

} // namespace sheethost
