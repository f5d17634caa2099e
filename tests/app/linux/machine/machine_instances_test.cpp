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
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    PushClick(queue, Centre(HostPart(1)["menuBar"][0]["rect"]));
    Drain(queue);
    json menu = HostPart(1)["menu"];
    ASSERT_EQ(menu["items"].size(), 1u);
    EXPECT_EQ(menu["items"][0]["text"], "KORVIVistelXLL");
    EXPECT_EQ(HostPart(1)["menuBar"][0]["open"], true);

    bool dialogOpened = false;
    machine_->SetPublisher([&] {
        if (!dialogOpened && win16::ActiveModalWindow() != 0) {
            dialogOpened = true;
            PushKey(queue, VK_ESCAPE);
        }
    });
    PushClick(queue, Centre(menu["items"][0]["rect"]));
    Drain(queue);
    EXPECT_TRUE(dialogOpened);
    EXPECT_TRUE(HostPart(1)["menu"].is_null());
    machine_->SetEventQueue(nullptr);
}

TEST_F(MachineInstances, MenusCloseOnEscapeAndOnAClickElsewhere)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    json bar = HostPart(1)["menuBar"];
    for (int closing = 0; closing < 2; ++closing) {
        SCOPED_TRACE(closing == 0 ? "escape" : "click elsewhere");
        PushClick(queue, Centre(bar[1]["rect"]));
        Drain(queue);
        json menu = HostPart(1)["menu"];
        ASSERT_FALSE(menu.is_null());
        EXPECT_EQ(menu["items"][0]["text"], "KORVI Vistel for Excel 5");
        if (closing == 0) {
            PushKey(queue, VK_ESCAPE);
            Drain(queue);
        } else {
            PushClick(queue, {900, 400});
            Drain(queue);
        }
        EXPECT_TRUE(HostPart(1)["menu"].is_null());
    }
    machine_->SetEventQueue(nullptr);
}

TEST_F(MachineInstances, MenusWorkFromTheKeyboard)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    // The open menu's text and its highlighted item's, or "" for none.
    auto shown = [&]() -> std::pair<std::string, std::string> {
        json host = HostPart(1);
        if (host["menu"].is_null()) {
            return {"", ""};
        }
        std::string open;
        for (const json &entry : host["menuBar"]) {
            if (entry["open"] == true) {
                open = entry["text"];
            }
        }
        std::string highlighted;
        for (const json &item : host["menu"]["items"]) {
            if (item["highlighted"] == true) {
                highlighted = item["text"];
            }
        }
        return {open, highlighted};
    };
    using Shown = std::pair<std::string, std::string>;
    win16::Modifiers alt;
    alt.alt = true;
    machine_->HandleInput(Key('W', alt));
    EXPECT_EQ(shown(), (Shown{"&Window", "&New Instance"}));
    machine_->HandleInput(Key(VK_RIGHT)); // round to the first menu
    EXPECT_EQ(shown(), (Shown{"&Macro", "KORVIVistelXLL"}));
    machine_->HandleInput(Key(VK_DOWN)); // its only item again
    EXPECT_EQ(shown(), (Shown{"&Macro", "KORVIVistelXLL"}));
    machine_->HandleInput(Key(VK_LEFT));
    EXPECT_EQ(shown(), (Shown{"&Window", "&New Instance"}));
    machine_->HandleInput(Key(VK_ESCAPE));
    EXPECT_EQ(shown(), (Shown{"", ""}));

    // Opened with the mouse, nothing is highlighted until the pointer is
    // over an item.
    const json bar = HostPart(1)["menuBar"];
    PushClick(queue, Centre(bar[0]["rect"]));
    Drain(queue);
    EXPECT_EQ(shown(), (Shown{"&Macro", ""}));
    const auto item = Centre(HostPart(1)["menu"]["items"][0]["rect"]);
    machine_->HandleInput(At(Kind::PointerMove, item.first, item.second));
    EXPECT_EQ(shown(), (Shown{"&Macro", "KORVIVistelXLL"}));

    // Enter runs the highlighted command: its dialog opens and is cancelled.
    bool dialogOpened = false;
    machine_->SetPublisher([&] {
        if (!dialogOpened && win16::ActiveModalWindow() != 0) {
            dialogOpened = true;
            PushKey(queue, VK_ESCAPE);
        }
    });
    PushKey(queue, VK_RETURN);
    Drain(queue);
    EXPECT_TRUE(dialogOpened);
    EXPECT_EQ(shown(), (Shown{"", ""}));
    machine_->SetEventQueue(nullptr);
}

TEST_F(MachineInstances, WindowMenuOpensASecondInstanceThatGetsTheInUseMessage)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    PushClick(queue, Centre(HostPart(1)["menuBar"][2]["rect"]));
    Drain(queue);
    json item = HostPart(1)["menu"]["items"][0];
    EXPECT_EQ(item["text"], "&New Instance");
    EXPECT_EQ(item["enabled"], true);
    PushClick(queue, Centre(item["rect"]));
    Drain(queue);
    ASSERT_EQ(machine_->InstanceCount(), 2);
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
    auto secondButton = Centre(HostPart(2)["toolbar"][0]["rect"]);
    PushClick(queue, Centre(HostPart(1)["toolbar"][0]["rect"]));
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

    // At most two instances.
    PushClick(queue, Centre(HostPart(1)["menuBar"][2]["rect"]));
    Drain(queue);
    EXPECT_EQ(HostPart(1)["menu"]["items"][0]["enabled"], false);
    machine_->SetEventQueue(nullptr);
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
