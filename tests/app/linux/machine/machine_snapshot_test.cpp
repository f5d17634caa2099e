// The snapshot the page draws: its shape, the host window's grid, when its
// version changes, and the grids and cell blocks it names.
#include "code_page.h"
#include "machine/event_queue.h"
#include "machine/snapshot_json.h"
#include "machine_fixture.h"
#include "resources/resource_ids.h"
#include "support/page_snapshot_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Kind = win16::InputEvent::Kind;
using nlohmann::json;

// Adds nothing to MachineTest; it only gives these tests a suite name of their own.
class MachineSnapshot : public MachineTest {};

TEST_F(MachineSnapshot, SnapshotHasTheProtocolsShape)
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
    // The menu bar and the system menu box are the window manager's.
    std::vector<std::string> menus;
    for (const json &entry : window["menuBar"]) {
        menus.push_back(entry["text"]);
        EXPECT_EQ(entry["open"], false);
        EXPECT_EQ(entry["popup"], true);
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"&Macro", "&Add-ins", "&Window"}));
    std::vector<std::string> keys;
    for (const json &entry : window["menuBar"]) {
        keys.push_back(entry["mnemonic"]);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"M", "A", "W"}));
    // The toolbar's button and zoom box are the window's controls, with
    // their tips, and the box's key.
    const json &button = HostControl(1, 100);
    EXPECT_EQ(button["kind"], "push");
    EXPECT_EQ(button["text"], "Zoom");
    EXPECT_EQ(button["enabled"], true);
    const json &box = HostControl(1, 103);
    EXPECT_EQ(box["kind"], "combobox");
    EXPECT_EQ(box["dropped"], false);
    EXPECT_EQ(HostControl(1, 1001)["text"], "100%");
    EXPECT_EQ(
        host["tips"],
        json::array({{{"handle", button["handle"]}, {"tip", "KORVIVistelXLL"}, {"mnemonic", ""}},
                     {{"handle", box["handle"]}, {"tip", "Zoom box (Alt+Z)"}, {"mnemonic", "Z"}}}));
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
    // The menu bar lies between the caption and the client area, as tall
    // as the host frame's own bar was; the system menu box at the
    // caption's left.
    EXPECT_EQ(window["caption"][3], window["menuBarRect"][1]);
    EXPECT_EQ(window["menuBarRect"][3], window["client"][1]);
    EXPECT_EQ(window["menuBarRect"][3].get<int>() - window["menuBarRect"][1].get<int>(),
              sheethost::kMenuBarHeight);
    EXPECT_EQ(window["systemMenuBox"]["rect"][0], window["caption"][0]);
    EXPECT_EQ(window["systemMenuBox"]["open"], false);
    // The toolbar lies across the client area, the grid below it and the
    // status bar below the grid and its horizontal scroll bar, the
    // vertical one at the grid's right.
    EXPECT_EQ(host["toolbarRect"][1], window["client"][1]);
    EXPECT_EQ(host["toolbarRect"][3], grid["rect"][1]);
    for (const json *control : {&button, &box}) {
        EXPECT_GE((*control)["rect"][1], host["toolbarRect"][1]) << (*control)["kind"];
        EXPECT_LE((*control)["rect"][3], host["toolbarRect"][3]) << (*control)["kind"];
    }
    for (const char *bar : {"menuBarRect"}) {
        EXPECT_EQ(window[bar][0], window["client"][0]) << bar;
        EXPECT_EQ(window[bar][2], window["client"][2]) << bar;
    }
    EXPECT_EQ(host["toolbarRect"][0], window["client"][0]);
    EXPECT_EQ(host["toolbarRect"][2], window["client"][2]);
    // The grid is the client area of the host's grid window, a child of
    // the main window whose own bars lie at its right and bottom.
    json gridWindow;
    for (const json &child : window["children"]) {
        if (child["handle"] == host["gridWindow"]) {
            gridWindow = child;
        }
    }
    ASSERT_TRUE(gridWindow.is_object());
    EXPECT_EQ(gridWindow["className"], "SheetGrid");
    EXPECT_EQ(gridWindow["client"], grid["rect"]);
    EXPECT_EQ(grid["rect"][3], gridWindow["horizontalBar"]["rect"][1]);
    EXPECT_EQ(gridWindow["horizontalBar"]["rect"][3], host["statusRect"][1]);
    EXPECT_EQ(grid["rect"][2], gridWindow["verticalBar"]["rect"][0]);
    EXPECT_EQ(gridWindow["verticalBar"]["rect"][2], window["client"][2]);
    EXPECT_EQ(gridWindow["scrollCorner"][3], host["statusRect"][1]);
    EXPECT_EQ(host["statusRect"][3], window["client"][3]);
}

