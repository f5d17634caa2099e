// A machine with the real add-in module loaded, over a fresh Windows
// directory, for the machine's tests; input pushed through a queue as the
// server pushes it, and the snapshot as the page puts it together.
#pragma once

#include "machine/event_queue.h"
#include "machine/host_frame.h"
#include "machine/machine.h"
#include "support/page_snapshot_json.h"
#include "support/temp_windows_directory.h"

#include <win16/desktop.h>
#include <win16/scripted_input.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MachineTest : public TempWindowsDirectory {
protected:
    using json = nlohmann::json;
    using Kind = win16::InputEvent::Kind;

    sheethost::MachineOptions Options() const
    {
        sheethost::MachineOptions options;
        options.modulePath = TAVIXL_MODULE_PATH;
        options.windowsDirectory = directory_;
        return options;
    }

    void StartMachine()
    {
        machine_ = std::make_unique<sheethost::Machine>();
        ASSERT_EQ(machine_->Start(Options()), "");
    }

    // The machine started on a CSV file of these bytes: its error, or "".
    std::string StartOnCsv(const std::string &bytes)
    {
        Write("book.csv", bytes);
        sheethost::MachineOptions options = Options();
        options.csvFile = File("book.csv");
        machine_ = std::make_unique<sheethost::Machine>();
        return machine_->Start(options);
    }

    void TearDown() override
    {
        machine_.reset();
        TempWindowsDirectory::TearDown();
    }

    // Input as the page sends it, at screen pixels.
    static win16::InputEvent At(win16::InputEvent::Kind kind, int x, int y)
    {
        win16::InputEvent event;
        event.kind = kind;
        event.x = static_cast<int16_t>(x);
        event.y = static_cast<int16_t>(y);
        return event;
    }
    static win16::InputEvent Key(uint16_t key, win16::Modifiers modifiers = {})
    {
        win16::InputEvent event;
        event.kind = win16::InputEvent::Kind::KeyDown;
        event.key = key;
        event.modifiers = modifiers;
        return event;
    }

    // The snapshot with each host window's grid in its place, as the page
    // puts them together.
    json Snapshot() { return tavixl_test::AssembledSnapshot(machine_->TakePageSnapshot()); }

    // The host part of the instance's main window.
    json HostPart(int number)
    {
        std::string title = number == 1 ? "Sheet host - Book1" : "Sheet host (2) - Book1";
        json snapshot = Snapshot();
        for (const json &window : snapshot["windows"]) {
            if (window["kind"] == "host" && window["host"]["title"] == title) {
                return window["host"];
            }
        }
        ADD_FAILURE() << "no main window titled " << title;
        return json::object();
    }

    static std::pair<int, int> Centre(const json &rect)
    {
        return {(rect[0].get<int>() + rect[2].get<int>()) / 2,
                (rect[1].get<int>() + rect[3].get<int>()) / 2};
    }

    void PushClick(sheethost::EventQueue &queue, std::pair<int, int> at)
    {
        queue.Push(At(Kind::PointerMove, at.first, at.second));
        queue.Push(At(Kind::ButtonDown, at.first, at.second));
        queue.Push(At(Kind::ButtonUp, at.first, at.second));
    }

    void PushKey(sheethost::EventQueue &queue, uint16_t key)
    {
        win16::InputEvent down = Key(key);
        queue.Push(down);
        down.kind = Kind::KeyUp;
        queue.Push(down);
    }

    // Hands the queue's events to the machine until it is empty, as the
    // server's top-level loop does.
    void Drain(sheethost::EventQueue &queue)
    {
        while (queue.HasWaiting()) {
            machine_->HandleInput(queue.Pop());
            machine_->Publish();
        }
    }

    // A step of input and checks: what it pushes goes in once the machine
    // waits with nothing left to do, as the page's next input comes after
    // it has seen the last; the menus' and the dialogs' loops take it as
    // the top level does.
    using Step = std::function<void(sheethost::EventQueue &queue)>;

    // Runs the steps in turn, each once the one before has been handled
    // and the machine publishes: at the top level or in the loop that then
    // waits. A loop still waiting once the steps have run out fails the
    // test and is ended.
    void RunSteps(const std::vector<Step> &steps)
    {
        sheethost::EventQueue queue;
        machine_->SetEventQueue(&queue);
        size_t next = 0;
        bool topLevel = true;
        auto step = [&] {
            while (next < steps.size() && !queue.HasWaiting()) {
                steps[next++](queue);
            }
            if (next == steps.size() && !queue.HasWaiting() && !topLevel) {
                ADD_FAILURE() << "the steps ran out while a loop waits for input";
                queue.Quit();
            }
        };
        machine_->SetPublisher([&] {
            topLevel = false;
            step();
        });
        step();
        while (queue.HasWaiting()) {
            topLevel = false;
            machine_->HandleInput(queue.Pop());
            topLevel = true;
            step();
        }
        machine_->SetPublisher(nullptr);
        machine_->SetEventQueue(nullptr);
        EXPECT_EQ(next, steps.size()) << "steps left that no input reached";
    }

    // Steps that push a key going down and up, with the modifiers and the
    // character it types between, as the keyboard gives it; and a click at
    // a point.
    static Step KeyStep(uint16_t key, win16::Modifiers modifiers = {})
    {
        return [key, modifiers](sheethost::EventQueue &queue) {
            win16::ScriptedInput steps;
            steps.Key(key, modifiers);
            bool done = false;
            steps.Run([&done] { done = true; });
            for (win16::InputEvent event = steps.Next(); !done; event = steps.Next()) {
                queue.Push(event);
            }
        };
    }
    static Step ClickStep(std::function<std::pair<int, int>()> where)
    {
        return [where](sheethost::EventQueue &queue) {
            const auto at = where();
            queue.Push(At(Kind::PointerMove, at.first, at.second));
            queue.Push(At(Kind::ButtonDown, at.first, at.second));
            queue.Push(At(Kind::ButtonUp, at.first, at.second));
        };
    }
    static Step Check(std::function<void()> check)
    {
        return [check](sheethost::EventQueue &) { check(); };
    }
    static win16::Modifiers Alt()
    {
        win16::Modifiers modifiers;
        modifiers.alt = true;
        return modifiers;
    }

    // The main window of the instance, with its menu bar and system menu
    // box; and the menu the window manager has open last, or null.
    json HostWindowPart(int number)
    {
        std::string title = number == 1 ? "Sheet host - Book1" : "Sheet host (2) - Book1";
        json snapshot = Snapshot();
        for (const json &window : snapshot["windows"]) {
            if (window["kind"] == "host" && window["host"]["title"] == title) {
                return window;
            }
        }
        ADD_FAILURE() << "no main window titled " << title;
        return json::object();
    }
    // A control of the instance's main window by its id: the toolbar's
    // button (100) and zoom box (103), and the box's field (1001).
    json HostControl(int number, int id)
    {
        json found = nullptr;
        auto visit = [&](auto &self, const json &window) -> void {
            for (const json &child : window["children"]) {
                if (child["id"] == id) {
                    found = child;
                }
                self(self, child);
            }
        };
        visit(visit, HostWindowPart(number));
        EXPECT_FALSE(found.is_null()) << "no control " << id << " in main window " << number;
        return found;
    }
    // The toolbar's button, where a click runs the add-in's command.
    std::pair<int, int> ToolbarButton(int number = 1)
    {
        return Centre(HostControl(number, 100)["rect"]);
    }
    json OpenMenu()
    {
        json open = nullptr;
        json snapshot = Snapshot();
        for (const json &window : snapshot["windows"]) {
            if (window["kind"] == "menu") {
                open = window;
            }
        }
        return open;
    }
    // An open menu's item by its text, at its centre.
    static std::pair<int, int> ItemOf(const json &menu, const std::string &text)
    {
        for (const json &item : menu["menuItems"]) {
            if (item["text"] == text) {
                return Centre(item["rect"]);
            }
        }
        ADD_FAILURE() << "no item " << text;
        return {0, 0};
    }
    // The bar item of the instance's window by its text.
    std::pair<int, int> BarItem(int number, const std::string &text)
    {
        json window = HostWindowPart(number);
        for (const json &item : window["menuBar"]) {
            if (item["text"] == text) {
                return Centre(item["rect"]);
            }
        }
        ADD_FAILURE() << "no menu bar item " << text;
        return {0, 0};
    }

    std::unique_ptr<sheethost::Machine> machine_;
};
