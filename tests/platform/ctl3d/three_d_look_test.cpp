// The 3-D look that the controls library turns on, as the snapshot shows it.
#include "window_test_support.h"

#include <ctl3d.h>

using namespace win16;

namespace {

// Opens dialogs after different mixes of Ctl3dRegister, Ctl3dAutoSubclass and Ctl3dUnregister and
// reads the threeD flag of the frontmost window, which comes last in a snapshot. The look needs an
// instance that is both registered and subclassed, and it is held per instance. One test also
// opens a message box over the dialog to show that the box stays flat.
TEST_F(SnapshotTest, DialogsOfARegisteredAndSubclassedInstanceHaveTheThreeDLook)
{
    EXPECT_TRUE(Ctl3dRegister(instance_));
    EXPECT_TRUE(Ctl3dAutoSubclass(instance_));
    bool boxThreeD = true;
    Snapshot snapshot = WhileFieldsWaits(instance_, [&] {
        ScriptedInput inner;
        inner.Run([&] { boxThreeD = TakeSnapshot().windows.back().threeD; }).Key(VK_RETURN);
        RunScripted(inner, [] { MessageBox(ActiveModalWindow(), "text", "caption", MB_OK); });
    });
    EXPECT_TRUE(snapshot.windows.back().threeD);
    EXPECT_FALSE(snapshot.windows.front().threeD);
    EXPECT_FALSE(boxThreeD); // the platform's own message box keeps the flat look
    EXPECT_TRUE(Ctl3dUnregister(instance_));
    EXPECT_FALSE(WhileFieldsWaits(instance_).windows.back().threeD);
}

TEST_F(SnapshotTest, TheThreeDLookNeedsBothCalls)
{
    EXPECT_TRUE(Ctl3dRegister(instance_));
    EXPECT_FALSE(WhileFieldsWaits(instance_).windows.back().threeD);
    // Dropping the registration lets the next step try the subclassing alone. Registering again
    // then brings the look back without a second Ctl3dAutoSubclass, so either call may come first.
    Ctl3dUnregister(instance_);
    EXPECT_TRUE(Ctl3dAutoSubclass(instance_));
    EXPECT_FALSE(WhileFieldsWaits(instance_).windows.back().threeD);
    Ctl3dRegister(instance_);
    EXPECT_TRUE(WhileFieldsWaits(instance_).windows.back().threeD);
}

TEST_F(SnapshotTest, TheThreeDLookIsOnlyForTheInstanceThatAskedForIt)
{
    HINSTANCE other = NewInstanceHandle("other");
    ASSERT_TRUE(RegisterModuleResources(other, &TestResources()));
    Ctl3dRegister(instance_);
    Ctl3dAutoSubclass(instance_);
    EXPECT_FALSE(WhileFieldsWaits(other).windows.back().threeD);
    EXPECT_TRUE(WhileFieldsWaits(instance_).windows.back().threeD);
}

} // namespace
