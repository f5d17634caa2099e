// MessageBox: the dialog the platform builds, its icon and beep, its text
// wrapped to the screen, and how it closes.
#include "window_test_support.h"

#include <cstdlib>

using namespace win16;

namespace {

using Log = std::vector<std::string>;

// Runs MessageBox under scripted input and examines the box from within the script, since the call
// returns only once the box has closed. Show is the common path: it drives one box over the host
// window, requires the script to be used up and hands back the answer. Inside a script step the
// snapshot lists the box last, and TextsOf picks its children by class: icon, lines of text or
// buttons. A script therefore has to end with a step that closes the box.
class MessageBoxTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        host_ = CreateHost("Host", {0, 0, 800, 600}, 3);
    }

    // Runs a message box under script; the script must be used up.
    int16_t Show(ScriptedInput &script, const char *text, const char *caption, UINT type)
    {
        int16_t answer = 0;
        // A box that closes before its script is done fails at this line, which would otherwise go
        // unnoticed because the checks in the remaining steps never run.
        EXPECT_TRUE(RunScripted(script, [&] { answer = MessageBox(host_, text, caption, type); }));
        return answer;
    }

    // The texts of the box's children of a class, in order.
    static Log TextsOf(const WindowView &box, const std::string &className)
    {
        Log texts;
        for (const WindowView &child : box.children) {
            if (child.className == className) {
                texts.push_back(child.text);
            }
        }
        return texts;
    }

    HWND host_ = 0;
};

TEST_F(MessageBoxTest, ItShowsCaptionIconTextAndAFocusedDefaultOk)
{
    ScriptedInput script;
    script
        .Run([&] {
            Snapshot snapshot = TakeSnapshot();
            // A failed ASSERT returns from this step alone, so the Enter that follows can still
            // close the box.
            ASSERT_EQ(snapshot.windows.size(), 2u);
            const WindowView &box = snapshot.windows.back();
            EXPECT_EQ(box.kind, "messagebox");
            EXPECT_EQ(box.text, "In Use");
            EXPECT_TRUE(box.modal);
            EXPECT_FALSE(box.threeD);
            EXPECT_EQ(TextsOf(box, "icon"), (Log{"hand"}));
            EXPECT_EQ(TextsOf(box, "static"), (Log{"Cannot be used twice at the same time."}));
            ASSERT_EQ(TextsOf(box, "button"), (Log{"OK"}));
            const WindowView &ok = box.children.back();
            EXPECT_EQ(ok.id, IDOK);
            EXPECT_TRUE(ok.focused);
            EXPECT_TRUE(ok.isDefault);
            EXPECT_FALSE(IsWindowEnabled(host_));
            // Centred on the screen, the whole window.
            EXPECT_LE(std::abs(box.rect.left + box.rect.right - 1024), 1);
            // The sum of two opposite edges is twice the centre, so it is held against the full
            // 1024 and 768 px of the screen; an odd size can put it off by one.
            EXPECT_LE(std::abs(box.rect.top + box.rect.bottom - 768), 1);
            // The icon left of the text, the button under both.
            const WindowView &icon = box.children.front();
            EXPECT_LT(icon.rect.right, box.children[1].rect.left);
            EXPECT_GT(ok.rect.top, icon.rect.bottom);
        })
        .Key(VK_RETURN);
    EXPECT_EQ(Show(script, "Cannot be used twice at the same time.", "In Use", MB_ICONHAND | MB_OK),
              IDOK);
    // The owner is disabled while the box is open and must be usable again afterwards.
    EXPECT_TRUE(IsWindowEnabled(host_));
    EXPECT_EQ(TakeSnapshot().windows.size(), 1u);
}

TEST_F(MessageBoxTest, ItBeepsWithItsIconAsItOpens)
{
    struct Case {
        UINT type;
        const char *icon; // "" for none
    };
    const Case cases[] = {{MB_ICONHAND, "hand"},
                          {MB_ICONQUESTION, "question"},
                          {MB_ICONEXCLAMATION, "exclamation"},
                          {MB_ICONASTERISK, "asterisk"},
                          {MB_OK, ""}};
    int beeps = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        ScriptedInput script;
        script
            .Run([&] {
                Snapshot snapshot = TakeSnapshot();
                // The count runs on across the boxes, so each box has to add exactly one. MB_OK
                // has no icon and still beeps.
                EXPECT_EQ(snapshot.beeps, beeps + 1);
                EXPECT_EQ(snapshot.lastBeep, c.type);
                Log icons = TextsOf(snapshot.windows.back(), "icon");
                EXPECT_EQ(icons, std::string(c.icon).empty() ? Log{} : Log{c.icon});
            })
            .Key(VK_ESCAPE);
        Show(script, "text", "caption", c.type);
        ++beeps;
    }
    EXPECT_EQ(BeepCount(), 5);
}

TEST_F(MessageBoxTest, EveryWayOfClosingItAnswersOk)
{
    struct Case {
        const char *how;
        // Each entry adds its own step to a fresh script, so one box is opened per way of closing.
        std::function<void(ScriptedInput &)> close;
    };
    const Case cases[] = {
        {"Enter", [](ScriptedInput &s) { s.Key(VK_RETURN); }},
        {"Escape", [](ScriptedInput &s) { s.Key(VK_ESCAPE); }},
        {"Space", [](ScriptedInput &s) { s.Key(VK_SPACE); }},
        {"a click", [](ScriptedInput &s) { s.Click(IDOK); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedInput script;
        c.close(script);
        EXPECT_EQ(Show(script, "text", "caption", MB_ICONASTERISK), IDOK);
    }
}

TEST_F(MessageBoxTest, TheTextIsWrappedToSixtyPercentOfTheScreen)
{
    // 200 pixels: 60% is 120, twenty characters of 6 pixels.
    SetScreenSize(200, 300);
    ScriptedInput script;
    script
        .Run([&] {
            Snapshot snapshot = TakeSnapshot();
            const WindowView &box = snapshot.windows.back();
            // "The quick brown fox" is 19 characters, or 114 px, and the next word would pass 120,
            // so the line breaks at the space. The last word has 21 characters and no space, so it
            // is cut after 20. The two newlines leave an empty line between them.
            EXPECT_EQ(TextsOf(box, "static"), (Log{"The quick brown fox", "jumps over the lazy",
                                                   "dog.", "", "Averyveryverylongwor", "d"}));
            for (const WindowView &child : box.children) {
                if (child.className == "static") {
                    EXPECT_LE(child.rect.right - child.rect.left, 120);
                }
            }
        })
        .Key(VK_RETURN);
    Show(script, "The quick brown fox jumps over the lazy dog.\n\nAveryveryverylongword", "Wrap",
         MB_OK);
}

TEST_F(MessageBoxTest, ItBelongsToItsOwnersTask)
{
    std::vector<uint16_t> tasks;
    SetTaskSwitchCallback([&](uint16_t task) { tasks.push_back(task); });
    ScriptedInput script;
    script.Key(VK_RETURN);
    Show(script, "text", "caption", MB_OK);
    // 3 is the task number that SetUp gave to the host window, and a single entry means that the
    // callback ran once.
    EXPECT_EQ(tasks, (std::vector<uint16_t>{3})); // the key's release comes after the box
}

} // namespace
