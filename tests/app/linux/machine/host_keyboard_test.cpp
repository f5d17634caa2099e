// The host main window from the keyboard alone: the zoom box as a tab stop
// with its own key, the Window menu's list of the instances, and the
// system menu's Close.
#include "machine_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = win16::InputEvent::Kind;
using nlohmann::json;

class HostKeyboard : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        StartMachine();
    }

    void Press(uint16_t key, win16::Modifiers modifiers = {})
    {
        machine_->HandleInput(Key(key, modifiers));
    }
    void Type(const std::string &text)
    {
        for (char c : text) {
            win16::InputEvent event;
            event.kind = Kind::Character;
            event.character = c;
            machine_->HandleInput(event);
        }
    }
    int16_t Zoom() { return machine_->FirstFrame().Host().ActiveWindow().zoom; }
    // The zoom box's field, and whether what is typed next replaces its text.
    json Field() { return HostControl(1, 1001); }
    bool AllSelected()
    {
        json field = Field();
        return field["selectionStart"] == 0 &&
               field["selectionEnd"] == field["text"].get<std::string>().size();
    }

    // The texts of the open menu's items, with "[x] " before a checked one.
    std::vector<std::string> MenuTexts()
    {
        std::vector<std::string> texts;
        json menu = OpenMenu();
        for (const json &item : menu.is_null() ? json::array() : menu["menuItems"]) {
            texts.push_back((item["checked"] == true ? "[x] " : "") +
                            item["text"].get<std::string>());
        }
        return texts;
    }
    // The title of the host window that is active, or "" for another.
    std::string ActiveHost()
    {
        json snapshot = Snapshot();
        for (const json &window : snapshot["windows"]) {
            if (window["active"] == true) {
                return window["kind"] == "host" ? window["host"]["title"].get<std::string>() : "";
            }
        }
        return "";
    }
};

TEST_F(HostKeyboard, TabReachesTheZoomBoxWhereATypedZoomZoomsTheWindow)
{
    EXPECT_EQ(Field()["focused"], false);
    EXPECT_EQ(HostPart(1)["tips"][1]["tip"], "Zoom box (Alt+Z)");
    EXPECT_EQ(HostPart(1)["tips"][1]["mnemonic"], "Z");

    Press(VK_TAB);
    EXPECT_EQ(Field()["focused"], true);
    EXPECT_TRUE(AllSelected());
    EXPECT_EQ(Field()["text"], "100%");
    Type("125%");
    EXPECT_EQ(Field()["text"], "125%");
    EXPECT_EQ(Zoom(), 100); // not before Enter
    Press(VK_RETURN);
    EXPECT_EQ(Zoom(), 125);
    EXPECT_EQ(Field()["focused"], false); // the keyboard is the grid's again
    EXPECT_EQ(Field()["text"], "125%");
    // The grid's keys reach it again.
    Press(VK_DOWN);
    EXPECT_EQ(machine_->FirstFrame().Host().ActiveWindow().active, (sheet::Cell{1, 0}));

    // Without its sign, reached with its key, corrected with Backspace.
    Press('Z', Alt());
    Type("600");
    Press(VK_BACK);
    Press(VK_BACK);
    Type("5");
    Press(VK_RETURN);
    EXPECT_EQ(Zoom(), 65);

    // Tab and Escape go back to the grid, leaving the zoom as it was.
    Press(VK_TAB);
    Type("50");
    Press(VK_TAB);
    EXPECT_EQ(Field()["focused"], false);
    Press('Z', Alt());
    Type("50");
    Press(VK_ESCAPE);
    EXPECT_EQ(Field()["focused"], false);
    EXPECT_EQ(Field()["text"], "65%");
    EXPECT_EQ(Zoom(), 65);
    // Alt+Z is no menu's key: no menu opened.
    EXPECT_TRUE(OpenMenu().is_null());
}

