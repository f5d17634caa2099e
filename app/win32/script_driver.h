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
//
// Each host instance runs on a thread of its own, one at a time
// (task_turn.h): the first on the program's main thread, where the script's
// top-level lines run too, the second on one made for it. The lines run in
// the wait of the modal loop that began last and waits still, on whichever
// thread that is, or at the top level when none waits; and only once every
// instance's thread has taken all the input given and waits with nothing
// queued. Whichever thread finds that so wakes the one the lines go on in.
// The waiting dialog of a line is that loop's. A command run in another
// instance runs on that instance's thread; once its dialog waits, the
// lines go on there.
#pragma once

#include "addin_library.h"
#include "help_program.h"
#include "host_window.h"
#include "script_runner.h"

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Why the settings will not be saved there, as Start found it; none
    // when they will.
    const std::optional<std::string> &SettingsProblem() const { return settingsProblem_; }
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
    std::optional<script::ShownMenus> Menus() override;
    std::optional<std::string> WaitingDialog() override;
    std::optional<script::HelpAsked> LastHelp() override;
    ControlPresence WaitingDialogControl(int16_t id) override;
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
    void Wheel(int x, int y, int delta, bool control) override;
    // The platform's timers run in its own loop, in its own time, while
    // the button holds a scroll bar.
    bool LetTimersRun() override { return HoldsMouse(); }
    void Settle() override;
    bool LineHandedOn() override;
    void Picture(const std::string &path) override;

private:
    class Frame;
    // A command to run on another instance's thread, and how it began:
    // its answer when it ran to its end, or its dialog waiting.
    struct Request {
        Frame *frame = nullptr;
        std::string name;
        std::string answer;
        bool waits = false;
        HANDLE begun = nullptr;
    };
    // A modal loop that waits, with its thread.
    struct Wait {
        HWND loop = nullptr;
        DWORD thread = 0;
    };
    static DWORD WINAPI InstanceThread(LPVOID driver);
    void MakeSecondInstance();
    // The second instance's thread: its window's messages until it closes.
    void ServeSecondInstance();
    std::string RunElsewhere(Frame &frame, const std::string &name);
    LRESULT ProgramMessage(UINT message, LPARAM lParam);
    void StopSecondInstance();
    // Whether the lines go on in this thread's loop (null: the top level),
    // waking the thread they go on in when it is another.
    bool LinesGoOnHere(HWND loop);
    // The top of the loops that wait, those that no longer do left out.
    const Wait *TopWait();
    void NoteWait(HWND loop);
    // Wakes the thread, so that it asks again where the lines go on.
    void Wake(Frame &frame);
    Frame &AddInstance();
    void LayOutWindows();
    void DialogWaits(HWND dialog);
    void ScrollBarWaits();
    HWND Waiting();
    // Whether a window of the program holds the mouse, on any instance's thread.
    bool HoldsMouse() const;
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
    std::optional<std::string> settingsProblem_;
    std::unique_ptr<Frame> first_;
    std::unique_ptr<Frame> second_;
    // A second instance whose window has closed, kept until its window
    // procedure can no longer be on the stack.
    std::unique_ptr<Frame> closed_;
    Frame *current_ = nullptr; // the instance the script's lines act on
    script::Runner *runner_ = nullptr;
    std::vector<Wait> waits_;   // in the order they began
    HWND lastActive_ = nullptr; // the program's window that had the keyboard last
    DWORD mainThread_ = 0;
    HANDLE secondThread_ = nullptr;
    HANDLE secondMade_ = nullptr;
    Request *beginning_ = nullptr; // the command run elsewhere, until it begins
    bool handedOn_ = false;
    // How often each thread has asked where the lines go on, and at which
    // of its askings another thread last woke it.
    std::map<DWORD, unsigned> asked_;
    std::map<DWORD, unsigned> woken_;
};

} // namespace sheethost_win32
