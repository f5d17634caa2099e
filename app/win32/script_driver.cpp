#include "script_driver.h"

#include "help_requests.h"
#include "idle_hook.h"
#include "instance_layout.h"
#include "real_input.h"
#include "screen_picture.h"
#include "settings_folder.h"
#include "settings_location.h"
#include "task_turn.h"
#include "watchdog.h"
#include "window_reading.h"
#include "window_settling.h"
#include "workbook_files.h"

#include <commctrl.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <ostream>
#include <utility>
#include <vector>

namespace sheethost_win32 {

namespace {

// Whether a point lies on a scroll bar: a SCROLLBAR control, or a window's
// own bar (the grid's), whose press the window manager tracks in a loop of
// its own alike.
bool OnScrollBar(HWND window, POINT point)
{
    if (ClassOf(window) == "scrollbar") {
        return true;
    }
    const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    return hit == HTVSCROLL || hit == HTHSCROLL;
}

// A script's window size is in the stand-ins' terms (host_metrics.h), whose
// window manager puts the menu bar between the caption and the client area
// as the platform does: a window of the size gets the client area the
// stand-ins' would have, below the platform's own caption and menu bar, and
// so the same cell area.
using sheethost::kStandInCaptionHeight;
using sheethost::kStandInFrameWidth;

// The program's own messages to an instance's thread, through its host
// window: run a command there (lParam its Request), and whether the thread
// waits with nothing to do.
constexpr UINT kRunRequest = WM_APP + 1;
constexpr UINT kIdleQuery = WM_APP + 2;

POINT CentreOf(RECT rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

} // namespace

// A host instance: its window, and its bounds in the script's terms.
class Win32Driver::Frame : public script::Instance {
public:
    // Made on the instance's own thread.
    Frame(int number, const AddinLibrary &module, HostWindow::Hooks hooks, Win32Driver &driver)
        : window_(number, module, std::move(hooks)), driver_(driver), thread_(GetCurrentThreadId())
    {
    }

    HostWindow &Window() { return window_; }
    DWORD Thread() const { return thread_; }
    sheet::Host &Host() override { return window_.Host(); }
    void OpenAddIn() override { window_.OpenAddIn(); }
    void CloseAddIn() override { window_.CloseAddIn(); }
    std::string AskManager(int16_t action) override { return window_.AskManager(action).value; }
    std::string RunCommand(const std::string &name) override
    {
        return GetCurrentThreadId() == thread_ ? window_.RunCommand(name)
                                               : driver_.RunElsewhere(*this, name);
    }
    void SetWindowSize(int width, int height) override
    {
        SetBounds({bounds_.left, bounds_.top, bounds_.left + width, bounds_.top + height});
    }
    void Activate() override { driver_.ActivateInstance(*this); }
    void Changed() override { window_.Changed(); }
    script::ShownToolbar Toolbar() override
    {
        const sheethost::HostToolbar &toolbar = window_.Toolbar();
        // The keyboard focus of the instance's own thread.
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(thread_, &info);
        const HWND field = GetWindow(toolbar.ZoomBox(), GW_CHILD);
        const auto selection =
            static_cast<DWORD>(SendMessageA(toolbar.ZoomBox(), CB_GETEDITSEL, 0, 0));
        return {WindowText(toolbar.Button()),
                IsWindowEnabled(toolbar.Button()) != FALSE,
                WindowText(toolbar.ZoomBox()),
                info.hwndFocus == field,
                LOWORD(selection),
                HIWORD(selection),
                SendMessageA(toolbar.ZoomBox(), CB_GETDROPPEDSTATE, 0, 0) != 0};
    }

