#include "machine/machine.h"

#include "instance_layout.h"
#include "machine/addin_module.h"
#include "machine/event_queue.h"
#include "machine/host_frame.h"
#include "machine/snapshot_json.h"
#include "settings_folder.h"
#include "workbook_files.h"

#include <win16/profile.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace sheethost {

namespace {

// A main window's place, in the platform's coordinates.
RECT BoundsFor(int index, int count, int16_t screenWidth, int16_t screenHeight)
{
    InstanceBounds bounds = LayOutInstance(index, count, screenWidth, screenHeight);
    return {static_cast<int16_t>(bounds.left), static_cast<int16_t>(bounds.top),
            static_cast<int16_t>(bounds.right), static_cast<int16_t>(bounds.bottom)};
}

// What a frame shows of its host, for telling when it changed.
using Fingerprint =
    std::tuple<uint64_t, int16_t, int, int, sheet::Cell, sheet::Cell, std::vector<sheet::Area>,
               std::optional<std::string>, uint64_t, uint64_t>;

Fingerprint FingerprintOf(const Machine::Frame &frame)
{
    const sheet::Host &host = frame.Host();
    const sheet::Window &window = host.ActiveWindow();
    return {frame.Revision(), window.zoom,
            window.width,     window.height,
            window.scroll,    window.active,
            window.selection, host.StatusMessage(),
            host.CallCount(), host.ActiveSheet().Revision()};
}

} // namespace

// The modal loops' source of input: the machine's queue.
class QueueInput : public win16::InputSource {
public:
    explicit QueueInput(std::function<win16::InputEvent()> next) : next_(std::move(next)) {}
    win16::InputEvent Next() override { return next_(); }

private:
    std::function<win16::InputEvent()> next_;
};

struct Machine::State {
    MachineOptions options;
    // The CSV file's cells, read once at start for every instance's sheet.
    std::optional<std::filesystem::path> csvFile;
    AddinModule module;
    std::vector<std::unique_ptr<Frame>> frames;
    EventQueue *queue = nullptr;
    std::unique_ptr<QueueInput> input;
    std::function<void()> publisher;
    // The host of the task whose window takes the input being dispatched.
    std::optional<sheet::Host::Scope> taskScope;
    uint64_t hostChanges = 0;
    std::vector<Fingerprint> fingerprints;
    // The page's number of the input taken last, and of the last one
    // handled; each newly handled number counts as a change.
    std::optional<uint64_t> takenSeq;
    uint64_t handledSeq = 0;
    uint64_t seqChanges = 0;
    // Each host window's grid and its cells' blocks as last made, by
    // window: a block's text is made again only when the sheet changes.
    struct GridCache {
        GridKey key;
        GridPart part;
        uint64_t cellsVersion = 0;
        // The blocks' texts for the sheet as it is, also those the grid no
        // longer names, so that scrolling back makes none again. A sheet
        // has at most 2048 blocks, and their texts take about the room of
        // its cells' own.
        std::map<CellBlock, std::shared_ptr<const std::string>> blocks;
    };
    std::map<HWND, GridCache> grids;
    uint64_t gridVersions = 0;
    uint64_t cellsVersions = 0;
    std::optional<std::string> notice;
    std::vector<std::string> newNotices;
    uint64_t noticeChanges = 0;
    void Tell(std::string line)
    {
        notice = line;
        newNotices.push_back(std::move(line));
        ++noticeChanges;
    }
    // A failed write of the settings file, which the add-in ignores.
    void CollectNotices()
    {
        if (auto failure = win16::TakeProfileWriteFailure()) {
            Tell(SettingsNotSaved(failure->file, failure->reason));
        }
    }
    void InputHandled()
    {
        // The zoom boxes show what the input did to their windows' zooms.
        for (auto &frame : frames) {
            frame->Toolbar().Show();
        }
        if (takenSeq && *takenSeq != handledSeq) {
            handledSeq = *takenSeq;
            ++seqChanges;
        }
        takenSeq.reset();
    }

