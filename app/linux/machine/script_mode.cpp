#include "machine/script_mode.h"

#include "machine/host_frame.h"
#include "script_runner.h"

#include "settings/settings_file.h"

#include <win16/control_class.h>
#include <win16/desktop.h>
#include <win16/file_reading.h>
#include <win16/profile.h>
#include <win16/scripted_input.h>

#include <deque>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

namespace sheethost {

namespace {

using Kind = win16::InputEvent::Kind;

// Searches depth first: a child's whole subtree comes before its next sibling, and the window
// itself is not compared. The answer points into the snapshot the window belongs to and is good
// only while that snapshot lives.
const win16::WindowView *FindChild(const win16::WindowView &window, int16_t id)
{
    for (const win16::WindowView &child : window.children) {
        if (child.id == id) {
            return &child;
        }
        if (const win16::WindowView *found = FindChild(child, id)) {
            return found;
        }
    }
    return nullptr;
}

// TopWindow hands these on after its snapshot is gone, so a field added here must hold its own
// data and not refer into the view.
script::ShownControl ControlOf(const win16::WindowView &view)
{
    script::ShownControl control;
    control.id = view.id;
    control.className = view.className;
    control.text = view.text;
    control.enabled = view.enabled;
    control.focused = view.focused;
    control.isDefault = view.isDefault;
    control.pressed = view.pressed;
    control.caret = view.caret;
    control.selectionStart = view.selectionStart;
    control.selectionEnd = view.selectionEnd;
    control.entries = view.entries;
    control.selected = view.selected;
    control.topIndex = view.topIndex;
    control.visibleCount = view.visibleCount;
    control.position = view.position;
    control.rangeMin = view.rangeMin;
    control.rangeMax = view.rangeMax;
    return control;
}

// Flattens the tree with each parent ahead of its children: a group holding two buttons, followed
// by a list, gives group, button, button, list.
void AddControls(const win16::WindowView &window, std::vector<script::ShownControl> &controls)
{
    for (const win16::WindowView &child : window.children) {
        controls.push_back(ControlOf(child));
        AddControls(child, controls);
    }
}

std::string WindowText(HWND window)
{
    // A title of more than 255 bytes is cut to leave room for the closing null.
    char text[256] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

// The help program's window is the platform's own, above every other: the
// script reads and acts on the host's windows beneath it, as on Win32,
// whose help program is a process apart. An open menu is the window
// manager's, and a combo box's dropped list the combo box's (`print
// toolbar` says it is dropped): neither is a window of the host's, as
// sheethost.exe reads the platform's windows too.
const win16::WindowView *TopHostWindow(const win16::Snapshot &snapshot)
{
    for (auto it = snapshot.windows.rbegin(); it != snapshot.windows.rend(); ++it) {
        if (it->kind != "help" && it->kind != "menu" && it->kind != "combolist") {
            return &*it;
        }
    }
    return nullptr;
}

// An item's text as its menu holds it: the label, then the shortcut after
// a tab.
std::string MenuText(const win16::MenuItemView &item)
{
    return item.shortcut.empty() ? item.text : item.text + '\t' + item.shortcut;
}

std::vector<script::ShownMenuItem> PopupItems(const win16::WindowView &popup)
{
    std::vector<script::ShownMenuItem> items;
    for (const win16::MenuItemView &item : popup.menuItems) {
        items.push_back(
            {MenuText(item), item.separator, item.enabled, item.checked, item.highlighted});
    }
    return items;
}

// A host instance of the machine, by its number: the machine may close the
// second one and open another in its place.
class FrameInstance : public script::Instance {
public:
    FrameInstance(Machine &machine, int number) : machine_(machine), number_(number) {}

    sheet::Host &Host() override { return Frame().Host(); }
    void OpenAddIn() override { Frame().OpenAddIn(); }
    void CloseAddIn() override { Frame().CloseAddIn(); }
    std::string AskManager(int16_t action) override { return Frame().AskManager(action).value; }
    std::string RunCommand(const std::string &name) override { return Frame().RunCommand(name); }
    void SetWindowSize(int width, int height) override
    {
        RECT bounds;
        GetWindowRect(Frame().Window(), &bounds);
        Frame().SetBounds({bounds.left, bounds.top, static_cast<int16_t>(bounds.left + width),
                           static_cast<int16_t>(bounds.top + height)});
    }
    void Activate() override { Frame().Activate(); }
    void Changed() override { Frame().Changed(); }
    script::ShownToolbar Toolbar() override
    {
        const HostToolbar &toolbar = Frame().Toolbar();
        const HWND field = GetWindow(toolbar.ZoomBox(), GW_CHILD);
        const auto selection =
            static_cast<DWORD>(SendMessage(toolbar.ZoomBox(), CB_GETEDITSEL, 0, 0));
        return {WindowText(toolbar.Button()),
                IsWindowEnabled(toolbar.Button()) != FALSE,
                WindowText(toolbar.ZoomBox()),
                GetFocus() == field,
                LOWORD(selection),
                HIWORD(selection),
                SendMessage(toolbar.ZoomBox(), CB_GETDROPPEDSTATE, 0, 0) != 0};
    }

private:
    Machine::Frame &Frame()
    {
        // Looked up anew at each call, since a kept reference would dangle once the second
        // instance closes. Number 2 needs an open second instance, for SecondFrame answers null
        // without one; SecondInstance opens it before handing this object out.
        return number_ == 1 ? machine_.FirstFrame() : *machine_.SecondFrame();
    }

    Machine &machine_;
    int number_;
};

// The script's driver on our stand-ins: input becomes the window
// manager's input events, which the modal loop that waits takes from this
// input source, or the machine handles at the top level.
class StandInDriver : public script::Driver, public win16::InputSource {
public:
    // What the machine must tell the person goes to err as it comes.
    StandInDriver(Machine &machine, std::ostream &err)
        : machine_(machine), err_(err), first_(machine, 1), second_(machine, 2)
    {
        // Notices from the machine's start came before there was a driver to write them.
        Tell();
    }

    // The runner is built with the driver, so the driver can learn of the runner only afterwards.
    // This must come before any modal loop asks for input, as Next goes through runner_.
    void Attach(script::Runner &runner) { runner_ = &runner; }

    script::Instance &FirstInstance() override { return first_; }
    bool SecondInstanceOpen() override { return machine_.SecondFrame() != nullptr; }
    script::Instance &SecondInstance() override
    {
        // Does nothing when a second instance is already open; second_ finds whichever one is
        // there by its number.
        machine_.OpenSecondInstance();
        return second_;
    }
    void SetScreenSize(int width, int height) override
    {
        machine_.SetScreenSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
    }

    std::optional<std::string> SettingsText() override
    {
        // Read as the platform reads it: a pipe or a device there is no
        // settings file, and is not read.
        win16::ProfileFile file = win16::LoadProfileFile(win16::ProfilePath(ZOOM_PROFILE_FILE));
        if (file.state != win16::ProfileFile::State::Loaded) {
            return std::nullopt;
        }
        return file.text;
    }

    std::optional<script::ShownWindow> TopWindow() override
    {
        win16::Snapshot snapshot = win16::TakeSnapshot();
        const win16::WindowView *top = TopHostWindow(snapshot);
        if (top == nullptr) {
            return std::nullopt;
        }
        script::ShownWindow window{top->text, top->kind, {}};
        // A host window's toolbar is its own to print (`print toolbar`), and
        // its grid no control of a dialog.
        if (top->kind != "host") {
            AddControls(*top, window.controls);
        }
        return window;
    }

    std::optional<script::ScreenRect> TopWindowRect() override
    {
        win16::Snapshot snapshot = win16::TakeSnapshot();
        const win16::WindowView *top = TopHostWindow(snapshot);
        if (top == nullptr) {
            return std::nullopt;
        }
        const RECT &rect = top->rect;
        return script::ScreenRect{rect.left, rect.top, rect.right, rect.bottom};
    }
    std::pair<int, int> ScreenSize() override
    {
        win16::Snapshot snapshot = win16::TakeSnapshot();
        return {snapshot.screenWidth, snapshot.screenHeight};
    }

    std::optional<script::ShownMenus> Menus() override
    {
        win16::Snapshot snapshot = win16::TakeSnapshot();
        for (const win16::WindowView &window : snapshot.windows) {
            script::ShownMenus menus{window.text, "", window.systemMenuOpen, {}};
            bool inUse = window.systemMenuHighlighted;
            for (const win16::MenuItemView &item : window.menuBar) {
                if (item.highlighted) {
                    menus.barItem = MenuText(item);
                    menus.open = item.open;
                    inUse = true;
                }
            }
            if (!inUse) {
                continue;
            }
            for (const win16::WindowView &popup : snapshot.windows) {
                if (popup.kind == "menu" && popup.menuWindow == window.handle &&
                    !popup.systemMenu) {
                    menus.items = PopupItems(popup);
                }
            }
            return menus;
        }
        return std::nullopt;
    }

    std::optional<std::string> WaitingDialog() override
    {
        HWND dialog = win16::ActiveModalWindow();
        if (dialog == 0) {
            return std::nullopt;
        }
        return WindowText(dialog);
    }
    std::optional<script::HelpAsked> LastHelp() override
    {
        const std::vector<win16::HelpRequest> &requests = win16::HelpRequests();
        if (requests.empty()) {
            return std::nullopt;
        }
        const win16::HelpRequest &last = requests.back();
        return script::HelpAsked{last.file, last.command, last.data};
    }
    ControlPresence WaitingDialogControl(int16_t id) override
    {
        const HWND control = GetDlgItem(win16::ActiveModalWindow(), id);
        if (control == 0) {
            return ControlPresence::Absent;
        }
        return IsWindowVisible(control) ? ControlPresence::Shown : ControlPresence::Hidden;
    }
    std::optional<script::ListShown> ListOf(int16_t id) override
    {
        win16::Snapshot snapshot = win16::TakeSnapshot();
        for (const win16::WindowView &window : snapshot.windows) {
            if (window.handle != win16::ActiveModalWindow()) {
                continue;
            }
            const win16::WindowView *list = FindChild(window, id);
            if (list == nullptr || list->className != "listbox") {
                return std::nullopt;
            }
            return script::ListShown{static_cast<int>(list->entries.size()), list->topIndex,
                                     list->visibleCount};
        }
        return std::nullopt;
    }

    void Key(const script::KeyPress &press) override
    {
        win16::ScriptedInput steps;
        steps.Key(press.key, {press.shift, press.control, press.alt});
        Queue(steps);
    }
    void Type(const std::string &text) override
    {
        win16::ScriptedInput steps;
        steps.Type(text);
        Queue(steps);
    }
    void Click(int16_t id, bool twice) override
    {
        BringForward();
        win16::ScriptedInput steps;
        twice ? steps.DoubleClick(id) : steps.Click(id);
        Queue(steps);
    }
    void ClickEntry(int16_t id, int index, bool twice) override
    {
        BringForward();
        win16::ScriptedInput steps;
        twice ? steps.DoubleClickEntry(id, index) : steps.ClickEntry(id, index);
        Queue(steps);
    }
    void DragSlider(int16_t id, int value) override
    {
        BringForward();
        win16::ScriptedInput steps;
        steps.DragSlider(id, value);
        Queue(steps);
    }
    void MovePointer(int x, int y) override
    {
        win16::ScriptedInput steps;
        steps.MovePointer(static_cast<int16_t>(x), static_cast<int16_t>(y));
        Queue(steps);
    }
    void ClickAt(int x, int y) override
    {
        win16::ScriptedInput steps;
        steps.ClickAt(static_cast<int16_t>(x), static_cast<int16_t>(y));
        Queue(steps);
    }
    void PressAt(int x, int y) override
    {
        QueueEvents({At(Kind::PointerMove, x, y), At(Kind::ButtonDown, x, y)});
    }
    void ReleaseAt(int x, int y) override
    {
        QueueEvents({At(Kind::PointerMove, x, y), At(Kind::ButtonUp, x, y)});
    }
    void Wheel(int x, int y, int delta, bool control) override
    {
        win16::InputEvent turn = At(Kind::Wheel, x, y);
        turn.delta = static_cast<int16_t>(delta);
        turn.modifiers.control = control;
        QueueEvents({At(Kind::PointerMove, x, y), turn});
    }
    void Settle() override
    {
        while (!topLevel_.empty()) {
            win16::InputEvent event = topLevel_.front();
            topLevel_.pop_front();
            machine_.HandleInput(event);
        }
        machine_.CloseAskedInstance();
        Tell();
    }

    // The window manager's clock stands still in a script: it moves on to
    // the next timer that is due, which then fires, only when a line waits
    // for what the timers do.
    bool LetTimersRun() override
    {
        if (!win16::MillisecondsToNextTimer()) {
            return false;
        }
        clock_.AdvanceToNextTimer();
        win16::InputEvent timer;
        timer.kind = Kind::Timer;
        QueueEvents({timer});
        return true;
    }
    // A line that ran another instance's loop to its end may have ended
    // the dialog of the loop that waits beneath it: that loop goes on then.
    bool LineHandedOn() override { return win16::ModalLoopEnded(); }

    void Tell()
    {
        for (const std::string &line : machine_.TakeNewNotices()) {
            err_ << "sheethost: " << line << '\n';
        }
    }

    void Picture(const std::string &) override
    {
        throw script::ScriptError{"sheethost draws no pixels: the page draws the screen"};
    }

    win16::InputEvent Next() override
    {
        // A loop waits while this runs: the lines it reads give it input.
        machine_.CloseAskedInstance();
        ++waiting_;
        struct Done {
            int &waiting;
            ~Done() { --waiting; }
        } done{waiting_};
        while (pending_.empty()) {
            // The lines read ran another instance's loop, whose input ended
            // this loop's dialog: the loop goes on at once, with no input.
            if (win16::ModalLoopEnded()) {
                win16::InputEvent none;
                none.kind = Kind::Timer;
                return none;
            }
            if (!runner_->Continue()) {
                // Every modal loop ends, and the commands return.
                win16::InputEvent quit;
                quit.kind = Kind::Quit;
                return quit;
            }
        }
        win16::InputEvent event = pending_.front();
        pending_.pop_front();
        return event;
    }

private:
    // A control of the waiting dialog is pressed where it lies: the dialog
    // comes forward first, as a person brings it up to reach it.
    static void BringForward() { SetActiveWindow(win16::ActiveModalWindow()); }

    // The step becomes its events now, against the dialog as it is; the
    // marker after it tells where they end.
    void Queue(win16::ScriptedInput &steps)
    {
        bool done = false;
        steps.Run([&done] { done = true; });
        auto &into = LoopWaits() ? pending_ : topLevel_;
        for (win16::InputEvent event = steps.Next(); !done; event = steps.Next()) {
            into.push_back(event);
        }
    }

    static win16::InputEvent At(Kind kind, int x, int y)
    {
        win16::InputEvent event;
        event.kind = kind;
        event.x = static_cast<int16_t>(x);
        event.y = static_cast<int16_t>(y);
        return event;
    }

    // Events of the pointer alone, for the loop that waits or the top level.
    void QueueEvents(std::initializer_list<win16::InputEvent> events)
    {
        auto &into = LoopWaits() ? pending_ : topLevel_;
        into.insert(into.end(), events.begin(), events.end());
    }

    // A dialog's loop, or the menus' loop, which no dialog names.
    bool LoopWaits() const { return win16::ActiveModalWindow() != 0 || waiting_ > 0; }

    Machine &machine_;
    std::ostream &err_;
    win16::ManualClock clock_;
    FrameInstance first_;
    FrameInstance second_;
    script::Runner *runner_ = nullptr;
    std::deque<win16::InputEvent> pending_;  // for the modal loop that waits
    std::deque<win16::InputEvent> topLevel_; // for the top level, given at once
    int waiting_ = 0;                        // loops waiting in Next
};

} // namespace

// Answers 0 when the script ran through, 1 when the machine did not start, and 2 when the script
// failed, with the reason written to err.
int RunScriptText(const std::string &text, const MachineOptions &options, std::ostream &out,
                  std::ostream &err)
{
    MachineOptions scripted = options;
    // The script opens the add-in itself. The machine keeps these options, so a second instance
    // also opens without it.
    scripted.openAddIn = false;
    Machine machine;
    std::string error = machine.Start(scripted);
    if (!error.empty()) {
        err << "sheethost: " << error << '\n';
        return 1;
    }
    StandInDriver driver(machine, err);
    script::Runner runner(text, driver, out);
    driver.Attach(runner);
    win16::SetInputSource(&driver);
    std::optional<std::string> failure = runner.Run();
    // Locals go in reverse order, the driver before the machine, and the machine's destructor
    // closes the add-in. Withdrawn here, the source cannot be asked for input after the driver is
    // gone.
    win16::SetInputSource(nullptr);
    // Picks up notices that came after the last Settle, such as a settings write that failed in
    // the script's final step.
    driver.Tell();
    // Flushed first, so that on a shared terminal the script's output stands above the failure
    // that ended it.
    out.flush();
    if (failure) {
        err << *failure << '\n';
        return 2;
    }
    return 0;
}

// A script file that cannot be read answers 1, like a machine that does not start, and no machine
// is made for it.
int RunScript(const std::filesystem::path &script, const MachineOptions &options, std::ostream &out,
              std::ostream &err)
{
    std::string error;
    std::optional<std::string> text = script::ReadScriptFile(script, error);
    if (!text) {
        err << "sheethost: " << error << '\n';
        return 1;
    }
    return RunScriptText(*text, options, out, err);
}

} // namespace sheethost
