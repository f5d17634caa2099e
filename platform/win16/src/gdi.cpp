// GDI's MulDiv: the product is taken in 32 bits, so it may exceed 16, and
// the quotient is rounded to the nearest integer, halves away from zero.
#include <win16.h>

#include <cstdlib>

extern "C" int16_t MulDiv(int16_t a, int16_t b, int16_t c)
{
    if (c == 0) {
        return -1;
    }
    int32_t product = static_cast<int32_t>(a) * b;
    int64_t magnitude = std::llabs(product);
    int64_t divisor = std::llabs(c);
    int64_t quotient = (2 * magnitude + divisor) / (2 * divisor);
    int64_t result = (product < 0) != (c < 0) ? -quotient : quotient;
    if (result < INT16_MIN || result > INT16_MAX) {
        return -1; // does not fit the answer, as for a zero divisor
    }
    return static_cast<int16_t>(result);
}
