// MessageBox: the dialog the platform builds, its buttons and their keys,
// its icon and beep, its text wrapped to the screen, and how it closes.
#include "window_test_support.h"

#include <cctype>
#include <cstdlib>
#include <iterator>

using namespace win16;

namespace {

using Log = std::vector<std::string>;
using Ids = std::vector<int16_t>;

// The platform's button sets: labels and answers left to right, and what
// Escape answers (0: Escape leaves the box open).
struct ButtonSet {
    UINT type;
    const char *name;
    // texts[i] and ids[i] belong to the same button, so the two lists keep one length and one
    // order; the tests index both with the same i. The ampersand stays in the text, as the
    // snapshot shows it, and marks the letter that answers by keyboard.
    Log texts;
    Ids ids;
    int16_t escape;
};
// Only MB_ABORTRETRYIGNORE and MB_YESNO hold 0 for Escape, having neither Cancel nor a lone OK. 0
// is free to mean that because the button ids start at IDOK, which is 1.
const ButtonSet kButtonSets[] = {
    {MB_OK, "MB_OK", {"OK"}, {IDOK}, IDOK},
    {MB_OKCANCEL, "MB_OKCANCEL", {"OK", "Cancel"}, {IDOK, IDCANCEL}, IDCANCEL},
    {MB_ABORTRETRYIGNORE,
     "MB_ABORTRETRYIGNORE",
     {"&Abort", "&Retry", "&Ignore"},
     {IDABORT, IDRETRY, IDIGNORE},
     0},
    {MB_YESNOCANCEL,
     "MB_YESNOCANCEL",
     {"&Yes", "&No", "Cancel"},
     {IDYES, IDNO, IDCANCEL},
     IDCANCEL},
    {MB_YESNO, "MB_YESNO", {"&Yes", "&No"}, {IDYES, IDNO}, 0},
    {MB_RETRYCANCEL, "MB_RETRYCANCEL", {"&Retry", "Cancel"}, {IDRETRY, IDCANCEL}, IDCANCEL},
};
const UINT kDefaultButtons[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};

// The box a modal loop waits in, from a fresh snapshot.
WindowView Box()
{
    Snapshot snapshot = TakeSnapshot();
    EXPECT_FALSE(snapshot.windows.empty());
    // Windows are listed bottom to top, so the waiting box is the last one, as long as no menu is
    // open above it. Call this only once its system menu is closed.
    const WindowView &box = snapshot.windows.back();
    EXPECT_EQ(box.kind, "messagebox");
    EXPECT_EQ(box.handle, ActiveModalWindow());
    return box;
}

// Whether the box's system menu is open, from a fresh snapshot, where an
// open menu lies above the box.
bool SystemMenuOpen()
{
    Snapshot snapshot = TakeSnapshot();
    for (const WindowView &window : snapshot.windows) {
        if (window.kind == "messagebox") {
            return window.systemMenuOpen;
        }
    }
    // A missing box fails the test here; a bare false would pass for a closed menu, also when the
    // box had already been answered.
    ADD_FAILURE() << "no message box on the screen";
    return false;
}

// The box's push buttons, in the order the snapshot lists them.
std::vector<WindowView> ButtonsOf(const WindowView &box)
{
    std::vector<WindowView> buttons;
    for (const WindowView &child : box.children) {
        if (child.className == "button") {
            buttons.push_back(child);
        }
    }
    return buttons;
}

// The id of the focused button, and of the one with the default look.
int16_t FocusedButton(const WindowView &box)
{
    for (const WindowView &button : ButtonsOf(box)) {
        if (button.focused) {
            return button.id;
        }
    }
    return 0;
}

// Gathers a list instead of stopping at the first match, so that two buttons with the default
// look, or none, fail against a list of one id.
Ids DefaultLooks(const WindowView &box)
{
    Ids ids;
    for (const WindowView &button : ButtonsOf(box)) {
        if (button.isDefault) {
            ids.push_back(button.id);
        }
    }
    return ids;
}

// Gives each test one owner window and runs boxes over it through Show. Checks on an open box have
// to be steps of the script, since MessageBox returns only after the box has closed.
class MessageBoxTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        host_ = CreateHost("Host", {0, 0, 800, 600}, 3);
    }

    // Runs a message box under script; the script must be used up.
    int16_t Show(ScriptedInput &script, const char *text, const char *caption, UINT type)
    {
        int16_t answer = 0;
        // MessageBox waits in its own modal loop, and the script's steps play from inside it. A
        // false from RunScripted fails the test when steps are left over, for example when an
        // early key closed the box before the later checks ran.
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
            ASSERT_EQ(snapshot.windows.size(), 2u);
            const WindowView &box = snapshot.windows.back();
            EXPECT_EQ(box.kind, "messagebox");
            EXPECT_EQ(box.text, "In Use");
            EXPECT_TRUE(box.modal);
            EXPECT_FALSE(box.threeD);
            EXPECT_EQ(TextsOf(box, "icon"), (Log{"hand"}));
            EXPECT_EQ(TextsOf(box, "static"), (Log{"Cannot be used twice at the same time."}));
            ASSERT_EQ(TextsOf(box, "button"), (Log{"OK"}));
            // Children come in the order icon, text, buttons, so the lone button is the last
            // child, the icon the first and the text at index 1.
            const WindowView &ok = box.children.back();
            EXPECT_EQ(ok.id, IDOK);
            EXPECT_TRUE(ok.focused);
            EXPECT_TRUE(ok.isDefault);
            EXPECT_FALSE(IsWindowEnabled(host_));
            // Centred on the screen, the whole window.
            EXPECT_LE(std::abs(box.rect.left + box.rect.right - 1024), 1);
            // For a centred box top and bottom add up to the screen's height. An odd height cannot
            // be split evenly: 101 rows from 333 to 434 add up to 767, hence the tolerance of 1.
            EXPECT_LE(std::abs(box.rect.top + box.rect.bottom - 768), 1);
            // The icon left of the text, the button under both.
            const WindowView &icon = box.children.front();
            EXPECT_LT(icon.rect.right, box.children[1].rect.left);
            EXPECT_GT(ok.rect.top, icon.rect.bottom);
        })
        .Key(VK_RETURN);
    EXPECT_EQ(Show(script, "Cannot be used twice at the same time.", "In Use", MB_ICONHAND | MB_OK),
              IDOK);
    EXPECT_TRUE(IsWindowEnabled(host_));
    EXPECT_EQ(TakeSnapshot().windows.size(), 1u);
}

