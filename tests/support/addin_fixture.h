// The add-in inside the machine: a fresh window manager, a host with its
// main window, an empty Windows directory, and the add-in loaded as the
// platform loads a module (its initialisation entry called with a new
// instance handle). Dialogs are driven by scripted input.
#pragma once

#include "dialogs/customize_dialog.h"
#include "host/addin_entries.h"
#include "host/scratch_values.h"
#include "settings/settings_file.h"
#include "settings/zoom_settings.h"
#include "sheet/host.h"
#include "support/temp_windows_directory.h"

#include <win16.h>
#include <win16/desktop.h>
#include <win16/scripted_input.h>

#include <string>
#include <vector>

class AddIn : public TempWindowsDirectory {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings line into the settings file, as a user's earlier
    // sessions left it; and reads it back ("" when there is none).
    void StoreSettings(const std::string &line);
    std::string StoredSettings();

    // Runs the add-in's command with the scripted input.
    void RunCommand();

    // What the dialog a modal loop waits in shows.
    HWND Dialog() const;
    std::string Text(int16_t id) const;
    std::vector<std::string> Entries(int16_t id) const;
    int Selected(int16_t id) const;
    bool Enabled(int16_t id) const;
    bool Focused(int16_t id) const;
    RECT Rect(HWND window) const;
    std::string WindowText(HWND window) const;
    // The control's view in the snapshot of the dialog a loop waits in.
    win16::WindowView View(int16_t id) const;
    // Whether the window or one of its children shows exactly this text.
    bool ShowsText(HWND window, const std::string &text) const;
    // Moves the mouse pointer, as a person does before running the command.
    void MovePointer(int16_t x, int16_t y);

    // The host's status bar, "(normal)" when it shows no message.
    std::string StatusBar() const;
    // Calls made since the last look, as "function(operands)".
    std::vector<std::string> HostCalls();
    // Checks what every flow must leave behind.
    void ExpectNothingLeft();

    sheet::Host host;
    sheet::Host::Scope hostScope{host};
    HWND hostWindow = 0;
    HINSTANCE instance = 0;
    win16::ScriptedInput script;
};
