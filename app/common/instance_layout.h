// Where each host instance's main window stands on the screen, for both
// host programs: side by side, each the full height, so that one fills the
// screen and two share it, and both show whichever is active.
#pragma once

namespace sheethost {

// In screen pixels, right and bottom outside the window.
struct InstanceBounds {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const InstanceBounds &) const = default;
};

// The bounds of the instance at index (from 0) of count, count at least 1.
constexpr InstanceBounds LayOutInstance(int index, int count, int screenWidth, int screenHeight)
{
    return {screenWidth * index / count, 0, screenWidth * (index + 1) / count, screenHeight};
}

} // namespace sheethost