TEST_F(MessageBoxTest, EachButtonSetShowsItsButtonsInARowWithTheDefaultFocused)
{
    for (const ButtonSet &set : kButtonSets) {
        for (size_t d = 0; d < std::size(kDefaultButtons); ++d) {
            // A default beyond the box's buttons is its first one.
            size_t expected = d < set.ids.size() ? d : 0;
            SCOPED_TRACE(std::string(set.name) + " with MB_DEFBUTTON" + std::to_string(d + 1));
            ScriptedInput script;
            script
                .Run([&] {
                    WindowView box = Box();
                    std::vector<WindowView> buttons = ButtonsOf(box);
                    Log texts;
                    Ids ids;
                    for (const WindowView &button : buttons) {
                        texts.push_back(button.text);
                        ids.push_back(button.id);
                    }
                    EXPECT_EQ(texts, set.texts);
                    EXPECT_EQ(ids, set.ids);
                    for (size_t i = 1; i < buttons.size(); ++i) {
                        EXPECT_GT(buttons[i].rect.left, buttons[i - 1].rect.right);
                        EXPECT_EQ(buttons[i].rect.top, buttons[0].rect.top);
                    }
                    // The row is centred in the box, under the text.
                    EXPECT_LE(std::abs(buttons.front().rect.left + buttons.back().rect.right -
                                       box.client.left - box.client.right),
                              1);
                    EXPECT_GE(buttons.front().rect.left, box.client.left);
                    EXPECT_LE(buttons.back().rect.right, box.client.right);
                    // With MB_OKCANCEL and MB_DEFBUTTON3, d is 2 and the set has two ids, so
                    // expected falls back to 0 and OK must have both the focus and the default
                    // look.
                    EXPECT_EQ(FocusedButton(box), set.ids[expected]);
                    EXPECT_EQ(DefaultLooks(box), (Ids{set.ids[expected]}));
                })
                .Key(VK_RETURN);
            EXPECT_EQ(Show(script, "Go on?", "Buttons", set.type | kDefaultButtons[d]),
                      set.ids[expected]);
        }
    }
}

