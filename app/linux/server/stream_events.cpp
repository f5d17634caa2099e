// The event stream's texts: each snapshot's events made once, and what
// each stream still has to send of them.
#include "server/stream_events.h"

namespace sheethost {

// Data of two lines, "a" and "b", gives the event line, "data: a", "data: b" and a blank line.
// Empty data still gives one empty data line.
std::string EventText(std::string_view name, std::string_view data)
{
    // A data field ends at a line break; every line of the data gets its own.
    std::string text = "event: ";
    text += name;
    text += '\n';
    while (true) {
        const size_t end = data.find('\n');
        text += "data: ";
        text += data.substr(0, end);
        text += '\n';
        if (end == std::string_view::npos) {
            break;
        }
        data.remove_prefix(end + 1);
    }
    // The blank line ends the event; without it the page would go on collecting lines.
    text += '\n';
    return text;
}

// Reused texts are shared, not copied, so an unchanged grid costs a pointer. Only the one set of
// events in `previous` is searched.
SnapshotEvents MakeSnapshotEvents(const PageSnapshot &snapshot, const SnapshotEvents *previous)
{
    SnapshotEvents events;
    events.version = snapshot.version;
    events.snapshot = std::make_shared<const std::string>(EventText("snapshot", snapshot.json));
    for (const GridPart &grid : snapshot.grids) {
        SharedText text;
        if (previous) {
            for (const SnapshotEvents::Grid &known : previous->grids) {
                if (known.handle == grid.handle && known.version == grid.version) {
                    text = known.event;
                }
            }
        }
        if (!text) {
            // The grid's JSON is already text and goes in unquoted, so it must not be null: handle
            // 3 at version 7 begins {"handle":3,"version":7,"grid":
            text = std::make_shared<const std::string>(EventText(
                "grid", "{\"handle\":" + std::to_string(grid.handle) + ",\"version\":" +
                            std::to_string(grid.version) + ",\"grid\":" + *grid.json + "}"));
        }
        events.grids.push_back({grid.handle, grid.version, std::move(text)});
    }
    for (const CellBlockPart &part : snapshot.blocks) {
        SharedText text;
        if (previous) {
            for (const SnapshotEvents::Block &known : previous->blocks) {
                // The version alone is not enough here, as one window can have several blocks at
                // the same cellsVersion.
                if (known.handle == part.handle && known.cellsVersion == part.cellsVersion &&
                    known.block == part.block) {
                    text = known.event;
                }
            }
        }
        if (!text) {
            text = std::make_shared<const std::string>(EventText(
                "cells", "{\"handle\":" + std::to_string(part.handle) +
                             ",\"cellsVersion\":" + std::to_string(part.cellsVersion) +
                             ",\"block\":[" + std::to_string(part.block.row) + "," +
                             std::to_string(part.block.column) + "],\"runs\":" + *part.json + "}"));
        }
        events.blocks.push_back({part.handle, part.cellsVersion, part.block, std::move(text)});
    }
    return events;
}

// Records the texts as sent while collecting them, so the caller has to send all of them, in
// order: one left out is not offered again while its version stays.
std::vector<SharedText> StreamProgress::Next(const SnapshotEvents &events)
{
    std::vector<SharedText> texts;
    if (sent_ == events.version) {
        return texts;
    }
    for (const SnapshotEvents::Grid &grid : events.grids) {
        // An unknown handle is added and sent. A known one is sent only if its version differs: 7
        // on record and 8 in the snapshot sends the grid and records 8. Handles missing from a
        // snapshot keep their record.
        auto [known, added] = sentGrids_.try_emplace(grid.handle, grid.version);
        if (added || known->second != grid.version) {
            known->second = grid.version;
            texts.push_back(grid.event);
        }
    }
    std::set<BlockKey> named;
    for (const SnapshotEvents::Block &block : events.blocks) {
        BlockKey key{block.handle, block.cellsVersion, block.block};
        if (!sentBlocks_.contains(key)) {
            texts.push_back(block.event);
        }
        named.insert(key);
    }
    // Replaced, not merged: if snapshots name blocks A and B, then B, then A and B again, the
    // third sends A once more.
    sentBlocks_ = std::move(named);
    texts.push_back(events.snapshot);
    sent_ = events.version;
    return texts;
}

} // namespace sheethost
