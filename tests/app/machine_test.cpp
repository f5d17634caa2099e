// The machine as the server drives it: starting and its errors, the
// snapshot JSON, input through the queue into modal loops, the second
// instance and the in-use message.
#include "app_fixture.h"
#include "event_queue.h"
#include "resources/resource_ids.h"
#include "support/page_snapshot_json.h"

#include <win16/profile.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count, which its runtime exports; the compiler ships
// no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#include <set>
#endif

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>

namespace {

using Kind = win16::InputEvent::Kind;
using nlohmann::json;

class Machine : public MachineTest {
protected:
    // The snapshot with each host window's grid in its place, as the page
    // puts them together.
    json Snapshot() { return tavixl_test::AssembledSnapshot(machine_->TakePageSnapshot()); }

    // The host part of the instance's main window.
    json HostPart(int number)
    {
        std::string title = number == 1 ? "Sheet host - Book1" : "Sheet host (2) - Book1";
        json snapshot = Snapshot();
        for (const json &window : snapshot["windows"]) {
            if (window["kind"] == "host" && window["host"]["title"] == title) {
                return window["host"];
            }
        }
        ADD_FAILURE() << "no main window titled " << title;
        return json::object();
    }

    static std::pair<int, int> Centre(const json &rect)
    {
        return {(rect[0].get<int>() + rect[2].get<int>()) / 2,
                (rect[1].get<int>() + rect[3].get<int>()) / 2};
    }

    void PushClick(sheethost::EventQueue &queue, std::pair<int, int> at)
    {
        queue.Push(At(Kind::PointerMove, at.first, at.second));
        queue.Push(At(Kind::ButtonDown, at.first, at.second));
        queue.Push(At(Kind::ButtonUp, at.first, at.second));
    }

    void PushKey(sheethost::EventQueue &queue, uint16_t key)
    {
        win16::InputEvent down = Key(key);
        queue.Push(down);
        down.kind = Kind::KeyUp;
        queue.Push(down);
    }

