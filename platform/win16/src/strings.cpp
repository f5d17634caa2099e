// KERNEL's string helpers.
#include <win16.h>

#include <cstring>

// A null text counts as empty and gives 0.
extern "C" int16_t lstrlen(LPCSTR text)
{
    return text == nullptr ? 0 : static_cast<int16_t>(std::strlen(text));
}