TEST_F(MessageBoxTest, EscapeAndClosingAnswerCancelOnlyWhereThereIsOneOrOkAlone)
{
    struct Way {
        const char *name;
        std::function<void(ScriptedInput &)> give;
    };
    // WM_CLOSE is posted, so the step returns before the modal loop takes the message. The box's
    // handle is asked for inside the step, as there is no box yet when the script is put together.
    const Way ways[] = {
        {"Escape", [](ScriptedInput &s) { s.Key(VK_ESCAPE); }},
        {"WM_CLOSE",
         [](ScriptedInput &s) { s.Run([] { PostMessage(ActiveModalWindow(), WM_CLOSE, 0, 0); }); }},
    };
    for (const ButtonSet &set : kButtonSets) {
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(set.name) + ", " + way.name);
            ScriptedInput script;
            way.give(script);
            int16_t expected = set.escape;
            if (set.escape == 0) {
                // Nothing happened: the box still waits, its focus where it was.
                script.Run([&] { EXPECT_EQ(FocusedButton(Box()), set.ids.front()); })
                    .Click(set.ids.back());
                expected = set.ids.back();
            }
            EXPECT_EQ(Show(script, "Stop?", "Escape", set.type), expected);
        }
    }
}

// Alt+F4 and the system menu's Close answer as Escape does; the menu's
// Close is greyed where Escape leaves the box open, and then neither closes
// it.
TEST_F(MessageBoxTest, AltF4AndTheSystemMenusCloseAnswerAsEscapeDoes)
{
    struct Way {
        const char *name;
        std::function<void(ScriptedInput &)> give;
    };
    const Way ways[] = {
        {"Alt+F4", [](ScriptedInput &s) { s.Key(VK_F4, Modifiers{.alt = true}); }},
        {"Alt+Space, C",
         [](ScriptedInput &s) { s.Key(VK_SPACE, Modifiers{.alt = true}).Type("c"); }},
        {"Alt+Space, Alt+F4",
         [](ScriptedInput &s) {
             s.Key(VK_SPACE, Modifiers{.alt = true}).Key(VK_F4, Modifiers{.alt = true});
         }},
    };
    for (const ButtonSet &set : kButtonSets) {
        for (const Way &way : ways) {
            SCOPED_TRACE(std::string(set.name) + ", " + way.name);
            ScriptedInput script;
            script.Run([&] {
                UINT state =
                    GetMenuState(GetSystemMenu(ActiveModalWindow(), FALSE), SC_CLOSE, MF_BYCOMMAND);
                EXPECT_EQ((state & MF_GRAYED) != 0, set.escape == 0);
            });
            way.give(script);
            int16_t expected = set.escape;
            // Two Escapes suit all three ways. With the menu open, the first closes it and the
            // second leaves menu mode; with no menu open both reach the box, which ignores them
            // because the set has no answer to Escape.
            if (set.escape == 0) {
                // The greyed Close chose nothing: Escape leaves the menu, and
                // the box still waits with its focus where it was.
                script.Key(VK_ESCAPE).Key(VK_ESCAPE).Run([&] {
                    EXPECT_FALSE(SystemMenuOpen());
                    EXPECT_EQ(FocusedButton(Box()), set.ids.front());
                });
                script.Click(set.ids.back());
                expected = set.ids.back();
            }
            EXPECT_EQ(Show(script, "Stop?", "Close", set.type), expected);
        }
    }
}