    // Hands the queue's events to the machine until it is empty, as the
    // server's top-level loop does.
    void Drain(sheethost::EventQueue &queue)
    {
        while (queue.HasWaiting()) {
            machine_->HandleInput(queue.Pop());
            machine_->Publish();
        }
    }
};

TEST_F(Machine, StartOpensTheAddInAndNamesItInTheAddInList)
{
    StartMachine();
    sheet::Host &host = machine_->FirstFrame().Host();
    ASSERT_EQ(host.Registrations().size(), 1u);
    EXPECT_EQ(host.Registrations()[0].functionText, "KORVIVistelXLL");
    ASSERT_EQ(host.AddIns().size(), 1u);
    EXPECT_EQ(host.AddIns()[0].name, "KORVI Vistel for Excel 5");
    EXPECT_EQ(host.AddIns()[0].path, TAVIXL_MODULE_PATH);
    EXPECT_EQ(win16::WindowsDirectory(), directory_);
    // The sample workbook is in the sheet.
    EXPECT_FALSE(host.ActiveSheet().Values().empty());
}

TEST_F(Machine, StartErrorsNameWhatIsWrong)
{
    Write("bad.csv", "\"open quote\n");
    const struct {
        std::string module;
        std::optional<std::filesystem::path> csv;
        std::string expected;
    } cases[] = {
        {"/nonexistent/tavixl.xll", std::nullopt, "/nonexistent/tavixl.xll"},
        {TAVIXL_MODULE_PATH, File("missing.csv"), "missing.csv"},
        {TAVIXL_MODULE_PATH, File("bad.csv"), "line 1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        sheethost::MachineOptions options = Options();
        options.modulePath = c.module;
        options.csvFile = c.csv;
        sheethost::Machine machine;
        std::string error = machine.Start(options);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(machine.InstanceCount(), 0);
    }
}

TEST_F(Machine, AModuleWithoutTheAddInEntriesIsRefusedNamingThem)
{
    sheethost::MachineOptions options = Options();
    options.modulePath = PROBE_MODULE; // a module, but no add-in
    sheethost::Machine machine;
    std::string error = machine.Start(options);
    EXPECT_NE(error.find("XLAUTOOPEN, XLAUTOCLOSE, XLADDINMANAGERINFO"), std::string::npos)
        << error;
    EXPECT_EQ(machine.InstanceCount(), 0);
}

TEST_F(Machine, ACsvFileBecomesTheSheet)
{
    ASSERT_EQ(StartOnCsv("Region,Q1\nNorth,12\n"), "");
    json cells = HostPart(1)["grid"]["cells"];
    EXPECT_EQ(cells, json::parse(R"([[0,0,"Region","left"],[0,1,"Q1","left"],)"
                                 R"([1,0,"North","left"],[1,1,"12","right"]])"));
}

TEST_F(Machine, SnapshotHasTheProtocolsShape)
{
    StartMachine();
    json snapshot = Snapshot();
    EXPECT_EQ(snapshot["screen"], json::parse(R"({"width":1024,"height":768})"));
    EXPECT_TRUE(snapshot["version"].is_number_unsigned());
    ASSERT_EQ(snapshot["windows"].size(), 1u);
    const json &window = snapshot["windows"][0];
    EXPECT_EQ(window["kind"], "host");
    EXPECT_EQ(window["text"], "Sheet host - Book1");
    EXPECT_EQ(window["rect"], json::parse("[0,0,1024,768]"));
    const json &host = window["host"];
    EXPECT_EQ(host["title"], "Sheet host - Book1");
    EXPECT_EQ(host["status"], "Ready");
    EXPECT_TRUE(host["menu"].is_null());
    std::vector<std::string> menus;
    for (const json &entry : host["menuBar"]) {
        menus.push_back(entry["text"]);
        EXPECT_EQ(entry["open"], false);
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"&Macro", "&Add-ins", "&Window"}));
    std::vector<std::string> keys;
    for (const json &entry : host["menuBar"]) {
        keys.push_back(entry["mnemonic"]);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"M", "A", "W"}));
    ASSERT_EQ(host["toolbar"].size(), 1u);
    EXPECT_EQ(host["toolbar"][0]["tip"], "KORVIVistelXLL");
    const json &grid = host["grid"];
    EXPECT_EQ(grid["zoom"], 100);
    EXPECT_EQ(grid["columns"][0],
              json::parse(R"({"index":0,"name":"A","left":)" +
                          std::to_string(window["client"][0].get<int>() + 40) + R"(,"width":64})"));
    EXPECT_EQ(grid["rows"][1]["name"], "2");
    EXPECT_EQ(grid["rows"][1]["height"], 17);
    EXPECT_EQ(grid["selection"], json::parse("[[0,0,0,0]]"));
    EXPECT_EQ(grid["active"], json::parse("[0,0]"));
    EXPECT_EQ(grid["fontSize"], 13);
    EXPECT_EQ(grid["paddingLeft"], 2);
    EXPECT_EQ(grid["paddingRight"], 3);
    EXPECT_EQ(window["caption"][3], window["client"][1]);
    // The bars lie across the client area, the grid below them and the
    // status bar below the grid.
    EXPECT_EQ(host["menuBarRect"][1], window["client"][1]);
    EXPECT_EQ(host["menuBarRect"][3], host["toolbarRect"][1]);
    EXPECT_EQ(host["toolbarRect"][3], grid["rect"][1]);
    for (const char *bar : {"menuBarRect", "toolbarRect"}) {
        EXPECT_EQ(host[bar][0], window["client"][0]) << bar;
        EXPECT_EQ(host[bar][2], window["client"][2]) << bar;
    }
    EXPECT_EQ(grid["rect"][3], host["statusRect"][1]);
    EXPECT_EQ(host["statusRect"][3], window["client"][3]);
}

TEST_F(Machine, TheHostsWindowIsTheGridAndItsCellsGetWhatTheScaledHeadingsLeave)
{
    StartMachine();
    for (auto [width, height] : {std::pair{1024, 768}, std::pair{640, 480}, std::pair{1600, 900}}) {
        for (int16_t zoom : {10, 100, 400}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height << " at " << zoom << "%");
            machine_->FirstFrame().Host().ActiveWindow().zoom = zoom;
            machine_->SetScreenSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
            json grid = HostPart(1)["grid"];
            const int gridWidth = grid["rect"][2].get<int>() - grid["rect"][0].get<int>();
            const int gridHeight = grid["rect"][3].get<int>() - grid["rect"][1].get<int>();
            const sheet::Window &window = machine_->FirstFrame().Host().ActiveWindow();
            EXPECT_EQ(window.width, gridWidth);
            EXPECT_EQ(window.height, gridHeight);
            EXPECT_EQ(window.CellWidth(zoom), gridWidth - grid["headerWidth"].get<int>());
            EXPECT_EQ(window.CellHeight(zoom), gridHeight - grid["headerHeight"].get<int>());
            EXPECT_EQ(grid["headerWidth"], sheet::Host::Scaled(40, zoom));
            EXPECT_EQ(Snapshot()["windows"][0]["rect"], json::array({0, 0, width, height}));
        }
    }
}