TEST_F(HostKeyboard, TheZoomBoxsListChoosesTheHostsOwnZoomsFromTheKeyboard)
{
    Press('Z', Alt());
    Press(VK_F4);
    json box = HostControl(1, 103);
    ASSERT_EQ(box["dropped"], true);
    json list = nullptr;
    const json snapshot = Snapshot();
    for (const json &window : snapshot["windows"]) {
        if (window["handle"] == box["droppedList"]) {
            list = window;
        }
    }
    ASSERT_FALSE(list.is_null());
    EXPECT_EQ(list["entries"], json::parse(R"(["400%","200%","100%","75%","50%","25%","10%",
                                              "Selection"])"));
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(Zoom(), 100); // not before Enter
    Press(VK_RETURN);
    EXPECT_EQ(Zoom(), 50);
    EXPECT_EQ(HostControl(1, 103)["dropped"], false);
    EXPECT_EQ(Field()["text"], "50%");
    Press(VK_ESCAPE);
    EXPECT_EQ(Field()["focused"], false);
}

TEST_F(HostKeyboard, AZoomTheHostRefusesBeepsAndKeepsTheWindowsZoom)
{
    for (const char *bad : {"5", "401", "12.5", "abc", "%"}) {
        const int beeps = Snapshot()["beeps"];
        Press('Z', Alt());
        Type(bad);
        Press(VK_RETURN);
        EXPECT_EQ(Zoom(), 100) << bad;
        EXPECT_EQ(Snapshot()["beeps"], beeps + 1) << bad;
        // Still there to be typed again, over the window's zoom.
        EXPECT_EQ(Field()["focused"], true) << bad;
        EXPECT_TRUE(AllSelected()) << bad;
        EXPECT_EQ(Field()["text"], "100%") << bad;
        Press(VK_ESCAPE);
    }
}

TEST_F(HostKeyboard, TheWindowMenuListsTheInstancesAndSwitchesBetweenThem)
{
    using Texts = std::vector<std::string>;
    RunSteps({
        KeyStep('W', Alt()),
        Check([&] {
            EXPECT_EQ(MenuTexts(), (Texts{"&New Instance", "", "[x] &1 Sheet host - Book1"}));
        }),
        KeyStep('N'), // New Instance, by its mnemonic
        Check([&] {
            ASSERT_EQ(machine_->InstanceCount(), 2);
            EXPECT_TRUE(OpenMenu().is_null());
            machine_->SecondFrame()->Activate();
            EXPECT_EQ(ActiveHost(), "Sheet host (2) - Book1");
        }),
        // The menu is filled again as it opens: the second instance is
        // there, this one checked.
        KeyStep('W', Alt()),
        Check([&] {
            EXPECT_EQ(MenuTexts(), (Texts{"&New Instance", "", "&1 Sheet host - Book1",
                                          "[x] &2 Sheet host (2) - Book1"}));
        }),
        KeyStep('1'),
        Check([&] { EXPECT_EQ(ActiveHost(), "Sheet host - Book1"); }),
        KeyStep('W', Alt()),
        Check([&] {
            EXPECT_EQ(MenuTexts(), (Texts{"&New Instance", "", "[x] &1 Sheet host - Book1",
                                          "&2 Sheet host (2) - Book1"}));
        }),
        KeyStep(VK_DOWN), // the highlight passes over the separator
        KeyStep(VK_DOWN),
        KeyStep(VK_RETURN),
        Check([&] { EXPECT_EQ(ActiveHost(), "Sheet host (2) - Book1"); }),
    });
}

