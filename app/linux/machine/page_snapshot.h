// A snapshot as the machine hands it to the page (docs/protocol.md): the
// snapshot's own JSON, the grid of each host main window apart, since it
// changes far less often than the rest, and the texts of the grid's cells
// apart again, in blocks, since they change with the sheet and not with
// the zoom or the scroll position.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sheethost {

struct GridPart {
    uint16_t handle = 0;  // the host main window's
    uint64_t version = 0; // changes whenever the grid does; the snapshot names it
    std::shared_ptr<const std::string> json;
};

// A block of kBlockRows x kBlockColumns cells of a host window's sheet.
struct CellBlock {
    uint16_t row = 0; // the block's own row and column, counted in blocks
    uint16_t column = 0;
    auto operator<=>(const CellBlock &) const = default;
};
inline constexpr int kBlockRows = 64;
inline constexpr int kBlockColumns = 32;

struct CellBlockPart {
    uint16_t handle = 0;       // the host main window's
    uint64_t cellsVersion = 0; // changes whenever the window's sheet or its texts do
    CellBlock block;
    std::shared_ptr<const std::string> json;
};

struct PageSnapshot {
    uint64_t version = 0;
    std::string json;
    std::vector<GridPart> grids;
    // The blocks each grid names, in the order of the grids.
    std::vector<CellBlockPart> blocks;
};

} // namespace sheethost