TEST_F(Machine, VersionChangesWithTheHostModelAndOnlyThen)
{
    StartMachine();
    uint64_t before = machine_->Version();
    EXPECT_EQ(machine_->Version(), before);
    machine_->FirstFrame().Host().ActiveWindow().zoom = 50;
    uint64_t after = machine_->Version();
    EXPECT_GT(after, before);
    EXPECT_EQ(Snapshot()["version"], after);
}

TEST_F(Machine, SnapshotNamesTheLastHandledInputsSeqWithANewVersion)
{
    StartMachine();
    EXPECT_EQ(Snapshot()["inputSeq"], 0);
    // A key released over the sheet changes nothing of what the page shows.
    win16::InputEvent release = Key('A');
    release.kind = Kind::KeyUp;
    machine_->HandleInput(release);
    const uint64_t before = machine_->Version();
    // The same with a seq: the snapshot names it, in a new version.
    machine_->HandleInput(release, 7);
    const uint64_t after = machine_->Version();
    EXPECT_GT(after, before);
    json snapshot = Snapshot();
    EXPECT_EQ(snapshot["inputSeq"], 7);
    EXPECT_EQ(snapshot["version"], after);
    // An input without a seq leaves it.
    machine_->HandleInput(release);
    EXPECT_EQ(Snapshot()["inputSeq"], 7);
}

TEST_F(Machine, PublishesOnceTheWaitingInputIsHandled)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    std::vector<uint64_t> published; // inputSeq of each
    machine_->SetPublisher([&] { published.push_back(Snapshot()["inputSeq"]); });
    // Three keys that came together: one snapshot, after the last, answers all.
    queue.PushAll({{Key(VK_DOWN), 1}, {Key(VK_DOWN), 2}, {Key(VK_RIGHT), 3}});
    while (queue.HasWaiting()) {
        std::optional<uint64_t> seq;
        win16::InputEvent event = queue.Pop(&seq);
        machine_->HandleInput(event, seq);
        machine_->Publish();
    }
    EXPECT_EQ(published, (std::vector<uint64_t>{3}));
    EXPECT_EQ(HostPart(1)["grid"]["active"], json::parse("[2,1]"));
    machine_->SetEventQueue(nullptr);
}

TEST_F(Machine, APublishThatFailsIsReportedAndTheMachineGoesOn)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    int attempts = 0;
    machine_->SetPublisher([&] {
        if (++attempts == 1) {
            throw std::runtime_error("no room for the snapshot");
        }
    });
    testing::internal::CaptureStderr();
    machine_->Publish();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported, "sheethost: a snapshot could not be published: no room for the snapshot\n");
    // The next one goes out.
    machine_->HandleInput(Key(VK_DOWN));
    machine_->Publish();
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(HostPart(1)["grid"]["active"], json::parse("[1,0]"));
    machine_->SetEventQueue(nullptr);
}

TEST_F(Machine, AnUntypableCharacterBeepsAndIsAnswered)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    std::vector<std::pair<int, uint64_t>> published; // beeps and inputSeq of each
    machine_->SetPublisher([&] {
        json snapshot = Snapshot();
        published.emplace_back(snapshot["beeps"], snapshot["inputSeq"]);
        if (snapshot["inputSeq"] == 8) {
            queue.Push(Key(VK_UP), 9); // the page answers what it sees
        }
    });
    const int before = Snapshot()["beeps"];
    win16::InputEvent character;
    character.kind = Kind::Character;
    queue.PushAll({{character, 4, true}, {Key(VK_DOWN), 5}});
    std::optional<uint64_t> seq;
    // The character goes no further than the queue: the key comes out.
    win16::InputEvent event = queue.Pop(&seq);
    EXPECT_EQ(event.kind, Kind::KeyDown);
    EXPECT_EQ(seq, 5u);
    // With the key still to handle, nothing was published yet.
    EXPECT_TRUE(published.empty());
    machine_->HandleInput(event, seq);
    machine_->Publish();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0], (std::pair<int, uint64_t>{before + 1, 5}));
    // Before another input, it is not published on its own either.
    queue.PushAll({{character, 6, true}, {Key(VK_UP), 7}});
    event = queue.Pop(&seq);
    EXPECT_EQ(published.size(), 1u);
    machine_->HandleInput(event, seq);
    // With nothing after it, it is answered at once, by its own number.
    queue.PushAll({{character, 8, true}});
    queue.Pop(&seq);
    EXPECT_EQ(seq, 9u);
    ASSERT_EQ(published.size(), 2u);
    EXPECT_EQ(published[1].second, 8u);
    EXPECT_EQ(published[1].first, before + 3);
    machine_->SetEventQueue(nullptr);
}

