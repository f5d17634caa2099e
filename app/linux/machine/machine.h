// The machine sheethost runs: the window manager, one or more host
// instances with their main windows, and the add-in module loaded into
// them. Everything here runs on the one machine thread.
#pragma once

#include "machine/page_snapshot.h"

#include <win16/desktop.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sheethost {

class EventQueue;

struct MachineOptions {
    std::filesystem::path modulePath;             // tavixl.xll
    std::filesystem::path windowsDirectory;       // where KORVI5.INI lives
    std::optional<std::filesystem::path> csvFile; // the sheet; the sample when absent
    int16_t screenWidth = 1024;
    int16_t screenHeight = 768;
    // Whether Start opens the add-in (XLAUTOOPEN) and asks its add-in
    // manager entry for its name; a script does both itself when it says so.
    bool openAddIn = true;
};

// The most host instances the machine runs side by side.
inline constexpr int kMaxInstances = 2;

class Machine {
public:
    Machine();
    ~Machine(); // closes the add-in (XLAUTOCLOSE) and unloads it (WEP)
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // Sets the platform up, opens the workbook, creates the first host
    // instance, loads the module and opens the add-in in it (XLAUTOOPEN)
    // and asks its add-in manager entry for its name. Answers an empty text,
    // or what went wrong (a file that cannot be read, a module that does not
    // load or lacks its entries); nothing is left half-started then.
    std::string Start(const MachineOptions &options);

    // Where the input comes from: the modal loops inside the add-in pop
    // their events from this queue, as the top-level loop does, which
    // hands each to HandleInput. The queue's screen size requests are
    // applied through SetScreenSize. Null: no modal loop may wait for input.
    void SetEventQueue(EventQueue *queue);
    // Called on the machine thread whenever the snapshot may have changed,
    // also while a modal loop runs.
    void SetPublisher(std::function<void()> publisher);
    // Calls the publisher, unless the queue has input waiting: the
    // snapshot after the last of it answers it all.
    void Publish();

    // One input event as the page or a script sends it, with the page's
    // number for it, if any. Modal loops inside the add-in take theirs from
    // the machine's input source instead. Once an input with a number is
    // handled, the snapshot names it as "inputSeq", with a new version.
    void HandleInput(const win16::InputEvent &event, std::optional<uint64_t> seq = std::nullopt);
    void SetScreenSize(int16_t width, int16_t height);

    // What the person must be told that the add-in does not say: that its
    // settings cannot be saved, found as the machine starts or as a write
    // of the settings file fails. Notice is the latest, for the page; each
    // line is taken once by TakeNewNotices, for the terminal.
    std::optional<std::string> Notice() const;
    std::vector<std::string> TakeNewNotices();

    // The snapshot as the page reads it (docs/protocol.md), its host
    // windows' grids apart, and a number that changes whenever it would
    // change.
    PageSnapshot TakePageSnapshot();
    uint64_t Version();

    // For the script mode and the tests: the host instances (a second one
    // opened through the Window menu or here, with the add-in opened in it
    // as in the first).
    class Frame;
    Frame &FirstFrame();
    Frame &OpenSecondInstance(); // the second one, opened when not yet open
    Frame *SecondFrame();        // null while there is none
    int InstanceCount() const;
    // Called as an instance closes (its system menu's Close, or Alt+F4 on
    // its main window), its add-in closed and its host still there, for the
    // tests to see what the add-in did.
    void SetClosingWatcher(std::function<void(Frame &)> watcher);
    // For the script mode, whose input reaches the modal loops without
    // HandleInput: the instance whose main window an input handled since
    // asked to close closes now, as a loop is about to wait again or a
    // line's input is done; its window procedure is off the stack then.
    void CloseAskedInstance();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace sheethost
