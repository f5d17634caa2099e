#include "published_snapshot.h"

#include <utility>

namespace sheethost {

void PublishedSnapshot::Publish(PageSnapshot snapshot)
{
    {
        std::lock_guard lock(mutex_);
        latest_ = std::move(snapshot);
    }
    changed_.notify_all();
}

std::optional<PageSnapshot> PublishedSnapshot::WaitNewer(std::optional<uint64_t> after,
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
