// A machine with the real add-in module loaded, over a fresh Windows
// directory, for the app tests.
#pragma once

#include "host_frame.h"
#include "machine.h"
#include "support/temp_windows_directory.h"

#include <win16/desktop.h>

#include <memory>
#include <string>

class MachineTest : public TempWindowsDirectory {
protected:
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

    std::unique_ptr<sheethost::Machine> machine_;
};