TEST_F(Machine, AGridIsMadeAgainOnlyWhenWhatItShowsChanges)
{
    StartMachine();
    auto gridOf = [&] { return machine_->TakePageSnapshot().grids.at(0); };
    const sheethost::GridPart first = gridOf();
    // The pointer and an open menu are not the grid's.
    machine_->HandleInput(At(Kind::PointerMove, 300, 300));
    const auto menu = Centre(HostPart(1)["menuBar"][0]["rect"]);
    machine_->HandleInput(At(Kind::ButtonDown, menu.first, menu.second));
    machine_->HandleInput(At(Kind::ButtonUp, menu.first, menu.second));
    ASSERT_FALSE(HostPart(1)["menu"].is_null());
    machine_->HandleInput(Key(VK_ESCAPE));
    const sheethost::GridPart same = gridOf();
    EXPECT_EQ(same.version, first.version);
    EXPECT_EQ(same.json, first.json) << "made again for nothing";

    sheet::Sheet &sheet = machine_->FirstFrame().Host().ActiveSheet();
    const sheet::Cell a1{0, 0};
    struct Change {
        const char *what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a value overwritten", [&] { sheet.SetValue(a1, sheet.Value(a1) + "!"); }},
        {"a column narrowed", [&] { sheet.SetColumnWidth(0, 30); }},
        {"the selection", [&] { machine_->HandleInput(Key(VK_DOWN)); }},
        {"the zoom", [&] { machine_->FirstFrame().Host().ActiveWindow().zoom = 50; }},
        {"the screen", [&] { machine_->SetScreenSize(800, 600); }},
    };
    uint64_t version = first.version;
    for (const Change &change : changes) {
        change.make();
        const sheethost::GridPart now = gridOf();
        EXPECT_GT(now.version, version) << change.what;
        json snapshot = Snapshot();
        EXPECT_EQ(snapshot["windows"][0]["host"]["gridVersion"], now.version) << change.what;
        json grid = snapshot["windows"][0]["host"]["grid"];
        grid.erase("cells");
        EXPECT_EQ(grid, json::parse(*now.json)) << change.what;
        version = now.version;
    }
}

// The cells' texts travel in blocks that cover what the window shows from
// its scroll position at every zoom: a zoom change names the same blocks,
// made once, and only a change of the sheet makes them again.
TEST_F(Machine, CellBlocksCoverEveryZoomAndChangeOnlyWithTheSheet)
{
    ASSERT_EQ(StartOnCsv("Region,Q1\nNorth,12\n"), "");
    sheet::Sheet &sheet = machine_->FirstFrame().Host().ActiveSheet();
    // A value at the far corner of what 10% shows, and one just beyond it.
    sheet.SetValue({600, 150}, "far");
    sheet.SetValue({16000, 250}, "beyond");
    sheet::Window &window = machine_->FirstFrame().Host().ActiveWindow();

    const sheethost::PageSnapshot first = machine_->TakePageSnapshot();
    for (int16_t zoom : {10, 100, 400}) {
        SCOPED_TRACE(zoom);
        window.zoom = zoom;
        const sheethost::PageSnapshot page = machine_->TakePageSnapshot();
        ASSERT_EQ(page.blocks.size(), first.blocks.size());
        for (size_t i = 0; i < page.blocks.size(); ++i) {
            EXPECT_EQ(page.blocks[i].block, first.blocks[i].block);
            EXPECT_EQ(page.blocks[i].cellsVersion, first.blocks[i].cellsVersion);
            EXPECT_EQ(page.blocks[i].json, first.blocks[i].json) << "made again for a zoom";
        }
        const json grid = tavixl_test::AssembledSnapshot(page)["windows"][0]["host"]["grid"];
        std::set<std::pair<int, int>> cells;
        for (const json &cell : grid["cells"]) {
            cells.emplace(cell[0], cell[1]);
        }
        for (const json &row : grid["rows"]) {
            for (const json &column : grid["columns"]) {
                const sheet::Cell at{row["index"].get<uint16_t>(), column["index"].get<uint8_t>()};
                EXPECT_EQ(cells.contains({at.row, at.column}), !sheet.Value(at).empty())
                    << at.row << "," << int{at.column};
            }
        }
        EXPECT_TRUE(cells.contains({600, 150}));
        EXPECT_FALSE(cells.contains({16000, 250}));
    }

    sheet.SetValue({0, 0}, "Area");
    const sheethost::PageSnapshot changed = machine_->TakePageSnapshot();
    ASSERT_FALSE(changed.blocks.empty());
    EXPECT_GT(changed.blocks[0].cellsVersion, first.blocks[0].cellsVersion);
}

