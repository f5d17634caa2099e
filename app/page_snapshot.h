// A snapshot as the machine hands it to the page (docs/protocol.md): the
// snapshot's own JSON, and the grid of each host main window apart, since
// a grid can be large and changes far less often than the rest.
#pragma once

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

struct PageSnapshot {
    uint64_t version = 0;
    std::string json;
    std::vector<GridPart> grids;
};

} // namespace sheethost
