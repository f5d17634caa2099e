// The snapshot as the page reads it (docs/protocol.md): the window
// manager's snapshot, with each host main window's own part.
#pragma once

#include "machine/host_frame.h"
#include "machine/page_snapshot.h"

#include <win16/desktop.h>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sheethost {

// A host main window's frame, and the version of its grid as the snapshot
// names it.
struct HostWindow {
    const Machine::Frame *frame = nullptr;
    uint64_t gridVersion = 0;
};

// The host window a window is, or none.
using FrameLookup = std::function<std::optional<HostWindow>(const win16::WindowView &)>;

// Everything the grid's JSON is made from: equal keys make equal grids, so
// that the machine makes a grid's JSON again only when its key changes.
struct GridKey {
    uint32_t sheet = 0;
    uint64_t sheetRevision = 0;
    std::array<int, 6> placement{}; // the client origin, the grid's rectangle
    int zoom = 0;
    std::vector<GridLine> columns;
    std::vector<GridLine> rows;
    std::vector<sheet::Area> selection;
    sheet::Cell active;
    std::vector<CellBlock> blocks;
    bool operator==(const GridKey &) const = default;
};
GridKey GridKeyOf(const Machine::Frame &frame, POINT clientOrigin);

// The blocks of cells a grid laid into gridRect names: those the host's
// active window shows from its scroll position at the smallest zoom, and
// so at every zoom, so that a zoom change finds every text it shows
// already on the page.
std::vector<CellBlock> CellBlocksShown(const sheet::Host &host, GridRect gridRect);

// The texts of a block's filled cells, as the JSON text of a list of runs
// of cells side by side in a row: [row, first column, alignments, text, ...],
// the alignments a letter for each text, "l" for left and "r" for right.
std::string CellBlockJson(const Machine::Frame &frame, CellBlock block);

// A frame's grid as JSON text, in screen pixels from its client area's
// origin; it names its cells' blocks and their version.
std::string GridJson(const Machine::Frame &frame, POINT clientOrigin, uint64_t cellsVersion,
                     const std::vector<CellBlock> &blocks);

// A frame's part without its grid, which it names by version.
nlohmann::json HostJson(const Machine::Frame &frame, POINT clientOrigin, uint64_t gridVersion);

nlohmann::json WindowJson(const win16::WindowView &view, const FrameLookup &frames);

// inputSeq: the page's number of the last input handled (0: none yet).
nlohmann::json SnapshotToJson(const win16::Snapshot &snapshot, uint64_t version,
                              const FrameLookup &frames, uint64_t inputSeq = 0);

} // namespace sheethost
