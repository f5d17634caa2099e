// The hand-over of the machine thread's latest snapshot to the web server.
#include "server/published_snapshot.h"

#include <utility>

namespace sheethost {

void PublishedSnapshot::Publish(PageSnapshot snapshot)
{
    std::shared_ptr<const PageSnapshot> published =
        std::make_shared<const PageSnapshot>(std::move(snapshot));
    std::lock_guard lock(mutex_);
    // The one before goes once the lock is left, not while others wait for it.
    published.swap(latest_);
    // Under the lock, so that a listener taken away is never called after.
    if (listener_) {
        listener_();
    }
}

std::shared_ptr<const PageSnapshot> PublishedSnapshot::Latest() const
{
    std::lock_guard lock(mutex_);
    return latest_;
}

void PublishedSnapshot::SetListener(std::function<void()> listener)
{
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

} // namespace sheethost