    void SetBounds(RECT bounds)
    {
        bounds_ = bounds;
        int top =
            bounds.top + kStandInFrameWidth + kStandInCaptionHeight + sheethost::kMenuBarHeight;
        window_.SetClientBounds(bounds.left + kStandInFrameWidth, top,
                                bounds.right - bounds.left - 2 * kStandInFrameWidth,
                                bounds.bottom - kStandInFrameWidth - top);
    }

private:
    HostWindow window_;
    Win32Driver &driver_;
    DWORD thread_;
    RECT bounds_{};
};

Win32Driver::Win32Driver() = default;

Win32Driver::~Win32Driver()
{
    for (Frame *frame : {first_.get(), second_.get()}) {
        if (frame != nullptr && frame->Window().AddInOpen()) {
            frame->Window().CloseAddIn();
        }
    }
    StopSecondInstance();
    first_.reset();
    // The settings go back to the Windows directory the program was given,
    // unless it could not take them.
    if (options_.windowsDirectory.empty()) {
        return;
    }
    if (settingsProblem_) {
        UnblockSettings(PlatformWindowsDirectory());
    } else {
        CarrySettings(PlatformWindowsDirectory(), options_.windowsDirectory);
    }
}

std::string Win32Driver::SettingsFolder() const
{
    return options_.windowsDirectory.empty() ? PlatformWindowsDirectory()
                                             : options_.windowsDirectory;
}

std::string Win32Driver::Start(const Options &options)
{
    if (options.csvFile) {
        if (std::string error = sheethost::CheckCsvFile(*options.csvFile); !error.empty()) {
            return error;
        }
    }
    InitCommonControls();
    mainThread_ = GetCurrentThreadId();
    TakeTurn();
    TakeTurnWithEachMessage();
    HearDialogsWait([this](HWND dialog) { DialogWaits(dialog); });
    HearScrollBarsWait([this](HWND) { ScrollBarWaits(); });
    HearWaitsOnThisThread();
    if (!RegisterHostWindowClass()) {
        return "cannot register the host window's class";
    }
    std::string error = module_.Load(options.modulePath);
    if (!error.empty()) {
        return error;
    }
    // A module that never asks for help has nothing to hear.
    HearHelpRequests(module_.Handle());
    options_ = options;
    // The add-in writes its settings through the platform's profile API,
    // into the platform's Windows directory; the program carries the file
    // there from the directory it was given, and back when it ends. Where
    // the directory given cannot take them, the add-in saves nowhere, as
    // the person is told.
    settingsProblem_ = sheethost::SettingsFolderProblem(SettingsFolder());
    if (!options_.windowsDirectory.empty()) {
        if (settingsProblem_) {
            BlockSettings(PlatformWindowsDirectory());
        } else {
            CarrySettings(options_.windowsDirectory, PlatformWindowsDirectory());
        }
    }
    first_.reset(&AddInstance());
    current_ = first_.get();
    return "";
}

Win32Driver::Frame &Win32Driver::AddInstance()
{
    int number = first_ ? 2 : 1;
    HostWindow::Hooks hooks;
    hooks.canOpenSecondInstance = [this] { return second_ == nullptr; };
    hooks.openSecondInstance = [this] {
        if (second_ == nullptr) {
            SecondInstance();
            second_->OpenAddIn();
            second_->AskManager(1);
        }
    };
    hooks.instanceTitles = [this] {
        std::vector<std::string> titles{first_->Window().Title()};
        if (second_) {
            titles.push_back(second_->Window().Title());
        }
        return titles;
    };
    hooks.activateInstance = [this](int number) {
        Frame *frame = number == 1 ? first_.get() : second_.get();
        if (frame != nullptr) {
            current_ = frame;
            HWND top = TopOf(*frame);
            if (ActivateAndRaise(top)) {
                lastActive_ = top;
            }
        }
    };
    hooks.instanceClosed = [this](int) {
        closed_ = std::move(second_);
        if (current_ == closed_.get()) {
            current_ = first_.get();
        }
        LayOutWindows();
    };
    hooks.dialogWaits = [this](HWND dialog) { DialogWaits(dialog); };
    hooks.programMessage = [this](UINT message, LPARAM lParam) {
        return ProgramMessage(message, lParam);
    };
    auto *frame = new Frame(number, module_, std::move(hooks), *this);
    // The file was read whole as the program started; one that has
    // changed since and no longer loads is said on the error output.
    const std::optional<std::filesystem::path> csvFile =
        options_.csvFile ? std::optional<std::filesystem::path>(*options_.csvFile) : std::nullopt;
    if (std::string error = sheethost::OpenWorkbook(csvFile, frame->Host().ActiveSheet());
        !error.empty()) {
        std::cerr << "sheethost: " << error << '\n';
    }
    return *frame;
}

void Win32Driver::LayOutWindows()
{
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    std::vector<Frame *> frames{first_.get()};
    if (second_) {
        frames.push_back(second_.get());
    }
    int count = static_cast<int>(frames.size());
    for (int i = 0; i < count; ++i) {
        sheethost::InstanceBounds bounds = sheethost::LayOutInstance(i, count, width, height);
        frames[i]->SetBounds({bounds.left, bounds.top, bounds.right, bounds.bottom});
    }
    for (Frame *frame : frames) {
        ShowWindow(frame->Window().Window(), SW_SHOW);
    }
    SetForegroundWindow(frames.back()->Window().Window());
}

script::Instance &Win32Driver::FirstInstance()
{
    return *first_;
}

bool Win32Driver::SecondInstanceOpen()
{
    return second_ != nullptr;
}

script::Instance &Win32Driver::SecondInstance()
{
    if (!second_) {
        MakeSecondInstance();
        LayOutWindows();
    }
    return *second_;
}

void Win32Driver::MakeSecondInstance()
{
    // A second instance that has closed goes once its thread has ended.
    if (secondThread_ != nullptr) {
        AwaitWithoutTurn(secondThread_);
        CloseHandle(secondThread_);
        secondThread_ = nullptr;
    }
    closed_.reset();
    secondMade_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    secondThread_ = CreateThread(nullptr, 0, InstanceThread, this, 0, nullptr);
    AwaitWithoutTurn(secondMade_);
    CloseHandle(secondMade_);
    secondMade_ = nullptr;
}

DWORD WINAPI Win32Driver::InstanceThread(LPVOID driver)
{
    static_cast<Win32Driver *>(driver)->ServeSecondInstance();
    return 0;
}

void Win32Driver::ServeSecondInstance()
{
    TakeTurn();
    TakeTurnWithEachMessage();
    HearWaitsOnThisThread();
    second_.reset(&AddInstance());
    HWND window = second_->Window().Window();
    SetEvent(secondMade_);
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        TakeTurn();
        // The thread waits at its top level: the lines go on elsewhere.
        if (runner_ != nullptr) {
            LinesGoOnHere(nullptr);
        }
        if (!IsWindow(window)) {
            break;
        }
        GiveTurn();
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    GiveTurn();
}

void Win32Driver::StopSecondInstance()
{
    if (second_) {
        PostMessageA(second_->Window().Window(), WM_CLOSE, 0, 0);
    }
    if (secondThread_ != nullptr) {
        AwaitWithoutTurn(secondThread_);
        CloseHandle(secondThread_);
        secondThread_ = nullptr;
    }
    closed_.reset();
}

std::string Win32Driver::RunElsewhere(Frame &frame, const std::string &name)
{
    Request request;
    request.frame = &frame;
    request.name = name;
    request.begun = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    PostMessageA(frame.Window().Window(), kRunRequest, 0, reinterpret_cast<LPARAM>(&request));
    AwaitWithoutTurn(request.begun);
    CloseHandle(request.begun);
    handedOn_ = request.waits;
    return request.answer;
}

LRESULT Win32Driver::ProgramMessage(UINT message, LPARAM lParam)
{
    if (message == kIdleQuery) {
        return WaitsWithNothingToDo() ? 1 : 0;
    }
    if (message == kRunRequest) {
        auto *request = reinterpret_cast<Request *>(lParam);
        beginning_ = request;
        std::string answer = request->frame->Window().RunCommand(request->name);
        // A command whose dialog waited has begun long since: its
        // requester has gone on.
        if (beginning_ == request) {
            beginning_ = nullptr;
            request->answer = answer;
            SetEvent(request->begun);
        }
    }
    return 0;
}

bool Win32Driver::LineHandedOn()
{
    return std::exchange(handedOn_, false);
}

const Win32Driver::Wait *Win32Driver::TopWait()
{
    std::erase_if(waits_, [](const Wait &wait) {
        return !IsWindow(wait.loop) || !IsWindowVisible(wait.loop);
    });
    return waits_.empty() ? nullptr : &waits_.back();
}

void Win32Driver::NoteWait(HWND loop)
{
    TopWait();
    for (const Wait &wait : waits_) {
        if (wait.loop == loop) {
            return;
        }
    }
    waits_.push_back({loop, GetCurrentThreadId()});
}

void Win32Driver::Wake(Frame &frame)
{
    // Once for each time it asked: a wake of ours in its queue is what
    // keeps it busy until it asks again.
    unsigned asked = asked_[frame.Thread()];
    auto woken = woken_.find(frame.Thread());
    if (woken != woken_.end() && woken->second == asked) {
        return;
    }
    woken_[frame.Thread()] = asked;
    for (auto wait = waits_.rbegin(); wait != waits_.rend(); ++wait) {
        if (wait->thread == frame.Thread()) {
            PostMessageA(wait->loop, WM_NULL, 0, 0);
            return;
        }
    }
    PostMessageA(frame.Window().Window(), WM_NULL, 0, 0);
}

bool Win32Driver::LinesGoOnHere(HWND loop)
{
    ++asked_[GetCurrentThreadId()];
    bool idle = NothingQueued();
    for (Frame *frame : {first_.get(), second_.get()}) {
        if (frame != nullptr && frame->Thread() != GetCurrentThreadId() &&
            SendMessageA(frame->Window().Window(), kIdleQuery, 0, 0) == 0) {
            // That thread goes on with what it was given, and asks again
            // when it waits; woken, in case the platform takes what it
            // was given (a move over a disabled window) inside its wait.
            idle = false;
            Wake(*frame);
        }
    }
    if (!idle) {
        return false;
    }
    const Wait *top = TopWait();
    HWND topLoop = top != nullptr ? top->loop : nullptr;
    DWORD thread = top != nullptr ? top->thread : mainThread_;
    if (topLoop == loop && thread == GetCurrentThreadId()) {
        return true;
    }
    PostMessageA(topLoop != nullptr ? topLoop : first_->Window().Window(), WM_NULL, 0, 0);
    return false;
}

void Win32Driver::SetScreenSize(int width, int height)
{
    if (GetSystemMetrics(SM_CXSCREEN) != width || GetSystemMetrics(SM_CYSCREEN) != height) {
        throw script::ScriptError{"the screen is " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) +
                                  "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN)) +
                                  " here, and the platform's own: it cannot be made " +
                                  std::to_string(width) + "x" + std::to_string(height)};
    }
}

std::optional<std::string> Win32Driver::SettingsText()
{
    return ReadSettingsFile(SettingsPathIn(PlatformWindowsDirectory()));
}

HWND Win32Driver::Top() const
{
    return TopWindowOfProgram();
}

HWND Win32Driver::TopOf(Frame &frame) const
{
    HWND host = frame.Window().Window();
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsWindowVisible(window) && GetAncestor(window, GA_ROOTOWNER) == host) {
            return window;
        }
    }
    return host;
}

