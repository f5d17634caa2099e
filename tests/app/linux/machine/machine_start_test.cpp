// Starting the machine: the add-in opened and named, a CSV file as the sheet,
// and the errors that name what is wrong.
#include "machine/event_queue.h"
#include "machine_fixture.h"
#include "support/page_snapshot_json.h"

#include <win16/profile.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Kind = win16::InputEvent::Kind;
using nlohmann::json;

// Starts a Machine from the fixture's options and checks what is there afterwards: the add-in's
// registration, the cells of a CSV file, or an error text and no instance. The refused starts
// change what Options() gives and use a local Machine, since Start answers a failure as a string
// that can be searched.
class MachineStart : public MachineTest {};

TEST_F(MachineStart, StartOpensTheAddInAndNamesItInTheAddInList)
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

TEST_F(MachineStart, StartErrorsNameWhatIsWrong)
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
        // A refused start leaves no instance behind, whether the module or the CSV file was at
        // fault.
        EXPECT_EQ(machine.InstanceCount(), 0);
    }
}

TEST_F(MachineStart, AModuleWithoutTheAddInEntriesIsRefusedNamingThem)
{
    sheethost::MachineOptions options = Options();
    options.modulePath = PROBE_MODULE; // a module, but no add-in
    sheethost::Machine machine;
    std::string error = machine.Start(options);
    // The names are looked for as one string, so their order and commas count too.
    EXPECT_NE(error.find("XLAUTOOPEN, XLAUTOCLOSE, XLADDINMANAGERINFO"), std::string::npos)
        << error;
    EXPECT_EQ(machine.InstanceCount(), 0);
}

TEST_F(MachineStart, ACsvFileBecomesTheSheet)
{
    ASSERT_EQ(StartOnCsv("Region,Q1\nNorth,12\n"), "");
    json cells = HostPart(1)["grid"]["cells"];
    // A cell is row, column, text and alignment: 12 stays text but goes right, words go left.
    EXPECT_EQ(cells, json::parse(R"([[0,0,"Region","left"],[0,1,"Q1","left"],)"
                                 R"([1,0,"North","left"],[1,1,"12","right"]])"));
}

} // namespace