TEST_F(Machine, InputsHandledInAModalLoopAreNamedWhileItRuns)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    std::vector<std::pair<std::string, uint64_t>> seen; // top window and inputSeq published
    const auto button = Centre(HostPart(1)["toolbar"][0]["rect"]);
    // Inside the dialog's loop, each once the last is answered, as the page
    // sends them: a move that changes nothing else, then Escape.
    machine_->SetPublisher([&] {
        json snapshot = Snapshot();
        seen.emplace_back(snapshot["windows"].back()["text"], snapshot["inputSeq"]);
        if (seen.back() == std::pair<std::string, uint64_t>{"KORVI Vistel 5.0", 3}) {
            queue.Push(At(Kind::PointerMove, button.first, button.second), 4);
        } else if (seen.back() == std::pair<std::string, uint64_t>{"KORVI Vistel 5.0", 4}) {
            queue.Push(Key(VK_ESCAPE), 5);
        }
    });
    queue.Push(At(Kind::PointerMove, button.first, button.second), 1);
    queue.Push(At(Kind::ButtonDown, button.first, button.second), 2);
    queue.Push(At(Kind::ButtonUp, button.first, button.second), 3);
    for (int i = 0; i < 3; ++i) {
        std::optional<uint64_t> seq;
        win16::InputEvent event = queue.Pop(&seq);
        machine_->HandleInput(event, seq);
    }
    const std::pair<std::string, uint64_t> inDialog{"KORVI Vistel 5.0", 4};
    EXPECT_NE(std::find(seen.begin(), seen.end(), inDialog), seen.end());
    json snapshot = Snapshot();
    EXPECT_EQ(snapshot["windows"].back()["text"], "Sheet host - Book1");
    EXPECT_EQ(snapshot["inputSeq"], 5);
    machine_->SetEventQueue(nullptr);
}

TEST_F(Machine, ToolbarButtonRunsTheCommandThroughTheQueuesModalLoop)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    std::vector<std::string> seen; // window texts published while the dialog ran
    machine_->SetPublisher([&] {
        json snapshot = Snapshot();
        std::string top = snapshot["windows"].back()["text"];
        if (seen.empty() || seen.back() != top) {
            seen.push_back(top);
            if (top == "KORVI Vistel 5.0") {
                PushKey(queue, VK_ESCAPE); // cancels the dialog from inside its loop
            }
        }
    });
    PushClick(queue, Centre(HostPart(1)["toolbar"][0]["rect"]));
    Drain(queue);
    // The click came with nothing waiting behind it: the dialog is the first
    // snapshot, the host's window the next.
    EXPECT_EQ(seen, (std::vector<std::string>{"KORVI Vistel 5.0", "Sheet host - Book1"}));
    EXPECT_EQ(machine_->FirstFrame().Host().ActiveWindow().zoom, 100);
    machine_->SetEventQueue(nullptr);
}

