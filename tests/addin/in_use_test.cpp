// Two hosts on one machine share the library: while one runs the zoom
// dialog, the other's command gets the in-use message and nothing else.
#include "addin_fixture.h"

#include "resources/resource_ids.h"

namespace {

using InUse = AddIn;

sheet::Host *secondHost = nullptr;

// The second host's main window: a click runs the add-in's command there,
// as its toolbar button would.
LRESULT SecondHostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP) {
        sheet::Host::Scope scope(*secondHost);
        KORVIVISTELXLL();
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(InUse, SecondHostGetsTheMessageAndTheRunningDialogGoesOn)
{
    sheet::Host second;
    secondHost = &second;
    HWND secondWindow = win16::CreateTopLevelWindow("host", "Second host",
                                                    RECT{600, 450, 1000, 750}, SecondHostProc, 2);
    second.SetMainWindow(secondWindow);

    int beeps = win16::BeepCount();
    script.DragSlider(IDC_SLIDER, 250)
        .ClickAt(800, 600)
        .Run([&] {
            HWND box = win16::ActiveModalWindow();
            ASSERT_NE(box, 0);
            EXPECT_EQ(WindowText(box), "KORVI Vistel 5.001");
            EXPECT_TRUE(ShowsText(box, "KORVI Vistel cannot be used by two or more instances of "
                                       "Word at the same time."));
            EXPECT_EQ(GetParent(box), secondWindow);
            EXPECT_EQ(win16::BeepCount(), beeps + 1); // the stop icon's sound
            EXPECT_EQ(activeInstance, instance);
        })
        .Key(VK_RETURN)
        .Run([&] {
            EXPECT_EQ(WindowText(win16::ActiveModalWindow()), "KORVI Vistel 5.0");
            EXPECT_EQ(liveSettings.current, 250);
        })
        .Click(IDOK);
    RunCommand();

    EXPECT_EQ(activeInstance, 0);
    EXPECT_EQ(host.ActiveWindow().zoom, 250);
    EXPECT_EQ(second.ActiveWindow().zoom, 100);
    ASSERT_EQ(second.Log().size(), 1u); // it only asked for its window
    EXPECT_EQ(second.Log()[0].function, sheet::kFnGetHwnd);
    EXPECT_EQ(second.LiveAnswers(), 0u);
    secondHost = nullptr;
}

} // namespace