// Runs three screen sizes against three zooms. The screen alone fixes the grid's outer size; the
// headings grow and shrink with the zoom, and the cells get the remainder.
TEST_F(MachineSnapshot, TheHostsWindowIsTheGridAndItsCellsGetWhatTheScaledHeadingsLeave)
{
    StartMachine();
    for (auto [width, height] : {std::pair{1024, 768}, std::pair{640, 480}, std::pair{1600, 900}}) {
        for (int16_t zoom : {10, 100, 400}) {
            SCOPED_TRACE(testing::Message() << width << "x" << height << " at " << zoom << "%");
            // Written straight into the host's model, without telling the machine. The next
            // snapshot has to pick it up by itself.
            machine_->FirstFrame().Host().ActiveWindow().zoom = zoom;
            machine_->SetScreenSize(static_cast<int16_t>(width), static_cast<int16_t>(height));
            json grid = HostPart(1)["grid"];
            const int gridWidth = grid["rect"][2].get<int>() - grid["rect"][0].get<int>();
            const int gridHeight = grid["rect"][3].get<int>() - grid["rect"][1].get<int>();
            const sheet::Window &window = machine_->FirstFrame().Host().ActiveWindow();
            // The model's window size takes in the headings, so it equals the whole grid rectangle
            // at any of the zooms.
            EXPECT_EQ(window.width, gridWidth);
            EXPECT_EQ(window.height, gridHeight);
            // Headings and cells must add up to the grid's width. The heading's own width is
            // pinned separately below, so an error shared by both sides of this sum would still
            // show.
            EXPECT_EQ(window.CellWidth(zoom), gridWidth - grid["headerWidth"].get<int>());
            EXPECT_EQ(window.CellHeight(zoom), gridHeight - grid["headerHeight"].get<int>());
            EXPECT_EQ(grid["headerWidth"], sheet::Host::Scaled(40, zoom));
            EXPECT_EQ(Snapshot()["windows"][0]["rect"], json::array({0, 0, width, height}));
        }
    }
}

// Asking for the version must not move it, a change to the model must raise it, and the snapshot
// must carry the same number.
TEST_F(MachineSnapshot, VersionChangesWithTheHostModelAndOnlyThen)
{
    StartMachine();
    uint64_t before = machine_->Version();
    EXPECT_EQ(machine_->Version(), before);
    // No method of the machine is called for this change, so Version() has to notice it by looking
    // at the host.
    machine_->FirstFrame().Host().ActiveWindow().zoom = 50;
    uint64_t after = machine_->Version();
    EXPECT_GT(after, before);
    EXPECT_EQ(Snapshot()["version"], after);
}

