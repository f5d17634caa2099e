// The add-in's real DLL on a real Win32 dialog manager: this program loads
// tavixl.xll with LoadLibrary as the host does, opens it in a host of the
// stand-in XLCALL.DLL, and runs its command with a main window of its own
// as the dialog's owner. The zoom dialog's modal loop tells that owner
// whenever it waits (WM_ENTERIDLE); each time, the next step goes in as
// real input through SendInput. The first run: Alt+Z, which the platform's
// dialog manager turns into the focus on the edit field with its text
// selected, then "150" and Enter for the default button. What must come
// out: the host's zoom, its call log, and the settings file as the
// platform's own WritePrivateProfileString wrote it into the Windows
// directory. The second run: Tab to the slider and Home, which our
// CSLIDER turns into the slider's minimum in the field, then Escape. While
// the dialog waits it carries the 3-D look's mark; a dialog made after the
// command ended does not.
#include <ctl3d.h>
#include <sheet/call_log.h>
#include <sheet/host.h>

#include <windows.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int failures = 0;

void Check(bool ok, const std::string &what)
{
    if (!ok) {
        std::printf("FAILED: %s\n", what.c_str());
        failures++;
    }
}

void Key(std::vector<INPUT> &inputs, WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
}

void Press(std::vector<INPUT> &inputs, WORD key)
{
    Key(inputs, key, false);
    Key(inputs, key, true);
}

// The runs' steps, one for each time the dialog waits.
enum class Step { AltZ, Type150, Enter, Tab, Home, Escape };
const std::vector<Step> kTypedZoom = {Step::AltZ, Step::Type150, Step::Enter};
const std::vector<Step> kSliderHome = {Step::Tab, Step::Home, Step::Escape};