    // The instance whose main window was asked to close, closed once the
    // input that asked has been handled: its window procedure is still on
    // the stack until then.
    std::optional<int> closing;
    std::function<void(Frame &)> closingWatcher;
    void CloseWaitingInstance();

    Frame &AddFrame();
    // A further instance, with the add-in opened in it as in the first.
    Frame &OpenInstance();
    void Publish()
    {
        // With input waiting, what the page would see is about to change
        // again: the publish after the last of it shows it all.
        if (!publisher || (queue && queue->HasWaiting())) {
            return;
        }
        // Publishing runs inside the add-in's modal loops too, whose code
        // takes no exceptions: a snapshot that cannot be made is reported
        // and the machine goes on, to publish the next one.
        try {
            publisher();
        } catch (const std::exception &error) {
            std::cerr << "sheethost: a snapshot could not be published: " << error.what()
                      << std::endl;
        }
    }
    // A character the code page has no byte for, which the platform's
    // keyboard could not have typed: it beeps instead.
    void Untypable(std::optional<uint64_t> seq)
    {
        if (seq) {
            takenSeq = seq;
        }
        MessageBeep(0);
        InputHandled();
        Publish();
    }
    // The frame's grid and its blocks added to the page's snapshot, each
    // made again only when what it shows has changed; answers the grid's
    // version.
    uint64_t AddGrid(const Frame &frame, POINT clientOrigin, PageSnapshot &page);
    void Shutdown();
    void LayOutWindows()
    {
        int count = static_cast<int>(frames.size());
        for (int i = 0; i < count; ++i) {
            frames[i]->SetBounds(BoundsFor(i, count, options.screenWidth, options.screenHeight));
        }
    }
};

Machine::Frame &Machine::State::AddFrame()
{
    int index = static_cast<int>(frames.size());
    Frame::Hooks hooks;
    hooks.canOpenSecondInstance = [this] { return frames.size() < kMaxInstances; };
    hooks.openSecondInstance = [this] {
        if (frames.size() < kMaxInstances) {
            OpenInstance();
        }
    };
    hooks.instanceTitles = [this] {
        std::vector<std::string> titles;
        for (const auto &frame : frames) {
            titles.push_back(frame->Title());
        }
        return titles;
    };
    hooks.activateInstance = [this](int number) {
        if (number >= 1 && number <= static_cast<int>(frames.size())) {
            frames[number - 1]->Activate();
        }
    };
    hooks.closeInstance = [this](int number) { closing = number; };
    auto frame = std::make_unique<Frame>(
        index + 1, module, std::move(hooks),
        BoundsFor(index, index + 1, options.screenWidth, options.screenHeight));
    Frame &added = *frame;
    frames.push_back(std::move(frame));
    LayOutWindows();
    // The file was read whole as sheethost started; one that has changed
    // since and no longer loads is said as the program's other troubles are.
    if (std::string error = OpenWorkbook(csvFile, added.Host().ActiveSheet()); !error.empty()) {
        Tell(error);
    }
    added.Changed();
    return added;
}

Machine::Frame &Machine::State::OpenInstance()
{
    Frame &frame = AddFrame();
    // A program's window takes the keyboard as it opens.
    frame.Activate();
    if (options.openAddIn) {
        frame.OpenAddIn();
        frame.AskManager(1);
    }
    return frame;
}

void Machine::State::CloseWaitingInstance()
{
    std::optional<int> number = std::exchange(closing, std::nullopt);
    if (!number || *number < 2 || *number > static_cast<int>(frames.size())) {
        return;
    }
    // Its host may be the current one; the scope goes before the host does.
    taskScope.reset();
    Frame &frame = *frames[*number - 1];
    if (frame.AddInOpen()) {
        frame.CloseAddIn();
    }
    if (closingWatcher) {
        closingWatcher(frame);
    }
    grids.erase(frame.Window());
    frames.erase(frames.begin() + (*number - 1));
    LayOutWindows();
}

