#include "script_driver.h"

#include "regular_file.h"
#include "screen_picture.h"
#include "settings/settings_file.h"
#include "window_settling.h"
#include "workbook_files.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <utility>
#include <variant>
#include <vector>

namespace sheethost_win32 {

namespace {

// A script's window size is in the stand-ins' terms (host_metrics.h), whose
// host windows draw their menu bar at the top of their client area: a
// window of the size gets a client area that leaves the same cell area,
// below the platform's own caption and menu bar.
using sheethost::kStandInCaptionHeight;
using sheethost::kStandInFrameWidth;

// `print settings` reads a settings file up to the size the stand-ins'
// profile calls read.
constexpr uint64_t kMaxSettingsFileBytes = 16 * 1024 * 1024;

// How long a step may take before the platform waits for input again.
constexpr DWORD kStepTimeout = 30000;

// The watchdog: the main thread's last sign of progress, and the line.
volatile LONG lastProgress = 0;
volatile LONG currentLine = 0;

DWORD WINAPI Watch(LPVOID)
{
    for (;;) {
        Sleep(200);
        if (static_cast<DWORD>(GetTickCount() - static_cast<DWORD>(lastProgress)) > kStepTimeout) {
            char text[160];
            wsprintfA(text, "script:%ld: the platform took no input for %lu seconds\n",
                      static_cast<long>(currentLine), kStepTimeout / 1000);
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, lstrlenA(text), &written, nullptr);
            ExitProcess(2);
        }
    }
}

void Progress()
{
    InterlockedExchange(&lastProgress, static_cast<LONG>(GetTickCount()));
}

// A modal loop tells its owner when it waits; the owner of a dialog opened
// from a dialog (the customize dialog, a message box over the zoom dialog)
// is that dialog, whose procedure is the add-in's. Every dialog of the
// thread is therefore subclassed as it is made, and passes the word on to
// the program before its own procedure hears it.
//
// A dialog made with DS_NOIDLEMSG, as the platform makes its message box,
// tells no one, and neither does one without an owner (the zoom dialog
// when the host cannot name its window). Such a dialog gets a timer
// instead, whose message the platform delivers only when no other message
// waits: each one that finds the queue empty is a wait of the dialog's loop.
constexpr UINT_PTR kIdleTimer = 0x7A11;

std::function<void(HWND)> dialogWaits;
std::map<HWND, WNDPROC> subclassed;

LRESULT CALLBACK PassIdleOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = subclassed[window];
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && dialogWaits) {
        dialogWaits(reinterpret_cast<HWND>(lParam));
    }
    if (message == WM_TIMER && wParam == kIdleTimer) {
        if (GetQueueStatus(QS_ALLINPUT) == 0 && dialogWaits) {
            KillTimer(window, kIdleTimer);
            dialogWaits(window);
            if (IsWindow(window)) {
                SetTimer(window, kIdleTimer, USER_TIMER_MINIMUM, nullptr);
            }
        }
        return 0;
    }
    if (message == WM_NCDESTROY) {
        subclassed.erase(window);
    }
    LRESULT answer = CallWindowProcA(original, window, message, wParam, lParam);
    if (message == WM_INITDIALOG && ((GetWindowLongA(window, GWL_STYLE) & DS_NOIDLEMSG) != 0 ||
                                     GetWindow(window, GW_OWNER) == nullptr)) {
        SetTimer(window, kIdleTimer, USER_TIMER_MINIMUM, nullptr);
    }
    return answer;
}

