// A slider's range and position, and where its thumb stands in a slider of
// a given size, apart from any window. The thumb's centre travels between
// SLIDER_MARGIN pixels in from either end.
#pragma once

#include <cslider.h>

#include <cstdint>

namespace cslider {

// The thumb's width in pixels; it is as tall as the slider.
constexpr int kThumbWidth = 11;

class SliderModel {
public:
    int16_t Min() const { return min_; }
    int16_t Max() const { return max_; }
    int16_t Position() const { return position_; }

    // Sets the range and brings the position into it. A maximum below the
    // minimum is taken as the minimum: the range is then that one value.
    // Answers whether the range or the position changed.
    bool SetRange(int16_t min, int16_t max);
    // Sets the position, clamped into the range. Answers whether it changed.
    bool SetPosition(int16_t position);

    // The thumb's centre, in pixels from the slider's left edge, for a slider
    // `width` pixels wide: SLIDER_MARGIN at the minimum, width - SLIDER_MARGIN
    // at the maximum, proportional in between rounded to the nearest (as
    // MulDiv rounds), and at SLIDER_MARGIN when the range is one value.
    int ThumbCentre(int width) const;
    // The thumb's rectangle in a slider of that size.
    RECT Thumb(int width, int height) const;
    // The position whose thumb centre lies nearest x, within the range.
    int16_t ValueAt(int x, int width) const;

private:
    int16_t min_ = 0;
    int16_t max_ = 100;
    int16_t position_ = 0;
};

// a * b / c rounded to the nearest, halves away from zero; a c of 0 is a
// programmer error, and aborts.
int64_t RoundedMulDiv(int64_t a, int64_t b, int64_t c);

} // namespace cslider
