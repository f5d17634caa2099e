// The host's menus and its instances: the macro menu, menus from the mouse
// and the keyboard, a second instance and the in-use message, and stopping.
#include "machine/event_queue.h"
#include "machine_fixture.h"
#include "support/page_snapshot_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Kind = win16::InputEvent::Kind;
using nlohmann::json;

class MachineInstances : public MachineTest {};

TEST_F(MachineInstances, MacroMenuListsTheCommandAndRunsIt)
{
    StartMachine();
    bool dialogOpened = false;
    RunSteps({
        ClickStep([&] { return BarItem(1, "&Macro"); }),
        Check([&] {
            json menu = OpenMenu();
            ASSERT_FALSE(menu.is_null());
            ASSERT_EQ(menu["menuItems"].size(), 1u);
            EXPECT_EQ(menu["menuItems"][0]["text"], "KORVIVistelXLL");
            EXPECT_EQ(HostWindowPart(1)["menuBar"][0]["open"], true);
        }),
        ClickStep([&] { return ItemOf(OpenMenu(), "KORVIVistelXLL"); }),
        [&](sheethost::EventQueue &queue) {
            // The command's dialog, with the menu gone.
            dialogOpened = win16::ActiveModalWindow() != 0;
            EXPECT_TRUE(OpenMenu().is_null());
            PushKey(queue, VK_ESCAPE);
        },
    });
    EXPECT_TRUE(dialogOpened);
    EXPECT_TRUE(OpenMenu().is_null());
}

TEST_F(MachineInstances, MenusCloseOnEscapeAndOnAClickElsewhere)
{
    StartMachine();
    for (int closing = 0; closing < 2; ++closing) {
        SCOPED_TRACE(closing == 0 ? "escape" : "click elsewhere");
        std::vector<Step> steps = {
            ClickStep([&] { return BarItem(1, "&Add-ins"); }),
            Check([&] {
                json menu = OpenMenu();
                ASSERT_FALSE(menu.is_null());
                EXPECT_EQ(menu["menuItems"][0]["text"], "KORVI Vistel for Excel 5");
            }),
        };
        if (closing == 0) {
            // Escape closes the menu back to the bar, and again leaves it.
            steps.push_back(KeyStep(VK_ESCAPE));
            steps.push_back(Check([&] { EXPECT_TRUE(OpenMenu().is_null()); }));
            steps.push_back(KeyStep(VK_ESCAPE));
        } else {
            steps.push_back(ClickStep([] { return std::pair{900, 400}; }));
        }
        RunSteps(steps);
        EXPECT_TRUE(OpenMenu().is_null());
        json window = HostWindowPart(1);
        for (const json &item : window["menuBar"]) {
            EXPECT_EQ(item["highlighted"], false) << item["text"];
        }
    }
}

TEST_F(MachineInstances, MenusWorkFromTheKeyboard)
{
    StartMachine();
    // The open menu's bar item and its highlighted item's text, or "" for
    // none.
    auto shown = [&]() -> std::pair<std::string, std::string> {
        json menu = OpenMenu();
        if (menu.is_null()) {
            return {"", ""};
        }
        json window = HostWindowPart(1);
        std::string open = window["systemMenuBox"]["open"] == true ? "System" : "";
        for (const json &entry : window["menuBar"]) {
            if (entry["open"] == true) {
                open = entry["text"];
            }
        }
        std::string highlighted;
        for (const json &item : menu["menuItems"]) {
            if (item["highlighted"] == true) {
                highlighted = item["text"];
            }
        }
        return {open, highlighted};
    };
    using Shown = std::pair<std::string, std::string>;
    auto expect = [&](Shown wanted) { return Check([&, wanted] { EXPECT_EQ(shown(), wanted); }); };
    bool dialogOpened = false;
    RunSteps({
        KeyStep('W', Alt()),
        expect({"&Window", "&New Instance"}),
        // Round the bar, the system menu between its last menu and its
        // first, as the platform has it.
        KeyStep(VK_RIGHT),
        expect({"System", "&Close"}),
        KeyStep(VK_RIGHT),
        expect({"&Macro", "KORVIVistelXLL"}),
        KeyStep(VK_DOWN), // its only item again
        expect({"&Macro", "KORVIVistelXLL"}),
        KeyStep(VK_LEFT),
        expect({"System", "&Close"}),
        KeyStep(VK_LEFT),
        expect({"&Window", "&New Instance"}),
        KeyStep(VK_ESCAPE),
        KeyStep(VK_ESCAPE),
        expect({"", ""}),
        // Opened with the mouse, nothing is highlighted until the pointer is
        // over an item.
        ClickStep([&] { return BarItem(1, "&Macro"); }),
        expect({"&Macro", ""}),
        [&](sheethost::EventQueue &queue) {
            const auto item = ItemOf(OpenMenu(), "KORVIVistelXLL");
            queue.Push(At(Kind::PointerMove, item.first, item.second));
        },
        expect({"&Macro", "KORVIVistelXLL"}),
        // Enter runs the highlighted command: its dialog opens and is
        // cancelled.
        KeyStep(VK_RETURN),
        [&](sheethost::EventQueue &queue) {
            dialogOpened = win16::ActiveModalWindow() != 0;
            PushKey(queue, VK_ESCAPE);
        },
    });
    EXPECT_TRUE(dialogOpened);
    EXPECT_EQ(shown(), (Shown{"", ""}));
}