void Win32Driver::Activate(HWND window)
{
    if (!ActivateAndRaise(window)) {
        throw script::ScriptError{"the platform made " +
                                  script::Quoted(WindowText(GetForegroundWindow())) +
                                  " the active window, not " + script::Quoted(WindowText(window))};
    }
    lastActive_ = window;
}

void Win32Driver::ActivateInstance(Frame &frame)
{
    current_ = &frame;
    Activate(TopOf(frame));
}

void Win32Driver::SettleWindows()
{
    RaiseActiveWindow();
    HWND active = GetForegroundWindow();
    if (active == nullptr || !IsProgramWindow(active)) {
        // Another program (the help program) has the keyboard: the window
        // that had it last takes it back, as a person's click on it would,
        // or else the current instance's top window.
        bool usable = lastActive_ != nullptr && IsWindow(lastActive_) &&
                      IsWindowVisible(lastActive_) && IsWindowEnabled(lastActive_);
        ActivateAndRaise(usable ? lastActive_ : TopOf(*current_));
        active = GetForegroundWindow();
    }
    if (active != nullptr && IsProgramWindow(active)) {
        lastActive_ = active;
    }
}

void Win32Driver::Reach(int16_t id, POINT point)
{
    HWND dialog = Waiting();
    // The dialog comes forward first, as a person brings it up to reach
    // its control; then the control must lie at the point.
    SettleWindows();
    Activate(dialog);
    HWND under = WindowFromPoint(point);
    if (under == nullptr || GetAncestor(under, GA_ROOT) != dialog) {
        throw script::ScriptError{script::ControlIdName(id) + " of " +
                                  script::Quoted(WindowText(dialog)) + " lies under " +
                                  script::Quoted(WindowText(GetAncestor(under, GA_ROOT)))};
    }
    MovePointerAndAwait(point);
}