// What the page would otherwise work out, as the zoom dialog's JSON says
// it: each control's kind, mnemonic, label and group box, the slider's
// value text, a list's geometry, the caption.
TEST_F(Machine, TheDialogsJsonSaysWhatThePageWouldOtherwiseWorkOut)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    json dialog;
    machine_->SetPublisher([&] {
        json snapshot = Snapshot();
        if (dialog.is_null() && snapshot["windows"].back()["kind"] == "dialog") {
            dialog = snapshot["windows"].back();
            PushKey(queue, VK_ESCAPE);
        }
    });
    PushClick(queue, Centre(HostPart(1)["toolbar"][0]["rect"]));
    Drain(queue);
    machine_->SetPublisher(nullptr);
    machine_->SetEventQueue(nullptr);
    ASSERT_FALSE(dialog.is_null());

    auto byId = [&](int id) {
        for (const json &control : dialog["children"]) {
            if (control["id"] == id) {
                return control;
            }
        }
        ADD_FAILURE() << "no control " << id;
        return json::object();
    };
    auto byText = [&](const std::string &text) {
        for (const json &control : dialog["children"]) {
            if (control["text"] == text) {
                return control;
            }
        }
        ADD_FAILURE() << "no control " << text;
        return json::object();
    };
    json box;
    for (const json &control : dialog["children"]) {
        if (control["kind"] == "group-box") {
            box = control;
        }
    }
    ASSERT_FALSE(box.is_null());
    EXPECT_EQ(byId(IDOK)["kind"], "default-push");
    EXPECT_EQ(byId(IDCANCEL)["kind"], "push");
    EXPECT_EQ(byId(IDC_FIT_SELECTION)["mnemonic"], "F");
    EXPECT_EQ(byId(IDCANCEL)["mnemonic"], "");
    const json zoomLabel = byText("&Zoom:");
    EXPECT_EQ(zoomLabel["kind"], "static-right");
    EXPECT_EQ(zoomLabel["mnemonic"], "Z");
    EXPECT_EQ(byId(IDC_MIN_LABEL)["kind"], "static-left");
    const json edit = byId(IDC_ZOOM_EDIT);
    EXPECT_EQ(edit["kind"], "edit");
    EXPECT_EQ(edit["label"], zoomLabel["handle"]);
    EXPECT_EQ(edit["group"], box["handle"]);
    const json slider = byId(IDC_SLIDER);
    EXPECT_EQ(slider["kind"], "slider");
    EXPECT_EQ(slider["label"], 0) << "no label's mnemonic reaches the slider";
    EXPECT_EQ(slider["group"], box["handle"]);
    EXPECT_EQ(slider["valueText"], std::to_string(slider["position"].get<int>()) + "%");
    const json list = byId(IDC_FIXED_LIST);
    EXPECT_EQ(list["kind"], "list");
    EXPECT_EQ(list["label"], byId(IDC_FIXED_LABEL)["handle"]);
    EXPECT_EQ(list["group"], 0);
    EXPECT_EQ(list["itemHeight"], 13);
    // The entries lie inside the list's border.
    for (int side : {0, 1}) {
        EXPECT_EQ(list["itemArea"][side], list["rect"][side].get<int>() + 1);
    }
    EXPECT_EQ(list["itemArea"][3], list["rect"][3].get<int>() - 1);
    const json &rect = dialog["rect"];
    EXPECT_EQ(dialog["caption"], json::array({rect[0].get<int>() + 4, rect[1].get<int>() + 4,
                                              rect[2].get<int>() - 4, dialog["client"][1]}));
    EXPECT_TRUE(edit["caption"].is_null());
}

// Bytes the program has taken from the heap and not given back.
size_t AllocatedBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(Machine, MemoryStaysFlatOverTenThousandDialogRunsOnceWarm)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    int opened = 0;
    machine_->SetPublisher([&] {
        if (win16::ActiveModalWindow() != 0 && !queue.HasWaiting()) {
            opened++;
            PushKey(queue, VK_ESCAPE);
        }
    });
    const auto button = Centre(HostPart(1)["toolbar"][0]["rect"]);
    auto runDialogs = [&](int runs) {
        for (int i = 0; i < runs; i++) {
            PushClick(queue, button);
            Drain(queue);
        }
    };
    // As many runs first, to fill whatever is bounded, such as the host's
    // log, and the allocator's own lists.
    runDialogs(10000);
    size_t before = AllocatedBytes();
    runDialogs(10000);
    size_t after = AllocatedBytes();
    EXPECT_EQ(opened, 20000);
    // Growing by as little as a byte a run would show.
    EXPECT_LT(after, before + 10000) << "grew from " << before << " to " << after;
    machine_->SetPublisher(nullptr);
    machine_->SetEventQueue(nullptr);
}

