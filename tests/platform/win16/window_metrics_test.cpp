// The screen, the pointer, MulDiv and procedure instances.
#include "window_test_support.h"

using namespace win16;

namespace {

using MetricsTest = DesktopTest;

TEST_F(MetricsTest, TheScreenIsWhatTheFrontEndSaysItIs)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // The size set here must not leak into later tests; the reset at the end brings the width back
    // to 1024.
    SetScreenSize(1280, 720);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 720);
    EXPECT_EQ(TakeSnapshot().screenWidth, 1280);
    ResetDesktop();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
}

TEST_F(MetricsTest, ANonPositiveScreenIsAProgrammerError)
{
    // A death test runs the call in a child process, so the abort does not end the test run.
    EXPECT_DEATH(SetScreenSize(0, 600), "SetScreenSize: 0 x 600 is no screen");
}

TEST_F(MetricsTest, TheCursorIsWhereThePointerLastWent)
{
    Move(321, 123);
    POINT point;
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 321);
    EXPECT_EQ(point.y, 123);
    // A click carries a position and so moves the pointer too; the key press below has none and
    // leaves it at 10, 20.
    Press(10, 20);
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 10);
    EXPECT_EQ(point.y, 20);
    KeyPress('A');
    GetCursorPos(&point);
    EXPECT_EQ(point.x, 10);
}

TEST(MulDivTest, RoundsToTheNearestAndHalvesAwayFromZero)
{
    struct Case {
        int16_t a, b, c, answer;
    };
    // The product is formed in 32 bits and only the quotient must fit 16: 32767 * 2 / 2 gives
    // 32767, while 32767 * 2 / 1 = 65534 does not fit and answers -1. A divisor of 0 answers -1 as
    // well.
    const Case cases[] = {
        {10, 6, 4, 15},       {127, 6, 4, 191},   // 190.5 rounds up
        {6, 13, 8, 10},       {12, 13, 8, 20},    // 9.75 and 19.5
        {14, 13, 8, 23},      {1, 1, 3, 0},       // 22.75 and 0.33
        {2, 1, 3, 1},         {-127, 6, 4, -191}, // 0.67; -190.5 away from zero
        {127, -6, 4, -191},   {127, 6, -4, -191},   {-127, -6, -4, -191},
        {-127, -6, 4, 191},   {300, 300, 100, 900}, // the product needs 32 bits
        {32767, 2, 2, 32767}, {32767, 2, 1, -1},    // too big for the answer
        {5, 5, 0, -1},        {0, 7, 3, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.answer)
            << "MulDiv(" << c.a << ", " << c.b << ", " << c.c << ")";
    }
}

BOOL SomeProcedure(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

TEST(ProcInstanceTest, AProcedureInstanceIsTheProcedure)
{
    // No thunk is made, so the pointer compares equal to the procedure, and freeing it takes
    // nothing away: the second call answers the same address.
    FARPROC instance = MakeProcInstance(SomeProcedure, 0x4001);
    EXPECT_EQ(instance, &SomeProcedure);
    FreeProcInstance(instance);
    EXPECT_EQ(MakeProcInstance(SomeProcedure, 0x4001), &SomeProcedure);
}

} // namespace