std::optional<script::ShownWindow> Win32Driver::TopWindow()
{
    RaiseActiveWindow();
    HWND window = Top();
    if (window == nullptr) {
        return std::nullopt;
    }
    return ReadWindow(window);
}

std::optional<script::ScreenRect> Win32Driver::TopWindowRect()
{
    HWND window = Top();
    if (window == nullptr) {
        return std::nullopt;
    }
    RECT rect;
    GetWindowRect(window, &rect);
    return script::ScreenRect{rect.left, rect.top, rect.right, rect.bottom};
}

std::pair<int, int> Win32Driver::ScreenSize()
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::optional<script::ShownMenus> Win32Driver::Menus()
{
    // Each instance's thread keeps its own menu mode.
    for (const Frame *frame : {first_.get(), second_.get()}) {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        if (frame != nullptr && GetGUIThreadInfo(frame->Thread(), &thread) &&
            (thread.flags & GUI_INMENUMODE) != 0 && thread.hwndMenuOwner != nullptr) {
            return ReadMenus(thread.hwndMenuOwner);
        }
    }
    return std::nullopt;
}

HWND Win32Driver::Waiting()
{
    const Wait *top = TopWait();
    return top != nullptr ? top->loop : nullptr;
}

std::optional<std::string> Win32Driver::WaitingDialog()
{
    HWND dialog = Waiting();
    if (dialog == nullptr) {
        return std::nullopt;
    }
    return WindowText(dialog);
}