uint64_t Machine::State::AddGrid(const Frame &frame, POINT clientOrigin, PageSnapshot &page)
{
    GridKey key = GridKeyOf(frame, clientOrigin);
    GridCache &cache = grids[frame.Window()];
    const bool sameSheet = cache.part.json && cache.key.sheet == key.sheet &&
                           cache.key.sheetRevision == key.sheetRevision;
    if (!sameSheet) {
        cache.cellsVersion = ++cellsVersions;
        cache.blocks.clear();
    }
    if (!cache.part.json || !(cache.key == key)) {
        cache.part = {frame.Window(), ++gridVersions,
                      std::make_shared<const std::string>(
                          GridJson(frame, clientOrigin, cache.cellsVersion, key.blocks))};
        cache.key = std::move(key);
    }
    for (const CellBlock &block : cache.key.blocks) {
        auto [kept, added] = cache.blocks.try_emplace(block);
        if (added) {
            kept->second = std::make_shared<const std::string>(CellBlockJson(frame, block));
        }
        page.blocks.push_back({frame.Window(), cache.cellsVersion, block, kept->second});
    }
    page.grids.push_back(cache.part);
    return cache.part.version;
}

void Machine::State::Shutdown()
{
    for (auto &frame : frames) {
        if (frame->AddInOpen()) {
            frame->CloseAddIn();
        }
    }
    taskScope.reset();
    win16::SetTaskSwitchCallback(nullptr);
    win16::SetInputSource(nullptr);
    frames.clear();
    grids.clear();
}

Machine::Machine() : state_(std::make_unique<State>()) {}

Machine::~Machine()
{
    state_->Shutdown();
}

std::string Machine::Start(const MachineOptions &options)
{
    State &s = *state_;
    s.csvFile = options.csvFile;
    if (options.csvFile) {
        if (std::string error = CheckCsvFile(*options.csvFile); !error.empty()) {
            return error;
        }
    }
    win16::ResetDesktop();
    win16::SetWindowsDirectory(options.windowsDirectory);
    s.notice.reset();
    s.newNotices.clear();
    win16::TakeProfileWriteFailure();
    if (auto problem = SettingsFolderProblem(options.windowsDirectory)) {
        s.Tell(std::move(*problem));
    }
    win16::SetScreenSize(options.screenWidth, options.screenHeight);
    std::string error = s.module.Load(options.modulePath);
    if (!error.empty()) {
        return error;
    }
    s.options = options;
    win16::SetTaskSwitchCallback([&s](uint16_t task) {
        if (task >= 1 && task <= s.frames.size()) {
            s.taskScope.reset();
            s.taskScope.emplace(s.frames[task - 1]->Host());
        }
    });
    s.OpenInstance();
    return "";
}

void Machine::SetEventQueue(EventQueue *queue)
{
    State &s = *state_;
    s.queue = queue;
    if (queue == nullptr) {
        s.input.reset();
        win16::SetInputSource(nullptr);
        return;
    }
    queue->SetScreenSizeHandler(
        [this](int16_t width, int16_t height) { SetScreenSize(width, height); });
    queue->SetUntypableHandler([&s](std::optional<uint64_t> seq) { s.Untypable(seq); });
    // The window manager's timers end the wait for input when they are
    // due, so that the top-level loop and the modal loops alike deliver
    // WM_TIMER on time: a held scroll bar keeps scrolling.
    queue->SetTimerSource([]() -> std::optional<std::chrono::milliseconds> {
        if (std::optional<uint64_t> wait = win16::MillisecondsToNextTimer()) {
            return std::chrono::milliseconds(*wait);
        }
        return std::nullopt;
    });
    s.input = std::make_unique<QueueInput>([&s] {
        // A modal loop is about to wait: what it waits in (a dialog that
        // has just opened, say) must be on the page before any input comes,
        // and the input it took last has been handled.
        s.CloseWaitingInstance();
        s.InputHandled();
        s.Publish();
        std::optional<uint64_t> seq;
        win16::InputEvent event = s.queue->Pop(&seq);
        if (seq) {
            s.takenSeq = seq;
        }
        return event;
    });
    win16::SetInputSource(s.input.get());
}

