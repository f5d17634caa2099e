// The snapshot front ends draw.
#include "window_test_support.h"

using namespace win16;

namespace {

TEST_F(SnapshotTest, ItShowsTheWindowsLowestFirstWithTheirVisibleChildrenInOrder)
{
    // The function passed in runs while the dialog waits and sets up what the checks below look
    // for: focus, text, a beep and a pointer position.
    Snapshot snapshot = WhileFieldsWaits(instance_, [] {
        SetFocus(GetDlgItem(ActiveModalWindow(), kSecondEdit));
        SetDlgItemText(ActiveModalWindow(), kSecondEdit, "typed");
        MessageBeep(MB_ICONASTERISK);
        Move(400, 300);
    });
    // ASSERT and not EXPECT, because the references below would reach past the end of a shorter
    // list.
    ASSERT_EQ(snapshot.windows.size(), 2u);
    const WindowView &host = snapshot.windows[0];
    const WindowView &dialog = snapshot.windows[1];
    EXPECT_EQ(host.handle, host_);
    EXPECT_EQ(host.kind, "host");
    // A modal dialog disables its owner while it is open.
    EXPECT_FALSE(host.enabled);
    EXPECT_FALSE(host.modal);
    EXPECT_FALSE(host.active);
    EXPECT_EQ(dialog.kind, "dialog");
    EXPECT_EQ(dialog.text, kFieldsCaption);
    EXPECT_TRUE(dialog.modal);
    EXPECT_TRUE(dialog.active);
    EXPECT_EQ(dialog.className, "dialog");
    EXPECT_EQ(dialog.client.left, dialog.rect.left + 4);
    // The client area starts below the 4 pixel frame and the 18 pixel caption; at the bottom there
    // is only the frame.
    EXPECT_EQ(dialog.client.top, dialog.rect.top + 4 + 18);
    EXPECT_EQ(dialog.client.bottom, dialog.rect.bottom - 4);

    std::vector<std::string> order;
    for (const WindowView &child : dialog.children) {
        // An empty text leaves a trailing space, as in "edit 101 ".
        order.push_back(child.className + " " + std::to_string(child.id) + " " + child.text);
    }
    // The hidden button is not on the screen.
    EXPECT_EQ(order, (std::vector<std::string>{
                         "button 1 OK", "button 2 Cancel", "static -1 &First:", "edit 101 ",
                         "static -1 &Second:", "edit 102 typed", "button 103 &Apply",
                         "button 105 &Disabled", "button -1 &Group"}));
    // The numbered children here and below rely on the order just checked: 5 is the second field,
    // 7 the disabled button and 8 the group box.
    const WindowView &field = dialog.children[5];
    EXPECT_TRUE(field.focused);
    // Only the presence of a caret is checked, not its place in the text.
    EXPECT_GE(field.caret, 0);
    EXPECT_FALSE(dialog.children[0].focused);
    EXPECT_TRUE(dialog.children[0].isDefault);
    EXPECT_FALSE(dialog.children[1].isDefault);
    EXPECT_FALSE(dialog.children[7].enabled);
    // The mask drops the window style bits, which would make a plain comparison fail.
    EXPECT_EQ(dialog.children[8].style & BS_TYPEMASK, BS_GROUPBOX);
    // A child's rectangle is in screen pixels, inside the client area.
    EXPECT_GE(dialog.children[0].rect.left, dialog.client.left);
    EXPECT_LE(dialog.children[0].rect.right, dialog.client.right);

    EXPECT_EQ(snapshot.beeps, 1);
    EXPECT_EQ(snapshot.lastBeep, MB_ICONASTERISK);
    EXPECT_EQ(snapshot.pointer.x, 400);
    EXPECT_EQ(snapshot.pointer.y, 300);
    EXPECT_EQ(snapshot.screenWidth, 1024);
    EXPECT_EQ(snapshot.screenHeight, 768);
}

TEST_F(SnapshotTest, TakingASnapshotSendsTheWatchedWindowsNothing)
{
    CreateProbe(host_, 9, {10, 10, 50, 50});
    // Creating the probe may itself leave entries, so the journal is emptied and the version read
    // only after it. What the checks see then comes from the snapshot alone.
    journal.clear();
    uint64_t before = ScreenVersion();
    Snapshot snapshot = TakeSnapshot();
    EXPECT_TRUE(journal.empty());
    // An unchanged version means that taking a snapshot does not count as a change to the screen.
    EXPECT_EQ(ScreenVersion(), before);
    ASSERT_EQ(snapshot.windows.size(), 1u);
    ASSERT_EQ(snapshot.windows[0].children.size(), 1u);
    EXPECT_EQ(snapshot.windows[0].children[0].className, "probe");
}

} // namespace