TEST_F(Machine, MacroMenuListsTheCommandAndRunsIt)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    PushClick(queue, Centre(HostPart(1)["menuBar"][0]["rect"]));
    Drain(queue);
    json menu = HostPart(1)["menu"];
    ASSERT_EQ(menu["items"].size(), 1u);
    EXPECT_EQ(menu["items"][0]["text"], "KORVIVistelXLL");
    EXPECT_EQ(HostPart(1)["menuBar"][0]["open"], true);

    bool dialogOpened = false;
    machine_->SetPublisher([&] {
        if (!dialogOpened && win16::ActiveModalWindow() != 0) {
            dialogOpened = true;
            PushKey(queue, VK_ESCAPE);
        }
    });
    PushClick(queue, Centre(menu["items"][0]["rect"]));
    Drain(queue);
    EXPECT_TRUE(dialogOpened);
    EXPECT_TRUE(HostPart(1)["menu"].is_null());
    machine_->SetEventQueue(nullptr);
}

TEST_F(Machine, MenusCloseOnEscapeAndOnAClickElsewhere)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    json bar = HostPart(1)["menuBar"];
    for (int closing = 0; closing < 2; ++closing) {
        SCOPED_TRACE(closing == 0 ? "escape" : "click elsewhere");
        PushClick(queue, Centre(bar[1]["rect"]));
        Drain(queue);
        json menu = HostPart(1)["menu"];
        ASSERT_FALSE(menu.is_null());
        EXPECT_EQ(menu["items"][0]["text"], "KORVI Vistel for Excel 5");
        if (closing == 0) {
            PushKey(queue, VK_ESCAPE);
            Drain(queue);
        } else {
            PushClick(queue, {900, 400});
            Drain(queue);
        }
        EXPECT_TRUE(HostPart(1)["menu"].is_null());
    }
    machine_->SetEventQueue(nullptr);
}

TEST_F(Machine, MenusWorkFromTheKeyboard)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    // The open menu's text and its highlighted item's, or "" for none.
    auto shown = [&]() -> std::pair<std::string, std::string> {
        json host = HostPart(1);
        if (host["menu"].is_null()) {
            return {"", ""};
        }
        std::string open;
        for (const json &entry : host["menuBar"]) {
            if (entry["open"] == true) {
                open = entry["text"];
            }
        }
        std::string highlighted;
        for (const json &item : host["menu"]["items"]) {
            if (item["highlighted"] == true) {
                highlighted = item["text"];
            }
        }
        return {open, highlighted};
    };
    using Shown = std::pair<std::string, std::string>;
    win16::Modifiers alt;
    alt.alt = true;
    machine_->HandleInput(Key('W', alt));
    EXPECT_EQ(shown(), (Shown{"&Window", "&New Instance"}));
    machine_->HandleInput(Key(VK_RIGHT)); // round to the first menu
    EXPECT_EQ(shown(), (Shown{"&Macro", "KORVIVistelXLL"}));
    machine_->HandleInput(Key(VK_DOWN)); // its only item again
    EXPECT_EQ(shown(), (Shown{"&Macro", "KORVIVistelXLL"}));
    machine_->HandleInput(Key(VK_LEFT));
    EXPECT_EQ(shown(), (Shown{"&Window", "&New Instance"}));
    machine_->HandleInput(Key(VK_ESCAPE));
    EXPECT_EQ(shown(), (Shown{"", ""}));

    // Opened with the mouse, nothing is highlighted until the pointer is
    // over an item.
    const json bar = HostPart(1)["menuBar"];
    PushClick(queue, Centre(bar[0]["rect"]));
    Drain(queue);
    EXPECT_EQ(shown(), (Shown{"&Macro", ""}));
    const auto item = Centre(HostPart(1)["menu"]["items"][0]["rect"]);
    machine_->HandleInput(At(Kind::PointerMove, item.first, item.second));
    EXPECT_EQ(shown(), (Shown{"&Macro", "KORVIVistelXLL"}));

    // Enter runs the highlighted command: its dialog opens and is cancelled.
    bool dialogOpened = false;
    machine_->SetPublisher([&] {
        if (!dialogOpened && win16::ActiveModalWindow() != 0) {
            dialogOpened = true;
            PushKey(queue, VK_ESCAPE);
        }
    });
    PushKey(queue, VK_RETURN);
    Drain(queue);
    EXPECT_TRUE(dialogOpened);
    EXPECT_EQ(shown(), (Shown{"", ""}));
    machine_->SetEventQueue(nullptr);
}