void Machine::SetPublisher(std::function<void()> publisher)
{
    state_->publisher = std::move(publisher);
}

void Machine::Publish()
{
    state_->Publish();
}

void Machine::HandleInput(const win16::InputEvent &event, std::optional<uint64_t> seq)
{
    State &s = *state_;
    if (seq) {
        s.takenSeq = seq;
    }
    win16::DispatchInput(event);
    // Back at the top level: no task's code runs any more.
    s.taskScope.reset();
    s.CloseWaitingInstance();
    s.InputHandled();
    s.CollectNotices();
}

void Machine::SetScreenSize(int16_t width, int16_t height)
{
    State &s = *state_;
    win16::SetScreenSize(width, height);
    s.options.screenWidth = width;
    s.options.screenHeight = height;
    s.LayOutWindows();
    s.Publish();
}

PageSnapshot Machine::TakePageSnapshot()
{
    State &s = *state_;
    // The add-in may have scrolled the sheet: the bars show it first.
    for (const auto &frame : s.frames) {
        frame->SyncScrollBars();
    }
    win16::Snapshot snapshot = win16::TakeSnapshot();
    PageSnapshot page;
    FrameLookup lookup = [&s, &page](const win16::WindowView &view) -> std::optional<HostWindow> {
        for (const auto &frame : s.frames) {
            if (frame->Window() == view.handle) {
                return HostWindow{frame.get(),
                                  s.AddGrid(*frame, {view.client.left, view.client.top}, page)};
            }
        }
        return std::nullopt;
    };
    page.version = Version();
    nlohmann::json json = SnapshotToJson(snapshot, page.version, lookup, s.handledSeq);
    json["notice"] = s.notice.value_or("");
    // A path need not be UTF-8: what is not is shown as U+FFFD.
    page.json = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return page;
}

uint64_t Machine::Version()
{
    State &s = *state_;
    std::vector<Fingerprint> now;
    for (const auto &frame : s.frames) {
        // The add-in may have scrolled the sheet: the bars show it first.
        frame->SyncScrollBars();
        now.push_back(FingerprintOf(*frame));
    }
    if (now != s.fingerprints) {
        s.fingerprints = std::move(now);
        ++s.hostChanges;
    }
    // The parts only ever grow, so their sum changes whenever one does.
    return win16::ScreenVersion() + s.hostChanges + s.seqChanges + s.noticeChanges;
}

std::optional<std::string> Machine::Notice() const
{
    return state_->notice;
}

std::vector<std::string> Machine::TakeNewNotices()
{
    state_->CollectNotices();
    return std::exchange(state_->newNotices, {});
}

Machine::Frame &Machine::FirstFrame()
{
    return *state_->frames.at(0);
}

Machine::Frame &Machine::OpenSecondInstance()
{
    State &s = *state_;
    if (s.frames.size() < 2) {
        s.OpenInstance();
    }
    return *s.frames.at(1);
}

Machine::Frame *Machine::SecondFrame()
{
    return state_->frames.size() > 1 ? state_->frames[1].get() : nullptr;
}

int Machine::InstanceCount() const
{
    return static_cast<int>(state_->frames.size());
}

void Machine::CloseAskedInstance()
{
    state_->CloseWaitingInstance();
}

void Machine::SetClosingWatcher(std::function<void(Frame &)> watcher)
{
    state_->closingWatcher = std::move(watcher);
}

} // namespace sheethost