void GiveStep(Step step)
{
    std::vector<INPUT> inputs;
    switch (step) {
    case Step::AltZ:
        Key(inputs, VK_MENU, false);
        Press(inputs, 'Z');
        Key(inputs, VK_MENU, true);
        break;
    case Step::Type150:
        Press(inputs, '1');
        Press(inputs, '5');
        Press(inputs, '0');
        break;
    case Step::Enter:
        Press(inputs, VK_RETURN);
        break;
    case Step::Tab:
        Press(inputs, VK_TAB);
        break;
    case Step::Home:
        Press(inputs, VK_HOME);
        break;
    case Step::Escape:
        Press(inputs, VK_ESCAPE);
        break;
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The run under way: its steps, how many went in, and what the dialog
// showed as the last of them went in.
const std::vector<Step> *run = nullptr;
size_t steps = 0;
char zoomText[16] = "";
bool markedWhileWaiting = false;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        HWND dialog = reinterpret_cast<HWND>(lParam);
        // What the edit field held as the step before last went in.
        GetDlgItemTextA(dialog, 1007, zoomText, sizeof zoomText);
        markedWhileWaiting = GetPropA(dialog, CTL3D_LOOK_PROPERTY) != nullptr;
        if (steps < run->size()) {
            GiveStep((*run)[steps++]);
        } else {
            // More waits than steps: the dialog did not end on Enter.
            EndDialog(dialog, IDCANCEL);
        }
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// An export as the function type it has; through a function type that
// stands for none, as the platform's answer names no type.
template <typename Function>
Function FindEntry(HMODULE module, const char *name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Runs the command with these steps; answers what it answered.
int16_t RunCommand(int16_t(WINAPI *command)(), const std::vector<Step> &runSteps)
{
    run = &runSteps;
    steps = 0;
    zoomText[0] = '\0';
    markedWhileWaiting = false;
    return command();
}

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Whether a dialog made now, outside the command, carries the 3-D look's mark.
bool NewDialogIsMarked(HWND owner)
{
    // A template of no controls: style, extended style, count, position and
    // size, then no menu, the dialog class and no caption.
    alignas(DWORD) WORD dialogTemplate[] = {
        LOWORD(WS_POPUP), HIWORD(WS_POPUP), 0, 0, 0, 0, 0, 100, 50, 0, 0, 0};
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                             reinterpret_cast<LPCDLGTEMPLATEA>(dialogTemplate),
                                             owner, PlainDialogProc, 0);
    Check(dialog != nullptr, "a dialog can be made after the command");
    bool marked = dialog != nullptr && GetPropA(dialog, CTL3D_LOOK_PROPERTY) != nullptr;
    if (dialog != nullptr) {
        DestroyWindow(dialog);
    }
    return marked;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

int main()
{
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    std::string settingsPath = std::string(windows) + "\\KORVI5.INI";
    DeleteFileA(settingsPath.c_str());

    WNDCLASSA ownerClass{};
    ownerClass.lpfnWndProc = OwnerProc;
    ownerClass.hInstance = GetModuleHandleA(nullptr);
    ownerClass.lpszClassName = "ZoomTestOwner";
    RegisterClassA(&ownerClass);
    HWND owner =
        CreateWindowA("ZoomTestOwner", "Sheet host - Book1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                      640, 480, nullptr, nullptr, ownerClass.hInstance, nullptr);
    SetForegroundWindow(owner);

    sheet::Host host;
    sheet::Host::Scope scope(host);
    host.SetMainWindow(LOWORD(reinterpret_cast<uintptr_t>(owner)));

    HMODULE module = LoadLibraryA("tavixl.xll");
    Check(module != nullptr, "tavixl.xll loads");
    if (module == nullptr) {
        return 1;
    }
    char modulePath[MAX_PATH];
    GetModuleFileNameA(module, modulePath, sizeof modulePath);
    host.SetCallingModule(modulePath);
    using Entry = int16_t(WINAPI *)();
    auto open = FindEntry<Entry>(module, "XLAUTOOPEN");
    auto close = FindEntry<Entry>(module, "XLAUTOCLOSE");
    Check(open != nullptr && close != nullptr, "the module has XLAUTOOPEN and XLAUTOCLOSE");
    if (open == nullptr || close == nullptr) {
        return 1;
    }
    Check(open() == 1, "XLAUTOOPEN answers 1");
    Check(host.Registrations().size() == 1, "the add-in registers one command");
    if (host.Registrations().size() != 1) {
        return 1;
    }
    // The host runs a command by the procedure its registration names.
    const std::string procedure = host.Registrations().front().procedure;
    Check(procedure == "KORVIVistelXLL", "the command's procedure is KORVIVistelXLL");
    // Its exports are named in capitals, as the platform of old kept them.
    std::string exported;
    for (char c : procedure) {
        exported += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    auto command = FindEntry<Entry>(module, exported.c_str());
    Check(command != nullptr, "the module exports " + exported);
    if (command == nullptr) {
        return 1;
    }
    host.ClearLog();
    Check(RunCommand(command, kTypedZoom) == TRUE, "the command answers TRUE");

    Check(steps == kTypedZoom.size(),
          "the dialog waited before each of the 3 steps (" + std::to_string(steps) + ")");
    Check(markedWhileWaiting, "the zoom dialog carries the 3-D look's mark while it waits");
    Check(!NewDialogIsMarked(owner), "a dialog made after the command has no 3-D look's mark");
    Check(std::string(zoomText) == "150",
          "the edit field held \"150\" before Enter, not \"" + std::string(zoomText) + "\"");
    Check(host.ActiveWindow().zoom == 150,
          "the window's zoom is 150, not " + std::to_string(host.ActiveWindow().zoom));
    bool zoomed = false;
    for (const sheet::CallRecord &call : host.Log()) {
        zoomed = zoomed || sheet::FormatCall(call) == "xlcZoom(Int(150)) -> Bool(TRUE) = 0";
    }
    Check(zoomed, "the add-in called xlcZoom(Int(150)) -> Bool(TRUE) = 0");
    Check(host.LiveAnswers() == 0, "the add-in freed every answer");
    Check(ReadFile(settingsPath) ==
              "[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=10,400,0,0,0,0,0,0,0,0,"
              "0,0,0\r\n",
          "the settings file in the Windows directory is the one line, not:\n" +
              ReadFile(settingsPath));
    char line[64] = "";
    GetPrivateProfileStringA("KORVI5ExcelVistel", "KORVI5ExcelVistel", "", line, sizeof line,
                             "KORVI5.INI");
    Check(std::string(line) == "10,400,0,0,0,0,0,0,0,0,0,0,0",
          "the platform's profile API reads the line back");

    RunCommand(command, kSliderHome);
    Check(steps == kSliderHome.size(),
          "the dialog waited before each of the 3 steps (" + std::to_string(steps) + ")");
    Check(std::string(zoomText) == "10%",
          "after Tab and Home the field showed \"10%\", not \"" + std::string(zoomText) + "\"");
    Check(host.ActiveWindow().zoom == 150, "Escape left the zoom at 150");

    Check(close() == 1, "XLAUTOCLOSE answers 1");
    Check(!host.HasName("KORVIVistelXLL"), "closing deletes the registered name");
    FreeLibrary(module);
    DestroyWindow(owner);
    DeleteFileA(settingsPath.c_str());
    std::printf("%s: %d failures\n", failures == 0 ? "passed" : "FAILED", failures);
    return failures == 0 ? 0 : 1;
}