// Alt+Space opens the box's system menu; Escape closes the menu, a second
// leaves menu mode, and only a third reaches the box, as its Escape.
TEST_F(MessageBoxTest, EscapeLeavesItsSystemMenuBeforeItAnswers)
{
    ScriptedInput script;
    // Builds a step that checks for an open or closed menu. The inner lambda copies expected,
    // because it runs long after this call has returned.
    auto open = [](bool expected) { return [expected] { EXPECT_EQ(SystemMenuOpen(), expected); }; };
    script.Key(VK_SPACE, Modifiers{.alt = true})
        .Run(open(true))
        .Key(VK_ESCAPE)
        .Run(open(false))
        .Key(VK_ESCAPE)
        .Run(open(false))
        .Key(VK_ESCAPE);
    // The set has a Cancel, so an Escape that reached the box too early would close it with steps
    // left in the script, and Show would fail.
    EXPECT_EQ(Show(script, "Stop?", "Menu", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxTest, EveryButtonAnswersItsIdByClickAndByItsMnemonic)
{
    for (const ButtonSet &set : kButtonSets) {
        for (size_t i = 0; i < set.ids.size(); ++i) {
            const std::string &text = set.texts[i];
            SCOPED_TRACE(std::string(set.name) + ", " + text);
            ScriptedInput click;
            click.Click(set.ids[i]);
            EXPECT_EQ(Show(click, "Which?", "Click", set.type), set.ids[i]);
            size_t amp = text.find('&');
            if (amp == std::string::npos) {
                continue;
            }
            // For "&Yes" amp is 0 and the letter is 'Y'. The capital serves as the key code,
            // because virtual key codes of letters equal their capitals; the plain case types it
            // in lower case, 'y'.
            char letter = text[amp + 1];
            ScriptedInput alt;
            alt.Key(static_cast<uint16_t>(letter), Modifiers{.alt = true});
            EXPECT_EQ(Show(alt, "Which?", "Alt", set.type), set.ids[i]);
            ScriptedInput plain;
            plain.Type(std::string(1, static_cast<char>(std::tolower(letter))));
            EXPECT_EQ(Show(plain, "Which?", "Letter", set.type), set.ids[i]);
        }
    }
}

TEST_F(MessageBoxTest, TabMovesAmongTheButtonsAndEnterPressesTheFocusedOne)
{
    for (const ButtonSet &set : kButtonSets) {
        SCOPED_TRACE(set.name);
        ScriptedInput script;
        size_t count = set.ids.size();
        for (size_t step = 1; step <= count; ++step) {
            // step is copied into the lambda because the script runs in Show, after the loop has
            // ended. set and count are still alive then, so they can go by reference.
            script.Key(VK_TAB).Run([&, step] {
                WindowView box = Box();
                // In a set of three, steps 1, 2 and 3 reach indexes 1, 2 and 0, so the last Tab
                // comes round to the first button. With one button the index stays 0.
                int16_t reached = set.ids[step % count];
                EXPECT_EQ(FocusedButton(box), reached) << "after " << step << " Tab";
                EXPECT_EQ(DefaultLooks(box), (Ids{reached})) << "after " << step << " Tab";
            });
        }
        // The focus is back on the first button here, so Shift+Tab has to wrap the other way, to
        // the last one, and Enter answers with it.
        script.Key(VK_TAB, Modifiers{.shift = true}).Key(VK_RETURN);
        EXPECT_EQ(Show(script, "Which?", "Tab", set.type), set.ids.back());
    }
}

// The buttons are a group of their own: Right and Down go to the next
// button, Left and Up to the one before, round the row, never to the icon
// or the text; in a box of OK alone the arrows leave it where it is.
TEST_F(MessageBoxTest, ArrowsMoveAmongTheButtonsAloneAndWrap)
{
    for (const ButtonSet &set : kButtonSets) {
        SCOPED_TRACE(set.name);
        ScriptedInput script;
        size_t count = set.ids.size();
        // Each key is pressed count times, a full round, which brings the focus back to the first
        // button. The next key can therefore count from index 0 again.
        for (UINT key : {VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP}) {
            bool forward = key == VK_RIGHT || key == VK_DOWN;
            for (size_t step = 1; step <= count; ++step) {
                script.Key(static_cast<uint16_t>(key)).Run([&, step, forward, key] {
                    // Backwards with three buttons: step 1 gives 3 - 1 = 2, step 2 gives 1, and
                    // step 3 gives 3 - 0 = 3, which the outer remainder turns into 0.
                    size_t at = forward ? step % count : (count - step % count) % count;
                    int16_t reached = set.ids[at];
                    WindowView box = Box();
                    EXPECT_EQ(FocusedButton(box), reached) << step << " of key " << key;
                    EXPECT_EQ(DefaultLooks(box), (Ids{reached})) << step << " of key " << key;
                });
            }
        }
        script.Key(VK_RETURN);
        EXPECT_EQ(Show(script, "Which?", "Arrows", set.type), set.ids.front());
    }
}

TEST_F(MessageBoxTest, EachIconShowsLeftOfTheTextAndGivesItsBeep)
{
    struct Case {
        UINT type;
        const char *icon; // "" for none
        UINT beep;
    };
    const Case cases[] = {
        {MB_ICONHAND, "hand", MB_ICONHAND},
        {MB_ICONQUESTION | MB_YESNO, "question", MB_ICONQUESTION},
        {MB_ICONEXCLAMATION | MB_OKCANCEL, "exclamation", MB_ICONEXCLAMATION},
        {MB_ICONASTERISK, "asterisk", MB_ICONASTERISK},
        {MB_YESNOCANCEL, "", MB_OK},
    };
    // The snapshot's beep count runs on over the boxes of this test, so the number of earlier
    // boxes is kept to find the one beep of the current box.
    int beeps = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        ScriptedInput script;
        script
            .Run([&] {
                Snapshot snapshot = TakeSnapshot();
                EXPECT_EQ(snapshot.beeps, beeps + 1);
                EXPECT_EQ(snapshot.lastBeep, c.beep);
                const WindowView &box = snapshot.windows.back();
                Log icons = TextsOf(box, "icon");
                EXPECT_EQ(icons, std::string(c.icon).empty() ? Log{} : Log{c.icon});
                // The list of icons has one entry or none, so its size is the index of the text: 1
                // after an icon, 0 without one.
                const WindowView &text = box.children[icons.size()];
                ASSERT_EQ(text.className, "static");
                if (!icons.empty()) {
                    EXPECT_LT(box.children.front().rect.right, text.rect.left);
                } else {
                    EXPECT_EQ(text.rect.left - box.client.left, 12); // the margin alone
                }
            })
            .Key(VK_RETURN);
        Show(script, "text", "caption", c.type);
        ++beeps;
    }
    EXPECT_EQ(BeepCount(), 5);
}

// EXPECT_DEATH runs its statement in a child process, so the first abort does not keep the second
// call from being tried.
TEST_F(MessageBoxTest, ATypeThePlatformDoesNotHaveIsAProgrammerError)
{
    // MB_RETRYCANCEL is 5, the highest button set, so adding 1 asks for set 6.
    EXPECT_DEATH(MessageBox(host_, "text", "caption", MB_RETRYCANCEL + 1),
                 "MessageBox: type 0x0006 asks for button set 6");
    // MB_OK is 0 and leaves the type at 0x0050, one step past MB_ICONASTERISK, 0x0040.
    EXPECT_DEATH(MessageBox(host_, "text", "caption", 0x0050 | MB_OK),
                 "MessageBox: type 0x0050 asks for icon 0x50");
}

TEST_F(MessageBoxTest, EveryWayOfClosingItAnswersOk)
{
    struct Case {
        const char *how;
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
        // The type names only an icon; with MB_OK being 0 the box gets the lone OK, so Escape too
        // answers IDOK.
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
            // A line holds 20 characters. "The quick brown fox" has 19, and " jumps" would make
            // 25, so the line breaks at the space. The two newlines leave an empty line between
            // the paragraphs. The last word has 21 letters and no space, so it is cut after 20 and
            // "d" goes on alone.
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
    // Set after the host was created, so the list holds only the switches that happen from here
    // on.
    SetTaskSwitchCallback([&](uint16_t task) { tasks.push_back(task); });
    ScriptedInput script;
    script.Key(VK_RETURN);
    Show(script, "text", "caption", MB_OK);
    EXPECT_EQ(tasks, (std::vector<uint16_t>{3})); // the key's release comes after the box
}

} // namespace