TEST_F(HostKeyboard, TheSystemMenuClosesTheSecondInstanceWithItsAddIn)
{
    machine_->OpenSecondInstance().Activate();
    bool named = true;
    machine_->SetClosingWatcher([&](sheethost::Machine::Frame &frame) {
        EXPECT_EQ(frame.Number(), 2);
        EXPECT_FALSE(frame.AddInOpen());
        named = frame.Host().HasName("KORVIVistelXLL");
    });
    RunSteps({
        KeyStep(VK_SPACE, Alt()),
        Check([&] {
            json window = HostWindowPart(2);
            EXPECT_EQ(window["systemMenuBox"]["open"], true);
            json menu = OpenMenu();
            ASSERT_FALSE(menu.is_null());
            EXPECT_EQ(menu["systemMenu"], true);
            EXPECT_EQ(menu["menuWindow"], window["handle"]);
            ASSERT_EQ(menu["menuItems"].size(), 1u);
            json close = menu["menuItems"][0];
            EXPECT_EQ(close["text"], "&Close");
            EXPECT_EQ(close["shortcut"], "Alt+F4");
            EXPECT_EQ(close["enabled"], true);
            EXPECT_EQ(close["highlighted"], true);
            // The menu drops from the box at the caption's left.
            EXPECT_EQ(menu["rect"][0], window["systemMenuBox"]["rect"][0]);
            EXPECT_EQ(menu["rect"][1], window["systemMenuBox"]["rect"][3]);
        }),
        KeyStep(VK_RETURN),
    });
    EXPECT_EQ(machine_->InstanceCount(), 1);
    EXPECT_FALSE(named); // XLAUTOCLOSE took its command's name away
    EXPECT_TRUE(machine_->FirstFrame().AddInOpen());
    EXPECT_EQ(ActiveHost(), "Sheet host - Book1");
    // The first fills the screen again, and a new second can be opened.
    json windows = Snapshot()["windows"];
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["rect"], json::parse("[0,0,1024,768]"));
    EXPECT_EQ(machine_->OpenSecondInstance().Number(), 2);

    // Alt+F4 does the same.
    machine_->SecondFrame()->Activate();
    Press(VK_F4, Alt());
    EXPECT_EQ(machine_->InstanceCount(), 1);
}

TEST_F(HostKeyboard, TheFirstInstanceStaysUntilSheethostStopsAndSaysWhy)
{
    RunSteps({
        KeyStep(VK_SPACE, Alt()),
        Check([&] {
            json close = OpenMenu()["menuItems"][0];
            EXPECT_EQ(close["text"], "&Close");
            EXPECT_EQ(close["enabled"], false);
            EXPECT_EQ(close["grayed"], true);
            // Highlighted, the greyed Close says why in the status bar.
            EXPECT_EQ(close["highlighted"], true);
            EXPECT_EQ(HostPart(1)["status"], "The first instance closes when sheethost stops.");
        }),
        // Enter on it leaves the menu and closes nothing.
        KeyStep(VK_RETURN),
        Check([&] {
            EXPECT_TRUE(OpenMenu().is_null());
            EXPECT_EQ(HostPart(1)["status"], "Ready");
            EXPECT_EQ(machine_->InstanceCount(), 1);
        }),
    });
    // A second instance's Close is no first one's: nothing to say.
    machine_->OpenSecondInstance().Activate();
    RunSteps({
        KeyStep(VK_SPACE, Alt()),
        Check([&] { EXPECT_EQ(HostPart(2)["status"], "Ready"); }),
        KeyStep(VK_ESCAPE),
        KeyStep(VK_ESCAPE),
    });
    machine_->FirstFrame().Activate();
    const int beeps = Snapshot()["beeps"];
    Press(VK_F4, Alt());
    EXPECT_EQ(machine_->InstanceCount(), 2);
    EXPECT_EQ(Snapshot()["beeps"], beeps + 1);
    EXPECT_TRUE(machine_->FirstFrame().AddInOpen());
}

TEST_F(HostKeyboard, TheSystemMenuBoxOpensTheSystemMenuWithAClick)
{
    auto box = [&] { return Centre(HostWindowPart(1)["systemMenuBox"]["rect"]); };
    RunSteps({
        ClickStep(box),
        Check([&] {
            EXPECT_EQ(HostWindowPart(1)["systemMenuBox"]["open"], true);
            EXPECT_EQ(OpenMenu()["systemMenu"], true);
        }),
        // A second press on the box leaves menu mode.
        ClickStep(box),
        Check([&] {
            EXPECT_EQ(HostWindowPart(1)["systemMenuBox"]["open"], false);
            EXPECT_TRUE(OpenMenu().is_null());
        }),
    });
}

} // namespace