TEST_F(Machine, WindowMenuOpensASecondInstanceThatGetsTheInUseMessage)
{
    StartMachine();
    sheethost::EventQueue queue;
    machine_->SetEventQueue(&queue);
    PushClick(queue, Centre(HostPart(1)["menuBar"][2]["rect"]));
    Drain(queue);
    json item = HostPart(1)["menu"]["items"][0];
    EXPECT_EQ(item["text"], "&New Instance");
    EXPECT_EQ(item["enabled"], true);
    PushClick(queue, Centre(item["rect"]));
    Drain(queue);
    ASSERT_EQ(machine_->InstanceCount(), 2);
    sheethost::Machine::Frame &second = *machine_->SecondFrame();
    EXPECT_EQ(second.Host().AddIns()[0].name, "KORVI Vistel for Excel 5");
    ASSERT_EQ(second.Host().Registrations().size(), 1u);

    // The two share the screen, so that both show.
    EXPECT_EQ(Snapshot()["windows"][0]["rect"], json::parse("[0,0,512,768]"));
    EXPECT_EQ(Snapshot()["windows"][1]["rect"], json::parse("[512,0,1024,768]"));
    std::vector<std::string> boxes;
    json boxControls = json::array(); // [class, text, id, default] each
    second.Host().ClearLog();
    // While the message box shows, the page would see it and answer it: OK
    // on it, then Cancel on the first's dialog, which the box's end leaves
    // behind the second's window.
    machine_->SetPublisher([&] {
        json snapshot = Snapshot();
        const json *dialog = nullptr;
        for (const json &window : snapshot["windows"]) {
            if (window["text"] == "KORVI Vistel 5.0") {
                dialog = &window;
            }
            if (window["kind"] == "messagebox" && boxes.empty()) {
                boxes.push_back(window["text"]);
                for (const json &control : window["children"]) {
                    boxControls.push_back({control["className"], control["text"], control["id"],
                                           control["isDefault"]});
                }
                PushKey(queue, VK_RETURN);
                for (const json &control : (*dialog)["children"]) {
                    if (control["id"] == IDCANCEL) {
                        PushClick(queue, Centre(control["rect"]));
                    }
                }
            }
        }
    });
    auto secondButton = Centre(HostPart(2)["toolbar"][0]["rect"]);
    PushClick(queue, Centre(HostPart(1)["toolbar"][0]["rect"]));
    PushClick(queue, secondButton); // inside the first's dialog loop
    Drain(queue);
    machine_->SetPublisher(nullptr);
    EXPECT_EQ(boxes, (std::vector<std::string>{"KORVI Vistel 5.001"}));
    // The stop icon, the text and OK alone, as the page gets them.
    EXPECT_EQ(boxControls, json::parse(R"([["icon", "hand", -1, false],
        ["static", "KORVI Vistel cannot be used by two or more instances of Word at the same time.",
         -1, false],
        ["button", "OK", 1, true]])"));
    EXPECT_EQ(win16::ActiveModalWindow(), 0);
    // The second host's command asked only for its window.
    bool askedOnlyForItsWindow = !second.Host().Log().empty();
    for (const sheet::CallRecord &call : second.Host().Log()) {
        askedOnlyForItsWindow &= call.function == sheet::kFnGetHwnd;
    }
    second.Host().ClearLog();
    EXPECT_TRUE(askedOnlyForItsWindow);

    // At most two instances.
    PushClick(queue, Centre(HostPart(1)["menuBar"][2]["rect"]));
    Drain(queue);
    EXPECT_EQ(HostPart(1)["menu"]["items"][0]["enabled"], false);
    machine_->SetEventQueue(nullptr);
}

TEST_F(Machine, StoppingClosesTheAddInInEveryInstance)
{
    StartMachine();
    sheethost::Machine::Frame &second = machine_->OpenSecondInstance();
    EXPECT_TRUE(second.Host().HasName("KORVIVistelXLL"));
    EXPECT_EQ(&machine_->OpenSecondInstance(), &second); // no third
    sheet::Host *hosts[] = {&machine_->FirstFrame().Host(), &second.Host()};
    for (sheet::Host *host : hosts) {
        host->ClearLog();
    }
    // Closing happens in the destructor; the hosts go with the machine, so
    // look at what the add-in did through a frame's close first.
    EXPECT_EQ(second.CloseAddIn(), 1);
    EXPECT_FALSE(second.Host().HasName("KORVIVistelXLL"));
    EXPECT_TRUE(machine_->FirstFrame().Host().HasName("KORVIVistelXLL"));
    EXPECT_FALSE(second.AddInOpen());
    EXPECT_TRUE(machine_->FirstFrame().AddInOpen());
}

} // namespace
