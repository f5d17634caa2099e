// The snapshot as the page reads it (docs/protocol.md): the window
// manager's snapshot, with each host main window's own part.
#pragma once

#include "host_frame.h"

#include <win16/machine.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>

namespace sheethost {

// The frame a host window belongs to, or null.
using FrameLookup = std::function<const Machine::Frame *(HWND)>;

// A frame's part, in screen pixels from its client area's origin.
nlohmann::json HostJson(const Machine::Frame &frame, POINT clientOrigin);

nlohmann::json WindowJson(const win16::WindowView &view, const FrameLookup &frames);

// inputSeq: the page's number of the last input handled (0: none yet).
nlohmann::json SnapshotToJson(const win16::Snapshot &snapshot, uint64_t version,
                              const FrameLookup &frames, uint64_t inputSeq = 0);

} // namespace sheethost
