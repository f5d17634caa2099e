// Cooperative multitasking: while one task's dialog waits for input, the
// windows of another task take theirs, and may open modal windows of their
// own inside the first dialog's loop.
#include "window_test_support.h"

using namespace win16;

namespace {

using Log = std::vector<std::string>;

class TasksTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        first_ = CreateHost("First", {0, 0, 500, 400}, 1);
        second_ = CreateHost("Second", {520, 0, 1000, 400}, 2);
        SetTaskSwitchCallback([this](uint16_t task) {
            if (tasks_.empty() || tasks_.back() != task) {
                tasks_.push_back(task);
            }
        });
        // The second host's command, run while the first host's dialog is
        // open: it finds the add-in busy and says so.
        hostClick = [this](HWND host) {
            if (host == second_) {
                int16_t answer = MessageBox(host, "Already in use.", "Busy", MB_ICONHAND);
                Note("busy box answered " + std::to_string(answer));
            }
        };
    }

    HWND first_ = 0, second_ = 0;
    std::vector<uint16_t> tasks_; // the tasks the host was switched to, repeats left out
};

TEST_F(TasksTest, AnotherTasksWindowTakesInputFromInsideAModalLoop)
{
    HWND dialog = 0;
    ScriptedInput script;
    script.Click(kFirstEdit)
        .Run([&] {
            dialog = ActiveModalWindow();
            tasks_.clear();
        })
        .ClickAt(700, 300) // on the second host
        .Run([&] {
            HWND box = ActiveModalWindow();
            EXPECT_NE(box, dialog);
            Snapshot snapshot = TakeSnapshot();
            EXPECT_EQ(snapshot.windows.back().kind, "messagebox");
            EXPECT_FALSE(IsWindowEnabled(second_)); // the box's owner
            EXPECT_FALSE(IsWindowEnabled(first_));  // still, from the dialog
            EXPECT_TRUE(IsWindow(dialog));
            // The script's pointer resting on the dialog, then the click.
            EXPECT_EQ(tasks_, (std::vector<uint16_t>{1, 2}));
        })
        .Key(VK_RETURN)
        .Run([&] {
            EXPECT_EQ(ActiveModalWindow(), dialog);
            EXPECT_TRUE(IsWindowEnabled(second_));
            EXPECT_EQ(Matching("busy box"), (Log{"busy box answered 1"}));
        })
        .Click(kSecondEdit) // back in the dialog, which takes the keyboard again
        .Type("x")
        .Run([&] {
            char text[8];
            GetDlgItemText(dialog, kSecondEdit, text, sizeof text);
            EXPECT_STREQ(text, "x");
            EXPECT_EQ(tasks_.back(), 1);
        })
        .Key(VK_ESCAPE);
    int16_t result = 0;
    EXPECT_TRUE(RunScripted(
        script, [&] { result = DialogBox(instance_, "FIELDS", first_, TestDialogProc); }));
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Matching("lbuttondown"), (Log{"Second lbuttondown 176,278"}));
}

TEST_F(TasksTest, TheDisabledOwnerTakesNoInputButTheOtherTaskDoes)
{
    ScriptedInput script;
    script
        .ClickAt(20, 380)  // the first host, below its dialog
        .ClickAt(980, 380) // the second host
        .Key(VK_RETURN)    // closes the busy box
        .Click(IDCANCEL);
    EXPECT_TRUE(
        RunScripted(script, [&] { DialogBox(instance_, "FIELDS", first_, TestDialogProc); }));
    EXPECT_EQ(Matching("lbuttondown"), (Log{"Second lbuttondown 456,358"}));
}

} // namespace
