// The last snapshot the machine thread published, shared with the web
// server: the machine thread writes it, and tells the server's listener
// that there is a new one.
#pragma once

#include "machine/page_snapshot.h"

#include <functional>
#include <memory>
#include <mutex>

namespace sheethost {

class PublishedSnapshot {
public:
    void Publish(PageSnapshot snapshot);

    // The snapshot published last, or null before the first.
    std::shared_ptr<const PageSnapshot> Latest() const;

    // Called on the publishing thread after each Publish, with the lock
    // held: it may only hand the news on. An empty one stops the calls.
    void SetListener(std::function<void()> listener);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const PageSnapshot> latest_;
    std::function<void()> listener_;
};

} // namespace sheethost