std::optional<script::HelpAsked> Win32Driver::LastHelp()
{
    std::optional<HelpRequest> last = LastHelpRequest();
    if (!last) {
        return std::nullopt;
    }
    return script::HelpAsked{last->file, last->command, static_cast<unsigned long>(last->data)};
}

script::Driver::ControlPresence Win32Driver::WaitingDialogControl(int16_t id)
{
    HWND control = GetDlgItem(Waiting(), id);
    if (control == nullptr) {
        return ControlPresence::Absent;
    }
    return IsWindowVisible(control) ? ControlPresence::Shown : ControlPresence::Hidden;
}

std::optional<script::ListShown> Win32Driver::ListOf(int16_t id)
{
    HWND control = GetDlgItem(Waiting(), id);
    if (control == nullptr || ClassOf(control) != "listbox") {
        return std::nullopt;
    }
    script::ShownControl state = Describe(control);
    return script::ListShown{static_cast<int>(state.entries.size()), state.topIndex,
                             state.visibleCount};
}

void Win32Driver::Key(const script::KeyPress &press)
{
    SettleWindows();
    SendKey(press);
    GiveInput();
}

void Win32Driver::Type(const std::string &text)
{
    SettleWindows();
    SendText(text);
    GiveInput();
}

void Win32Driver::Click(int16_t id, bool twice)
{
    RECT rect;
    GetWindowRect(GetDlgItem(Waiting(), id), &rect);
    Reach(id, CentreOf(rect));
    PressHere(twice);
    GiveInput();
}

