/*
 * Converts between a slider's value and its thumb's pixel position, each direction undoing the
 * other up to rounding. Both setters leave min_ <= position_ <= max_, which the pixel methods rely
 * on.
 */
#include "slider_model.h"

#include <win16/misuse.h>

#include <algorithm>
#include <cstdlib>

namespace cslider {

int64_t RoundedMulDiv(int64_t a, int64_t b, int64_t c)
{
    if (c == 0) {
        win16::FailMisuse("cslider", "RoundedMulDiv: %lld * %lld / 0 divides by zero",
                          static_cast<long long>(a), static_cast<long long>(b));
    }
    int64_t product = a * b;
    bool negative = (product < 0) != (c < 0);
    // Adding half the divisor before the truncating division rounds halves away from zero: 5 * 1 /
    // 2 gives (5 + 1) / 2 = 3, and -5 gives -3.
    int64_t magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return negative ? -magnitude : magnitude;
}

bool SliderModel::SetRange(int16_t min, int16_t max)
{
    int16_t oldMin = min_;
    int16_t oldMax = max_;
    int16_t oldPosition = position_;
    min_ = min;
    // Must precede the clamp, which is undefined for crossed bounds; SetRange(10, 5) leaves 10 to
    // 10.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
    return min_ != oldMin || max_ != oldMax || position_ != oldPosition;
}

bool SliderModel::SetPosition(int16_t position)
{
    int16_t old = position_;
    position_ = std::clamp(position, min_, max_);
    return position_ != old;
}

int SliderModel::ThumbCentre(int width) const
{
    if (min_ == max_) {
        return SLIDER_MARGIN;
    }
    int64_t travel = width - 2 * SLIDER_MARGIN;
    return SLIDER_MARGIN + static_cast<int>(RoundedMulDiv(travel, position_ - min_, max_ - min_));
}

RECT SliderModel::Thumb(int width, int height) const
{
    int left = ThumbCentre(width) - kThumbWidth / 2;
    return RECT{static_cast<int16_t>(left), 0, static_cast<int16_t>(left + kThumbWidth),
                static_cast<int16_t>(height)};
}

int16_t SliderModel::ValueAt(int x, int width) const
{
    int64_t travel = width - 2 * SLIDER_MARGIN;
    // Zero travel would divide by zero, and negative travel would reverse the direction.
    if (min_ == max_ || travel <= 0) {
        return min_;
    }
    int64_t value = min_ + RoundedMulDiv(x - SLIDER_MARGIN, max_ - min_, travel);
    // Clamped before narrowing, so that a pointer far outside cannot wrap: range 0 to 100, width
    // 220, x 300 gives 145, then 100.
    return static_cast<int16_t>(std::clamp<int64_t>(value, min_, max_));
}

} // namespace cslider
