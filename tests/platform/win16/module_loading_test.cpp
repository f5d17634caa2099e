// The module loader: the entry called with the instance at load, WEP at
// unload, exports looked up in capitals, and loads that fail with a text
// that says why.
#include "module_probe.h"
#include "window_test_support.h"

#include <fstream>

using namespace win16;

namespace {

// Kept outside the fixture because the hook is a plain function, which has no fixture to reach it
// through.
std::vector<int16_t> exits; // the exit kinds the probe's WEP was called with

void RecordExit(int16_t exitType)
{
    exits.push_back(exitType);
}

class ModuleTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // The vector outlives each test, so what an earlier module's exit left must go.
        exits.clear();
    }

    // Goes through the module's own export, so the module must still be loaded: GetModuleProc
    // aborts on a freed handle. Answers null when the export is not found.
    static ProbeRecord *RecordOf(HINSTANCE module)
    {
        auto proc = reinterpret_cast<ProbeRecordProc>(GetModuleProc(module, "ProbeRecord"));
        return proc != nullptr ? proc() : nullptr;
    }
};

TEST_F(ModuleTest, LoadingCallsTheEntryWithTheNewInstance)
{
    std::string error = "untouched";
    HINSTANCE module = LoadModule(PROBE_MODULE, &error);
    ASSERT_NE(module, 0) << error;
    // The string started as "untouched", so this shows that a successful load empties it.
    EXPECT_EQ(error, "");
    ProbeRecord *record = RecordOf(module);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->entryCalls, 1);
    EXPECT_EQ(record->entryInstance, module);
    EXPECT_EQ(record->dataSegment, 0);
    EXPECT_EQ(record->heapSize, 0);
    EXPECT_STREQ(record->commandLine, "");
    // What the entry registered is found through the instance.
    char text[32];
    // The answer is the length without the terminator; "from the module" has 15 characters.
    EXPECT_EQ(LoadString(module, kProbeString, text, sizeof text), 15);
    EXPECT_STREQ(text, "from the module");
    FreeModule(module);
}

TEST_F(ModuleTest, ExportsAreLookedUpInCapitals)
{
    // A caller that does not want the reason may pass null for the error text.
    HINSTANCE module = LoadModule(PROBE_MODULE, nullptr);
    ASSERT_NE(module, 0);
    EXPECT_NE(GetModuleProc(module, "probeRecord"), nullptr);
    EXPECT_EQ(GetModuleProc(module, "probeRecord"), GetModuleProc(module, "PROBERECORD"));
    EXPECT_EQ(GetModuleProc(module, "TestEntry"), nullptr); // not exported
    EXPECT_EQ(GetModuleProc(module, "NoSuchProc"), nullptr);
    FreeModule(module);
}

TEST_F(ModuleTest, FreeingCallsWepOnceAndTheInstanceIsGone)
{
    HINSTANCE module = LoadModule(PROBE_MODULE, nullptr);
    ASSERT_NE(module, 0);
    // The hook goes in after the load, so it can only hear the exit.
    RecordOf(module)->onExit = RecordExit;
    EXPECT_TRUE(exits.empty());
    FreeModule(module);
    // Exactly one element, so a second call of WEP would fail here as well as a wrong exit kind.
    EXPECT_EQ(exits, (std::vector<int16_t>{1}));
    EXPECT_DEATH(GetModuleProc(module, "ProbeRecord"),
                 "GetModuleProc: 0x[0-9A-F]{4} is not an instance handle");
}

// The module without WEP uses the one with it: freeing it must not call
// the WEP of the library it uses.
TEST_F(ModuleTest, OnlyTheModulesOwnWepIsCalled)
{
    HINSTANCE probe = LoadModule(PROBE_MODULE, nullptr);
    ASSERT_NE(probe, 0);
    RecordOf(probe)->onExit = RecordExit;
    std::string error;
    HINSTANCE user = LoadModule(PROBE_MODULE_WITHOUT_WEP, &error);
    ASSERT_NE(user, 0) << error;
    // Looking up a symbol through a library's handle can also find it in the libraries it depends
    // on, so the WEP found must be checked to be the module's own before it is called.
    FreeModule(user);
    EXPECT_TRUE(exits.empty());
    FreeModule(probe);
    EXPECT_EQ(exits, (std::vector<int16_t>{1}));
}

TEST_F(ModuleTest, ResetFreesEveryModule)
{
    HINSTANCE module = LoadModule(PROBE_MODULE, nullptr);
    ASSERT_NE(module, 0);
    RecordOf(module)->onExit = RecordExit;
    // The module is deliberately not freed by hand; the reset has to run its WEP just as
    // FreeModule does.
    ResetDesktop();
    EXPECT_EQ(exits, (std::vector<int16_t>{1}));
}

TEST_F(ModuleTest, LoadsThatFailSayWhy)
{
    std::filesystem::path notElf =
        std::filesystem::temp_directory_path() / "tavixl-not-a-module.so";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load is tried.
    std::ofstream(notElf) << "plain text\n";
    struct Case {
        std::string path;
        std::string says;
    };
    // The first two files load but fail at their entry, the third does not exist and the last is
    // no library at all. Its exact reason is left open, so only the common beginning is looked
    // for.
    const Case cases[] = {
        {PROBE_MODULE_WITHOUT_ENTRY, "it has no initialisation entry"},
        {PROBE_MODULE_REFUSING, "its initialisation entry answered 0"},
        {"/nonexistent/tavixl-missing.so", "No such file or directory"},
        {notElf.string(), "cannot load module " + notElf.string()},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_EQ(LoadModule(c.path, &error), 0) << c.path;
        EXPECT_NE(error.find("cannot load module " + c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The checks above are EXPECTs, which carry on after a failure, so the file is removed either
    // way.
    std::filesystem::remove(notElf);
}

} // namespace