TEST_F(MachineInstances, WindowMenuOpensASecondInstanceThatGetsTheInUseMessage)
{
    StartMachine();
    RunSteps({
        ClickStep([&] { return BarItem(1, "&Window"); }),
        Check([&] {
            json item = OpenMenu()["menuItems"][0];
            EXPECT_EQ(item["text"], "&New Instance");
            EXPECT_EQ(item["enabled"], true);
        }),
        ClickStep([&] { return ItemOf(OpenMenu(), "&New Instance"); }),
    });
    ASSERT_EQ(machine_->InstanceCount(), 2);
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    sheethost::Machine::Frame &second = *machine_->SecondFrame();
    EXPECT_EQ(second.Host().AddIns()[0].name, "KORVI Vistel for Excel 5");
    ASSERT_EQ(second.Host().Registrations().size(), 1u);

    // The two share the screen, so that both show.
    EXPECT_EQ(Snapshot()["windows"][0]["rect"], json::parse("[0,0,512,768]"));
    EXPECT_EQ(Snapshot()["windows"][1]["rect"], json::parse("[512,0,1024,768]"));
    std::vector<std::string> boxes;
    json boxControls = json::array(); // [class, text, id, default] each
    second.Host().ClearLog();
    // While the message box shows, the page would see it and answer it: OK
    // on it, then Cancel on the first's dialog, which the box's end leaves
    // behind the second's window.
    machine_->SetPublisher([&] {
        json snapshot = Snapshot();
        const json *dialog = nullptr;
        for (const json &window : snapshot["windows"]) {
            if (window["text"] == "KORVI Vistel 5.0") {
                dialog = &window;
            }
            if (window["kind"] == "messagebox" && boxes.empty()) {
                boxes.push_back(window["text"]);
                for (const json &control : window["children"]) {
                    boxControls.push_back({control["className"], control["text"], control["id"],
                                           control["isDefault"]});
                }
                PushKey(queue, VK_RETURN);
                for (const json &control : (*dialog)["children"]) {
                    if (control["id"] == IDCANCEL) {
                        PushClick(queue, Centre(control["rect"]));
                    }
                }
            }
        }
    });
    auto secondButton = ToolbarButton(2);
    PushClick(queue, ToolbarButton(1));
    PushClick(queue, secondButton); // inside the first's dialog loop
    Drain(queue);
    machine_->SetPublisher(nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"KORVI Vistel 5.001"}));
    // The stop icon, the text and OK alone, as the page gets them.
    EXPECT_EQ(boxControls, json::parse(R"([["icon", "hand", -1, false],
        ["static", "KORVI Vistel cannot be used by two or more instances of Word at the same time.",
         -1, false],
        ["button", "OK", 1, true]])"));
    EXPECT_EQ(win16::ActiveModalWindow(), 0);
    // The second host's command asked only for its window.
    bool askedOnlyForItsWindow = !second.Host().Log().empty();
    for (const sheet::CallRecord &call : second.Host().Log()) {
        askedOnlyForItsWindow &= call.function == sheet::kFnGetHwnd;
    }
    second.Host().ClearLog();
    EXPECT_TRUE(askedOnlyForItsWindow);

    machine_->SetEventQueue(nullptr);

    // At most two instances: New Instance is greyed as the menu opens.
    RunSteps({
        ClickStep([&] { return BarItem(1, "&Window"); }),
        Check([&] {
            EXPECT_EQ(OpenMenu()["menuItems"][0]["text"], "&New Instance");
            EXPECT_EQ(OpenMenu()["menuItems"][0]["grayed"], true);
        }),
        KeyStep(VK_ESCAPE),
        KeyStep(VK_ESCAPE),
    });
    EXPECT_EQ(machine_->InstanceCount(), 2);
}

TEST_F(MachineInstances, StoppingClosesTheAddInInEveryInstance)
{
    StartMachine();
    sheethost::Machine::Frame &second = machine_->OpenSecondInstance();
    EXPECT_TRUE(second.Host().HasName("KORVIVistelXLL"));
    EXPECT_EQ(&machine_->OpenSecondInstance(), &second); // no third
    sheet::Host *hosts[] = {&machine_->FirstFrame().Host(), &second.Host()};
    for (sheet::Host *host : hosts) {
        host->ClearLog();
    }
    // Closing happens in the destructor; the hosts go with the machine, so
    // look at what the add-in did through a frame's close first.
    EXPECT_EQ(second.CloseAddIn(), 1);
    EXPECT_FALSE(second.Host().HasName("KORVIVistelXLL"));
    EXPECT_TRUE(machine_->FirstFrame().Host().HasName("KORVIVistelXLL"));
    EXPECT_FALSE(second.AddInOpen());
    EXPECT_TRUE(machine_->FirstFrame().AddInOpen());
}

} // namespace
