// The script language on Win32: sheethost.exe's host instances, and the
// runner's driver over the program's real windows. What it reads of them
// is window_reading's, its input the platform's own (real_input), and the
// platform's modal loops tell it when they wait (idle_hook), whereupon the
// runner goes on to the next input. Before a press, the driver makes the
// dialog the active window at the top, and sees the platform say so: the
// dialog is the foreground window, the window under the point is the
// dialog's, and the pointer is where it was sent. A step whose input the
// platform does not take within the watchdog's timeout fails the script,
// naming the step.
#pragma once

#include "addin_library.h"
#include "help_program.h"
#include "host_window.h"
#include "script_runner.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace sheethost_win32 {

struct Options {
    std::string modulePath;
    std::string windowsDirectory; // empty: the platform's own
    std::optional<std::string> csvFile;
};

class Win32Driver : public script::Driver {
public:
    Win32Driver();
    ~Win32Driver() override; // closes the add-in in each instance, frees the module

    // Loads the module and opens the first instance, the add-in closed.
    // Answers an empty text, or what went wrong.
    std::string Start(const Options &options);
    // The folder the settings are kept in: the one given, or the platform's
    // own Windows directory.
    std::string SettingsFolder() const;
    // Runs the script; the exit code of docs/script.md.
    int RunScript(const std::string &text, std::ostream &out, std::ostream &err);
    // Serves a person at the real windows until the first instance's window closes.
    int RunInteractive();

    script::Instance &FirstInstance() override;
    script::Instance &SecondInstance() override;
    bool SecondInstanceOpen() override;
    void SetScreenSize(int width, int height) override;
    std::optional<std::string> SettingsText() override;
    std::optional<script::ShownWindow> TopWindow() override;
    std::optional<script::ScreenRect> TopWindowRect() override;
    std::pair<int, int> ScreenSize() override;
    std::optional<std::string> WaitingDialog() override;
    bool WaitingDialogHas(int16_t id) override;
    std::optional<script::ListShown> ListOf(int16_t id) override;
    void Key(const script::KeyPress &press) override;
    void Type(const std::string &text) override;
    void Click(int16_t id, bool twice) override;
    void ClickEntry(int16_t id, int index, bool twice) override;
    void DragSlider(int16_t id, int value) override;
    void MovePointer(int x, int y) override;
    void ClickAt(int x, int y) override;
    void PressAt(int x, int y) override;
    void ReleaseAt(int x, int y) override;
    void Wheel(int x, int y, int delta) override;
    void Settle() override;
    void Picture(const std::string &path) override;

private:
    class Frame;
    Frame &AddInstance();
    void LayOutWindows();
    void DialogWaits(HWND dialog);
    void ScrollBarWaits();
    HWND Waiting() const;
    HWND Top() const;
    // The instance's top window: the topmost window its host window owns,
    // or the host window itself.
    HWND TopOf(Frame &frame) const;
    // Activates the window and waits for the platform to say so; a window
    // the platform will not activate fails the line.
    void Activate(HWND window);
    void ActivateInstance(Frame &frame);
    // Raises the active window, and gives the keyboard back to the
    // program when another one (the help program) has taken it.
    void SettleWindows();
    // Readies a press at the point of the waiting dialog's control.
    void Reach(int16_t id, POINT point);
    // Whether a press at the point reaches the program's queue: a
    // disabled window takes no press (the host window under its dialog),
    // and another program's window takes it for that program.
    bool TakesPress(POINT point) const;
    // Input given to the loop that waits; queued tells whether it put
    // anything in the program's queue.
    void GiveInput(bool queued = true);

    AddinLibrary module_;
    Options options_;
    std::unique_ptr<Frame> first_;
    std::unique_ptr<Frame> second_;
    // A second instance whose window has closed, kept until its window
    // procedure can no longer be on the stack.
    std::unique_ptr<Frame> closed_;
    Frame *current_ = nullptr; // the instance the script's lines act on
    script::Runner *runner_ = nullptr;
    HWND waiting_ = nullptr;    // the dialog whose modal loop waits
    HWND lastActive_ = nullptr; // the program's window that had the keyboard last
};

} // namespace sheethost_win32
