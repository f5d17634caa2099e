// Two hosts on one machine share the library: while one runs the zoom
// dialog, the other's command gets the in-use message and nothing else:
// a box owned by its main window, with the stop icon and OK alone.
#include "support/addin_fixture.h"

#include "resources/resource_ids.h"

namespace {

using InUse = AddIn;

sheet::Host *secondHost = nullptr;

// What a message box shows: its icons' names, its text (its lines joined
// again) and its buttons, left to right.
struct BoxContents {
    std::vector<std::string> icons;
    std::string text;
    std::vector<win16::WindowView> buttons;
};

BoxContents ContentsOf(const win16::WindowView &box)
{
    BoxContents contents;
    for (const win16::WindowView &child : box.children) {
        if (child.className == "icon") {
            contents.icons.push_back(child.text);
        } else if (child.className == "static") {
            contents.text += (contents.text.empty() ? "" : " ") + child.text;
        } else if (child.className == "button") {
            contents.buttons.push_back(child);
        }
    }
    return contents;
}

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
            win16::Snapshot snapshot = win16::TakeSnapshot();
            const win16::WindowView &view = snapshot.windows.back();
            ASSERT_EQ(view.handle, box);
            EXPECT_EQ(view.kind, "messagebox");
            EXPECT_EQ(view.text, "KORVI Vistel 5.001");
            EXPECT_EQ(GetParent(box), secondWindow); // its owner, which it disables
            EXPECT_FALSE(IsWindowEnabled(secondWindow));
            BoxContents contents = ContentsOf(view);
            EXPECT_EQ(contents.icons, (std::vector<std::string>{"hand"}));
            EXPECT_EQ(contents.text, "KORVI Vistel cannot be used by two or more instances of "
                                     "Word at the same time.");
            ASSERT_EQ(contents.buttons.size(), 1u);
            const win16::WindowView &ok = contents.buttons[0];
            EXPECT_EQ(ok.id, IDOK);
            EXPECT_EQ(ok.text, "OK");
            EXPECT_TRUE(ok.isDefault);
            EXPECT_TRUE(ok.focused);
            EXPECT_EQ(win16::BeepCount(), beeps + 1);
            EXPECT_EQ(snapshot.lastBeep, MB_ICONHAND);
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
