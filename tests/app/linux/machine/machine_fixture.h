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

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>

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

    std::unique_ptr<sheethost::Machine> machine_;
};