void Win32Driver::ClickEntry(int16_t id, int index, bool twice)
{
    HWND list = GetDlgItem(Waiting(), id);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    POINT centre = CentreOf(item);
    ClientToScreen(list, &centre);
    Reach(id, centre);
    PressHere(twice);
    GiveInput();
}

void Win32Driver::DragSlider(int16_t id, int value)
{
    HWND track = GetWindow(GetDlgItem(Waiting(), id), GW_CHILD);
    RECT thumb;
    RECT channel;
    SendMessageA(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(track, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    int min = static_cast<int>(SendMessageA(track, TBM_GETRANGEMIN, 0, 0));
    int max = static_cast<int>(SendMessageA(track, TBM_GETRANGEMAX, 0, 0));
    POINT from = CentreOf(thumb);
    // Where the value lies on the track: the thumb's centre travels the
    // channel less the thumb's width.
    int half = (thumb.right - thumb.left) / 2;
    POINT to{channel.left + half, from.y};
    if (max != min) {
        to.x += MulDiv(channel.right - channel.left - 2 * half, value - min, max - min);
    }
    ClientToScreen(track, &from);
    ClientToScreen(track, &to);
    Reach(id, from);
    PressButton();
    MovePointerAndAwait(to);
    ReleaseButton();
    GiveInput();
}

void Win32Driver::MovePointer(int x, int y)
{
    SettleWindows();
    MovePointerAndAwait({x, y});
    GiveInput();
}

void Win32Driver::ClickAt(int x, int y)
{
    SettleWindows();
    MovePointerAndAwait({x, y});
    bool taken = TakesPress({x, y});
    PressHere(false);
    GiveInput(taken);
}

void Win32Driver::PressAt(int x, int y)
{
    SettleWindows();
    MovePointerAndAwait({x, y});
    bool taken = TakesPress({x, y});
    HWND under = WindowFromPoint({x, y});
    if (taken && under != nullptr && IsWindowEnabled(under) && OnScrollBar(under, {x, y})) {
        HearHeldScrollBar(under);
    }
    PressButton();
    GiveInput(taken);
}

void Win32Driver::ReleaseAt(int x, int y)
{
    SettleWindows();
    MovePointerAndAwait({x, y});
    // The window that took the press has the mouse until the release.
    bool taken = HoldsMouse() || TakesPress({x, y});
    ReleaseButton();
    GiveInput(taken);
}

void Win32Driver::Wheel(int x, int y, int delta, bool control)
{
    SettleWindows();
    MovePointerAndAwait({x, y});
    bool taken = TakesPress({x, y});
    TurnWheel(delta, control);
    GiveInput(taken);
}

bool Win32Driver::HoldsMouse() const
{
    for (const Frame *frame : {first_.get(), second_.get()}) {
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        if (frame != nullptr && GetGUIThreadInfo(frame->Thread(), &thread) &&
            thread.hwndCapture != nullptr) {
            return true;
        }
    }
    return false;
}

bool Win32Driver::TakesPress(POINT point) const
{
    HWND window = TopLevelWindowAt(point);
    return window != nullptr && IsProgramWindow(window) && IsWindowEnabled(window);
}

void Win32Driver::GiveInput(bool queued)
{
    if (!queued && Waiting() != nullptr) {
        // The loop that waits would wait on, for input that never comes
        // to it: a message of the driver's own wakes it, and its next wait
        // says that it has taken everything there was.
        PostMessageA(Waiting(), WM_NULL, 0, 0);
    }
    Progress();
    if (runner_ != nullptr) {
        AtLine(runner_->LastLine());
    }
}

void Win32Driver::Settle()
{
    Progress();
    handedOn_ = false;
    // The first instance's top level, until the lines come back to it:
    // every instance has taken its input, and no modal loop waits.
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        TakeTurn();
        if (LinesGoOnHere(nullptr)) {
            break;
        }
        GiveTurn();
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
    SettleWindows();
    Progress();
}

void Win32Driver::Picture(const std::string &path)
{
    // Whatever waits to be drawn is drawn first.
    for (Frame *frame : {first_.get(), second_.get()}) {
        if (frame != nullptr) {
            frame->Window().Refresh();
            UpdateWindow(frame->Window().Window());
        }
    }
    if (HWND dialog = Waiting()) {
        RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    std::string error = SaveScreenPicture(path);
    if (!error.empty()) {
        throw script::ScriptError{error};
    }
}

void Win32Driver::ScrollBarWaits()
{
    Progress();
    for (Frame *frame : {first_.get(), second_.get()}) {
        if (frame != nullptr) {
            frame->Window().Refresh();
        }
    }
    if (runner_ == nullptr) {
        GiveTurn();
        return;
    }
    AtLine(runner_->LastLine());
    // The lines run now at the top level, as they would with no loop: a
    // script that ends while the button is held has ended, and the bar
    // lets the mouse go, which ends its loop.
    if (!runner_->ContinueHolding()) {
        ReleaseCapture();
    }
    Progress();
    GiveTurn();
}

void Win32Driver::DialogWaits(HWND dialog)
{
    Progress();
    NoteWait(dialog);
    for (Frame *frame : {first_.get(), second_.get()}) {
        if (frame != nullptr) {
            frame->Window().Refresh();
        }
    }
    AtLine(runner_ ? runner_->LastLine() : 0);
    if (beginning_ != nullptr && beginning_->frame->Thread() == GetCurrentThreadId()) {
        // A command run from another thread waits here: the lines go on
        // in this loop, once the thread that ran it has gone back to its
        // own wait.
        beginning_->waits = true;
        SetEvent(beginning_->begun);
        beginning_ = nullptr;
    } else if (runner_ == nullptr) {
        SettleWindows();
    } else if (LinesGoOnHere(dialog)) {
        SettleWindows();
        // The lines run now are this dialog's; once they have given input,
        // those of the loop that waits then run, as its wait goes on.
        if (!runner_->Continue()) {
            // The script has failed or ended while the dialog waits: the
            // dialog is cancelled, and so is every one that waits below it.
            // A host window's wait is its menus': they close.
            if (ClassOf(dialog) == "#32770") {
                EndDialog(dialog, IDCANCEL);
            } else {
                EndMenu();
            }
        }
        Progress();
    }
    GiveTurn();
}

int Win32Driver::RunScript(const std::string &text, std::ostream &out, std::ostream &err)
{
    LayOutWindows();
    Settle();
    script::Runner runner(text, *this, out);
    runner_ = &runner;
    StartWatchdog();
    HelpProgram help;
    std::optional<std::string> failure = runner.Run();
    help.Close(first_->Window().Window());
    runner_ = nullptr;
    out.flush();
    if (failure) {
        err << *failure << '\n';
        return 2;
    }
    return 0;
}

int Win32Driver::RunInteractive()
{
    LayOutWindows();
    first_->OpenAddIn();
    first_->AskManager(1);
    MSG message;
    while (IsWindowVisible(first_->Window().Window())) {
        GiveTurn();
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
            break;
        }
        TakeTurn();
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    TakeTurn();
    return 0;
}

} // namespace sheethost_win32