LRESULT CALLBACK SubclassDialogs(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char name[16] = "";
        if (GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, "#32770") == 0) {
            subclassed[window] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PassIdleOn)));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string WindowText(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    std::string lower = name;
    for (char &c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

bool IsIcon(HWND control)
{
    return ClassOf(control) == "static" &&
           (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

std::string IconName(HWND control)
{
    HICON icon = reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
    const std::pair<LPCSTR, const char *> kIcons[] = {{IDI_HAND, "hand"},
                                                      {IDI_QUESTION, "question"},
                                                      {IDI_EXCLAMATION, "exclamation"},
                                                      {IDI_ASTERISK, "asterisk"}};
    for (const auto &[id, name] : kIcons) {
        if (icon == LoadIconA(nullptr, id)) {
            return name;
        }
    }
    return "other";
}

std::vector<HWND> ChildrenOf(HWND window)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

bool IsMessageBox(HWND window)
{
    if (ClassOf(window) != "#32770") {
        return false;
    }
    for (HWND child : ChildrenOf(window)) {
        if (IsIcon(child)) {
            return true;
        }
    }
    return false;
}

// Where a field's caret is: a collapsed selection is the caret itself; of a
// selection's two ends, the one the caret is drawn at. The character at
// the caret's pixel will not do: once a field has held a text wider than
// itself, Wine answers that pixel with an index past the text.
int CaretIndex(HWND field, DWORD start, DWORD end)
{
    if (start == end) {
        return static_cast<int>(start);
    }
    POINT caret;
    GetCaretPos(&caret);
    LRESULT at = SendMessageA(field, EM_POSFROMCHAR, start, 0);
    bool atStart = at != -1 && static_cast<short>(LOWORD(at)) == caret.x;
    return static_cast<int>(atStart ? start : end);
}

script::ShownControl Describe(HWND control)
{
    script::ShownControl state;
    state.id = static_cast<int16_t>(GetDlgCtrlID(control));
    state.className = ClassOf(control);
    state.text = WindowText(control);
    state.enabled = IsWindowEnabled(control) != FALSE;
    HWND focus = GetFocus();
    state.focused = focus == control || (focus != nullptr && GetParent(focus) == control);
    LONG style = GetWindowLongA(control, GWL_STYLE);
    if (IsIcon(control)) {
        state.className = "icon";
        state.text = IconName(control);
    } else if (state.className == "button") {
        state.isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        state.pressed = (SendMessageA(control, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    } else if (state.className == "edit") {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        state.selectionStart = static_cast<int>(start);
        state.selectionEnd = static_cast<int>(end);
        if (state.focused) {
            state.caret = CaretIndex(control, start, end);
        }
    } else if (state.className == "listbox") {
        state.text = "";
        int count = static_cast<int>(SendMessageA(control, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char entry[256] = "";
            SendMessageA(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry));
            state.entries.push_back(entry);
        }
        state.selected = static_cast<int>(SendMessageA(control, LB_GETCURSEL, 0, 0));
        state.topIndex = static_cast<int>(SendMessageA(control, LB_GETTOPINDEX, 0, 0));
        RECT client;
        GetClientRect(control, &client);
        int height = static_cast<int>(SendMessageA(control, LB_GETITEMHEIGHT, 0, 0));
        state.visibleCount = height > 0 ? static_cast<int>(client.bottom) / height : 0;
    } else if (state.className == "slider") {
        HWND track = GetWindow(control, GW_CHILD);
        state.position = static_cast<int>(SendMessageA(track, TBM_GETPOS, 0, 0));
        state.rangeMin = static_cast<int>(SendMessageA(track, TBM_GETRANGEMIN, 0, 0));
        state.rangeMax = static_cast<int>(SendMessageA(track, TBM_GETRANGEMAX, 0, 0));
    }
    return state;
}

void Send(std::vector<INPUT> &inputs)
{
    if (!inputs.empty()) {
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    }
    inputs.clear();
}

void AddKey(std::vector<INPUT> &inputs, WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_DELETE:
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    inputs.push_back(input);
}

// A script's press is a press of its own, never the second of a
// double-click, however soon it follows the last: the platform tells a
// double-click by the presses' times, which the input carries. A press
// within the double-click time of the last is dated just past it.
DWORD lastPress = 0;

DWORD PressTime()
{
    DWORD now = GetTickCount();
    DWORD time =
        now - lastPress > GetDoubleClickTime() ? now : lastPress + GetDoubleClickTime() + 1;
    lastPress = time;
    return time;
}

void AddButton(std::vector<INPUT> &inputs, bool up, DWORD time)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
    input.mi.time = time;
    inputs.push_back(input);
}

// Presses where the pointer is.
void PressHere(bool twice)
{
    std::vector<INPUT> inputs;
    DWORD time = PressTime();
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        AddButton(inputs, false, time);
        AddButton(inputs, true, time);
    }
    Send(inputs);
}

POINT CentreOf(RECT rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The settings file as the add-in's profile calls find it; nothing when
// it is no regular file that can be read.
std::optional<std::string> ReadSettingsFile(const std::string &path)
{
    auto read =
        sheethost::ReadRegularFile(path, kMaxSettingsFileBytes, "the largest settings file");
    if (std::holds_alternative<sheethost::FileRefusal>(read)) {
        return std::nullopt;
    }
    return std::move(std::get<std::string>(read));
}

std::string PlatformWindowsDirectory()
{
    char directory[MAX_PATH] = "";
    GetWindowsDirectoryA(directory, sizeof directory);
    return directory;
}

std::string SettingsPathIn(const std::string &directory)
{
    return directory + "\\" + ZOOM_PROFILE_FILE;
}

} // namespace

// A host instance: its window, and its bounds in the script's terms.
class Win32Driver::Frame : public script::Instance {
public:
    Frame(int number, const AddinLibrary &module, HostWindow::Hooks hooks,
          std::function<void(Frame &)> activate)
        : window_(number, module, std::move(hooks)), activate_(std::move(activate))
    {
    }

    HostWindow &Window() { return window_; }
    sheet::Host &Host() override { return window_.Host(); }
    void OpenAddIn() override { window_.OpenAddIn(); }
    void CloseAddIn() override { window_.CloseAddIn(); }
    std::string AskManager(int16_t action) override { return window_.AskManager(action).value; }
    std::string RunCommand(const std::string &name) override { return window_.RunCommand(name); }
    void SetWindowSize(int width, int height) override
    {
        SetBounds({bounds_.left, bounds_.top, bounds_.left + width, bounds_.top + height});
    }
    void Activate() override { activate_(*this); }
    void Changed() override { window_.Changed(); }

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
    std::function<void(Frame &)> activate_;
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
    second_.reset();
    first_.reset();
    // The settings go back to the Windows directory the program was given.
    if (!options_.windowsDirectory.empty()) {
        std::string platform = SettingsPathIn(PlatformWindowsDirectory());
        std::string given = SettingsPathIn(options_.windowsDirectory);
        if (GetFileAttributesA(platform.c_str()) != INVALID_FILE_ATTRIBUTES) {
            CopyFileA(platform.c_str(), given.c_str(), FALSE);
        } else {
            DeleteFileA(given.c_str());
        }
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
        sheet::Sheet probe("Sheet1", 1);
        std::string error = sheethost::LoadCsvFile(*options.csvFile, probe);
        if (!error.empty()) {
            return error;
        }
    }
    InitCommonControls();
    dialogWaits = [this](HWND dialog) { DialogWaits(dialog); };
    SetWindowsHookExA(WH_CBT, SubclassDialogs, nullptr, GetCurrentThreadId());
    if (!RegisterHostWindowClass()) {
        return "cannot register the host window's class";
    }
    std::string error = module_.Load(options.modulePath);
    if (!error.empty()) {
        return error;
    }
    options_ = options;
    // The add-in writes its settings through the platform's profile API,
    // into the platform's Windows directory; the program carries the file
    // there from the directory it was given, and back when it ends.
    if (!options_.windowsDirectory.empty()) {
        std::string platform = SettingsPathIn(PlatformWindowsDirectory());
        std::string given = SettingsPathIn(options_.windowsDirectory);
        if (GetFileAttributesA(given.c_str()) != INVALID_FILE_ATTRIBUTES) {
            CopyFileA(given.c_str(), platform.c_str(), FALSE);
        } else {
            DeleteFileA(platform.c_str());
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
    closed_.reset();
    auto *frame = new Frame(number, module_, std::move(hooks),
                            [this](Frame &instance) { ActivateInstance(instance); });
    if (options_.csvFile) {
        sheethost::LoadCsvFile(*options_.csvFile, frame->Host().ActiveSheet());
    } else {
        sheethost::LoadSample(frame->Host().ActiveSheet());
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
        frames[i]->SetBounds({width * i / count, 0, width * (i + 1) / count, height});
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
        second_.reset(&AddInstance());
        LayOutWindows();
    }
    return *second_;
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
    HWND window = Top();
    if (window == nullptr) {
        return std::nullopt;
    }
    script::ShownWindow state;
    state.caption = WindowText(window);
    if (ClassOf(window) != "#32770") {
        // A host window: its bars are its own, no controls of a dialog.
        state.kind = "host";
        return state;
    }
    state.kind = IsMessageBox(window) ? "messagebox" : "dialog";
    std::vector<HWND> children = ChildrenOf(window);
    if (state.kind == "messagebox") {
        // As a script reads a message box: its icon, its text, then its
        // buttons left to right.
        auto rank = [](HWND child) {
            RECT rect;
            GetWindowRect(child, &rect);
            int kind = IsIcon(child) ? 0 : ClassOf(child) == "static" ? 1 : 2;
            return std::pair{kind, static_cast<int>(rect.left)};
        };
        std::stable_sort(children.begin(), children.end(),
                         [&](HWND a, HWND b) { return rank(a) < rank(b); });
    }
    for (HWND child : children) {
        if (IsWindowVisible(child)) {
            state.controls.push_back(Describe(child));
        }
    }
    return state;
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

HWND Win32Driver::Waiting() const
{
    return waiting_ != nullptr && IsWindow(waiting_) && IsWindowVisible(waiting_) ? waiting_
                                                                                  : nullptr;
}

std::optional<std::string> Win32Driver::WaitingDialog()
{
    HWND dialog = Waiting();
    if (dialog == nullptr) {
        return std::nullopt;
    }
    return WindowText(dialog);
}

bool Win32Driver::WaitingDialogHas(int16_t id)
{
    HWND control = GetDlgItem(Waiting(), id);
    return control != nullptr && IsWindowVisible(control);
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
    std::vector<INPUT> inputs;
    const std::pair<bool, WORD> modifiers[] = {
        {press.shift, VK_SHIFT}, {press.control, VK_CONTROL}, {press.alt, VK_MENU}};
    for (const auto &[held, key] : modifiers) {
        if (held) {
            AddKey(inputs, key, false);
        }
    }
    AddKey(inputs, press.key, false);
    AddKey(inputs, press.key, true);
    for (const auto &[held, key] : modifiers) {
        if (held) {
            AddKey(inputs, key, true);
        }
    }
    Send(inputs);
    GiveInput();
}

void Win32Driver::Type(const std::string &text)
{
    SettleWindows();
    std::vector<INPUT> inputs;
    for (char c : text) {
        SHORT scan = VkKeyScanA(c);
        if (scan == -1) {
            // No key types it: the character itself, from the machine's
            // code page.
            WCHAR character = 0;
            MultiByteToWideChar(1252, 0, &c, 1, &character, 1);
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = character;
            input.ki.dwFlags = KEYEVENTF_UNICODE;
            inputs.push_back(input);
            input.ki.dwFlags |= KEYEVENTF_KEYUP;
            inputs.push_back(input);
            continue;
        }
        bool shift = (scan & 0x100) != 0;
        if (shift) {
            AddKey(inputs, VK_SHIFT, false);
        }
        AddKey(inputs, LOBYTE(scan), false);
        AddKey(inputs, LOBYTE(scan), true);
        if (shift) {
            AddKey(inputs, VK_SHIFT, true);
        }
    }
    Send(inputs);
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
    std::vector<INPUT> inputs;
    DWORD time = PressTime();
    AddButton(inputs, false, time);
    Send(inputs);
    MovePointerAndAwait(to);
    AddButton(inputs, true, time);
    Send(inputs);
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
    PressHere(false);
    GiveInput();
}

void Win32Driver::GiveInput()
{
    Progress();
    if (runner_ != nullptr) {
        InterlockedExchange(&currentLine, static_cast<LONG>(runner_->LastLine()));
    }
}

void Win32Driver::Settle()
{
    Progress();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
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

void Win32Driver::DialogWaits(HWND dialog)
{
    SettleWindows();
    Progress();
    for (Frame *frame : {first_.get(), second_.get()}) {
        if (frame != nullptr) {
            frame->Window().Refresh();
        }
    }
    InterlockedExchange(&currentLine, static_cast<LONG>(runner_ ? runner_->LastLine() : 0));
    if (runner_ == nullptr) {
        return;
    }
    // The lines run now are this dialog's; once they have given it input,
    // those of the loop below it run again, as that loop's wait goes on.
    HWND below = waiting_;
    waiting_ = dialog;
    if (!runner_->Continue()) {
        // The script has failed or ended while the dialog waits: the dialog
        // is cancelled, and so is every one that waits below it.
        EndDialog(dialog, IDCANCEL);
    }
    waiting_ = below;
    Progress();
}

int Win32Driver::RunScript(const std::string &text, std::ostream &out, std::ostream &err)
{
    LayOutWindows();
    Settle();
    script::Runner runner(text, *this, out);
    runner_ = &runner;
    Progress();
    CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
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
    while (IsWindowVisible(first_->Window().Window()) && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

} // namespace sheethost_win32
