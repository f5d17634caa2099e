// The event stream's texts (docs/protocol.md, "Snapshot and grid"): each
// published snapshot's events are made once and shared by every stream,
// and each stream keeps track of the grids and cell blocks its page
// already has.
#pragma once

#include "machine/page_snapshot.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace sheethost {

using SharedText = std::shared_ptr<const std::string>;

struct SnapshotEvents {
    struct Grid {
        uint16_t handle = 0;
        uint64_t version = 0;
        SharedText event;
    };
    struct Block {
        uint16_t handle = 0;
        uint64_t cellsVersion = 0;
        CellBlock block;
        SharedText event;
    };
    uint64_t version = 0;
    SharedText snapshot;
    std::vector<Grid> grids;
    std::vector<Block> blocks;
};

// The events of `snapshot`; a grid or a block whose version `previous`
// already has is taken from there rather than made again.
SnapshotEvents MakeSnapshotEvents(const PageSnapshot &snapshot, const SnapshotEvents *previous);

// What one stream has sent.
class StreamProgress {
public:
    // The grids and the cell blocks this stream's page does not have,
    // then the snapshot that names them; nothing when it has sent this
    // snapshot already.
    std::vector<SharedText> Next(const SnapshotEvents &events);

private:
    std::optional<uint64_t> sent_;
    // The grid version this stream's page has, by host window.
    std::map<uint16_t, uint64_t> sentGrids_;
    // The blocks of the last snapshot sent: the page keeps those and lets
    // the others go.
    using BlockKey = std::tuple<uint16_t, uint64_t, CellBlock>;
    std::set<BlockKey> sentBlocks_;
};

// One event: its name and a data line for each line of `data`.
std::string EventText(std::string_view name, std::string_view data);

} // namespace sheethost