TEST_F(MachineSnapshot, AGridIsMadeAgainOnlyWhenWhatItShowsChanges)
{
    StartMachine();
    auto gridOf = [&] { return machine_->TakePageSnapshot().grids.at(0); };
    const sheethost::GridPart first = gridOf();
    // The pointer and an open menu are not the grid's.
    machine_->HandleInput(At(Kind::PointerMove, 300, 300));
    RunSteps({
        ClickStep([&] { return BarItem(1, "&Macro"); }),
        Check([&] { ASSERT_FALSE(OpenMenu().is_null()); }),
        KeyStep(VK_ESCAPE),
        KeyStep(VK_ESCAPE),
    });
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
// A block's text is written out directly, not built as a JSON value first:
// it must be the very text the JSON library writes of the same runs of
// cells, every byte of the code page among them.
TEST_F(MachineSnapshot, ACellBlocksTextIsWhatTheJsonLibraryWritesOfItsRuns)
{
    StartMachine();
    sheet::Sheet &sheet = machine_->FirstFrame().Host().ActiveSheet();
    std::string every;
    // Byte 0 is left out; the other 255 values are all there.
    for (int byte = 1; byte < 256; ++byte) {
        every += static_cast<char>(byte);
    }
    const std::string controls("\x01\x1f\x7f", 3);
    // Bytes above 0x7f are not valid UTF-8 by themselves, and the library's dump() throws on such
    // text. That is why the expected runs pass these strings through CodePageToUtf8 first.
    const std::string high = "\x80\x81\x9f\xa0\xe9\xff";
    // Placed to show where runs and blocks end. Columns 0 and 1 of row 0 touch and share a run,
    // "lr" for a text and a number; in row 1 the empty column 4 starts a new run at 5. A block has
    // 64 rows and 32 columns, so {63, 7} and {0, 31} are still in the first one, and {64, 0} and
    // {0, 32} are not.
    const std::vector<std::pair<sheet::Cell, std::string>> values = {
        {{0, 0}, "plain"},
        {{0, 1}, "12"},
        {{0, 31}, "-3.5"},
        {{1, 2}, "say \"hi\""},
        {{1, 3}, "back\\slash / slash"},
        {{1, 5}, "after a gap"},
        {{3, 4}, "tab\tline\nreturn\rbell\aform\fback\b"},
        {{4, 5}, controls},
        {{5, 6}, high},
        {{6, 8}, every},
        {{63, 7}, "TRUE"},
        {{64, 0}, "the next block's"},
        {{0, 32}, "the next block's too"},
    };
    // On an empty sheet: the sample's cells would be runs of their own.
    while (!sheet.Values().empty()) {
        // The loop ends only because this call takes the entry out of Values(). Fetching begin()
        // afresh each round avoids keeping an iterator to an entry that is gone.
        sheet.SetValue(sheet.Values().begin()->first, "");
    }
    for (const auto &[cell, text] : values) {
        sheet.SetValue(cell, text);
    }
    // [row, first column, alignments, text, ...]
    const json expected = {
        {0, 0, "lr", "plain", "12"},
        {0, 31, "r", "-3.5"},
        {1, 2, "ll", "say \"hi\"", "back\\slash / slash"},
        {1, 5, "l", "after a gap"},
        {3, 4, "l", "tab\tline\nreturn\rbell\aform\fback\b"},
        {4, 5, "l", controls},
        {5, 6, "l", sheethost::CodePageToUtf8(high)},
        {6, 8, "l", sheethost::CodePageToUtf8(every)},
        {63, 7, "l", "TRUE"},
    };
    // Compares text and not parsed values, so the choice of escapes and the absence of spaces
    // count too.
    EXPECT_EQ(sheethost::CellBlockJson(machine_->FirstFrame(), {0, 0}), expected.dump());
    // A block without values is an empty array, not an empty string or null.
    EXPECT_EQ(sheethost::CellBlockJson(machine_->FirstFrame(), {5, 0}), "[]");
}

// Compares the blocks named at three zooms, after scrolling away and back, and after an edit. Only
// the edit may give new ones.
TEST_F(MachineSnapshot, CellBlocksCoverEveryZoomAndChangeOnlyWithTheSheet)
{
    ASSERT_EQ(StartOnCsv("Region,Q1\nNorth,12\n"), "");
    sheet::Sheet &sheet = machine_->FirstFrame().Host().ActiveSheet();
    // A value at the far corner of what 10% shows, and one just beyond it.
    sheet.SetValue({600, 150}, "far");
    // Row 16000 falls in block row 250, as 16000 / 64 is 250, far from what the window shows at
    // the top of the sheet even at 10%.
    sheet.SetValue({16000, 250}, "beyond");
    sheet::Window &window = machine_->FirstFrame().Host().ActiveWindow();

    // Taken before the loop touches the zoom, and the reference for everything below. It must
    // already name the blocks that 10% needs.
    const sheethost::PageSnapshot first = machine_->TakePageSnapshot();
    for (int16_t zoom : {10, 100, 400}) {
        SCOPED_TRACE(zoom);
        window.zoom = zoom;
        const sheethost::PageSnapshot page = machine_->TakePageSnapshot();
        // Stops the test on a mismatch, as the loop indexes both lists with one counter.
        ASSERT_EQ(page.blocks.size(), first.blocks.size());
        for (size_t i = 0; i < page.blocks.size(); ++i) {
            EXPECT_EQ(page.blocks[i].block, first.blocks[i].block);
            EXPECT_EQ(page.blocks[i].cellsVersion, first.blocks[i].cellsVersion);
            EXPECT_EQ(page.blocks[i].json, first.blocks[i].json) << "made again for a zoom";
        }
        const json grid = tavixl_test::AssembledSnapshot(page)["windows"][0]["host"]["grid"];
        // The row and column of the cells that the page would receive, whichever block brought
        // them.
        std::set<std::pair<int, int>> cells;
        for (const json &cell : grid["cells"]) {
            cells.emplace(cell[0], cell[1]);
        }
        for (const json &row : grid["rows"]) {
            for (const json &column : grid["columns"]) {
                const sheet::Cell at{row["index"].get<uint16_t>(), column["index"].get<uint8_t>()};
                // Checks both directions for the rows and columns shown: a cell with a value must
                // have been sent, and an empty one must not. The column is a uint8_t, which a
                // stream prints as a character, hence the int in the message.
                EXPECT_EQ(cells.contains({at.row, at.column}), !sheet.Value(at).empty())
                    << at.row << "," << int{at.column};
            }
        }
        // Holds at 400% too, where far fewer cells fit on the screen, because the choice of blocks
        // does not follow the zoom. Row 600 and column 150 lie in block row 9 and block column 4,
        // counted from 0.
        EXPECT_TRUE(cells.contains({600, 150}));
        EXPECT_FALSE(cells.contains({16000, 250}));
    }

    // Scrolled away and back: the blocks shown before are not made again.
    window.zoom = 10;
    // Row 8000 is the first of block row 125. No value lies near it, yet the page must still name
    // blocks there.
    window.scroll = {8000, 0};
    const sheethost::PageSnapshot away = machine_->TakePageSnapshot();
    ASSERT_FALSE(away.blocks.empty());
    EXPECT_NE(away.blocks[0].block, first.blocks[0].block);
    window.scroll = {0, 0};
    const sheethost::PageSnapshot back = machine_->TakePageSnapshot();
    ASSERT_EQ(back.blocks.size(), first.blocks.size());
    for (size_t i = 0; i < back.blocks.size(); ++i) {
        EXPECT_EQ(back.blocks[i].json, first.blocks[i].json) << "made again after a scroll";
    }

    // Overwrites "Region" in A1, which lies in the first block, so the checks look at blocks[0]
    // alone.
    sheet.SetValue({0, 0}, "Area");
    const sheethost::PageSnapshot changed = machine_->TakePageSnapshot();
    ASSERT_FALSE(changed.blocks.empty());
    EXPECT_GT(changed.blocks[0].cellsVersion, first.blocks[0].cellsVersion);
    // The first snapshot still has its old text: an edit makes a new block and leaves those
    // already handed out as they were.
    EXPECT_NE(changed.blocks[0].json, first.blocks[0].json);
}

// What the page would otherwise work out, as the zoom dialog's JSON says
// it: each control's kind, mnemonic, label and group box, the slider's
// value text, a list's geometry, the caption.
TEST_F(MachineSnapshot, TheDialogsJsonSaysWhatThePageWouldOtherwiseWorkOut)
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
    PushClick(queue, ToolbarButton(1));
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

} // namespace
