// The message crackers read the platform's own packing, each field from its
// own place: a cracker that read another field's place fails a case below.
#include <win16.h>
#include <win16/windowsx.h>

#include <gtest/gtest.h>

namespace {

struct Packed {
    WPARAM wParam;
    LPARAM lParam;
};

TEST(MessageCrackers, CommandIdFromWParamHandleAndCodeFromLParam)
{
    // WM_COMMAND: id 1007 from edit field 0x2A5 with EN_SETFOCUS; IDC_STATIC
    // (-1) from 0x0001 with code 0xFFFF.
    const struct {
        Packed message;
        WORD id;
        HWND window;
        WORD code;
    } cases[] = {
        {{1007, MAKELPARAM(0x2A5, EN_SETFOCUS)}, 1007, 0x2A5, EN_SETFOCUS},
        {{0xFFFF, MAKELPARAM(0x0001, 0xFFFF)}, 0xFFFF, 0x0001, 0xFFFF},
        {{IDOK, MAKELPARAM(0x1234, BN_CLICKED)}, IDOK, 0x1234, BN_CLICKED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GET_WM_COMMAND_ID(c.message.wParam, c.message.lParam), c.id);
        EXPECT_EQ(GET_WM_COMMAND_HWND(c.message.wParam, c.message.lParam), c.window);
        EXPECT_EQ(GET_WM_COMMAND_CMD(c.message.wParam, c.message.lParam), c.code);
    }
}

TEST(MessageCrackers, ScrollCodeFromWParamPositionAndHandleFromLParam)
{
    const struct {
        Packed message;
        WORD code;
        int16_t position;
        HWND window;
    } cases[] = {
        {{SB_THUMBTRACK, MAKELPARAM(150, 0x2A6)}, SB_THUMBTRACK, 150, 0x2A6},
        {{SB_ENDSCROLL, MAKELPARAM(-32768, 0xFFFE)}, SB_ENDSCROLL, -32768, 0xFFFE},
        {{SB_LINEUP, MAKELPARAM(10, 0x0002)}, SB_LINEUP, 10, 0x0002},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(GET_WM_HSCROLL_CODE(c.message.wParam, c.message.lParam), c.code);
        EXPECT_EQ(static_cast<int16_t>(GET_WM_HSCROLL_POS(c.message.wParam, c.message.lParam)),
                  c.position);
        EXPECT_EQ(GET_WM_HSCROLL_HWND(c.message.wParam, c.message.lParam), c.window);
    }
}

} // namespace
