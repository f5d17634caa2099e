// The add-in as the loadable module the host opens: loaded through the
// platform's module loader, its entries found by name, unloaded with WEP.
#include "sheet/host.h"
#include "support/host_calls.h"
#include "support/temp_windows_directory.h"

#include <win16/desktop.h>
#include <win16/scripted_input.h>

#include <gtest/gtest.h>

namespace {

using Module = TempWindowsDirectory;

const char *kModulePath = TAVIXL_MODULE_PATH;

TEST_F(Module, LoadsRegistersItsCommandAndUnloads)
{
    win16::ResetDesktop();
    std::string error;
    HINSTANCE module = win16::LoadModule(kModulePath, &error);
    ASSERT_NE(module, 0) << error;

    for (const char *name : {"WEP", "XLAUTOOPEN", "XLAUTOCLOSE", "XLADDINMANAGERINFO",
                             "KORVIVISTELXLL", "CUSTOMBOX", "ZOOMBOX", "KORVIVistelXLL"}) {
        EXPECT_NE(win16::GetModuleProc(module, name), nullptr) << name;
    }
    EXPECT_EQ(win16::GetModuleProc(module, "LibMain"), nullptr); // the entry point is no export
    EXPECT_EQ(win16::GetModuleProc(module, "ParsePercent"), nullptr);

    sheet::Host host;
    sheet::Host::Scope scope(host);
    host.SetCallingModule(kModulePath);
    auto open = reinterpret_cast<int16_t (*)()>(win16::GetModuleProc(module, "XLAUTOOPEN"));
    auto close = reinterpret_cast<int16_t (*)()>(win16::GetModuleProc(module, "XLAUTOCLOSE"));
    auto info = reinterpret_cast<sheet::ValueRecord *(*)(sheet::ValueRecord *)>(
        win16::GetModuleProc(module, "XLADDINMANAGERINFO"));
    EXPECT_EQ(open(), 1);
    EXPECT_TRUE(host.HasName("KORVIVistelXLL"));
    ASSERT_EQ(host.Registrations().size(), 1u);
    EXPECT_EQ(host.Registrations()[0].module, kModulePath);

    sheet::ValueRecord action{};
    action.type = sheet::kTypeInt;
    action.value.integer = 1;
    EXPECT_EQ(sheet::FormatValue(info(&action)), "Str(\"KORVI Vistel for Excel 5\")");

    // The command runs the module's own dialog from the module's own templates.
    auto command = reinterpret_cast<int16_t (*)()>(win16::GetModuleProc(module, "KORVIVistelXLL"));
    win16::ScriptedInput script;
    // From OK past the slider into the zoom field, which Tab selects whole.
    script.Key(VK_TAB).Key(VK_TAB).Type("150").Key(VK_RETURN);
    EXPECT_TRUE(win16::RunScripted(script, [&] { EXPECT_EQ(command(), 1); }));
    EXPECT_EQ(host.ActiveWindow().zoom, 150);

    // The add-in's help file lies beside the module, where help finds it,
    // with a topic for each dialog.
    for (auto [context, caption] : {std::pair<DWORD, const char *>{38, "Zoom - Help"},
                                    std::pair<DWORD, const char *>{118, "Customize - Help"}}) {
        WinHelp(0, "K5.HLP", HELP_CONTEXT, context);
        win16::Snapshot screen = win16::TakeSnapshot();
        ASSERT_EQ(screen.windows.back().kind, "help");
        EXPECT_EQ(screen.windows.back().text, caption);
        EXPECT_GT(screen.windows.back().children.size(), 10u) << caption;
    }
    WinHelp(0, "K5.HLP", HELP_QUIT, 0);
    EXPECT_EQ(close(), 1);
    EXPECT_FALSE(host.HasName("KORVIVistelXLL"));
    EXPECT_EQ(host.LiveAnswers(), 0u);
    win16::FreeModule(module);
}

TEST_F(Module, ModuleThatIsNoAddInFailsToLoadWithAReason)
{
    std::string error;
    EXPECT_EQ(win16::LoadModule("/nonexistent/tavixl.xll", &error), 0);
    EXPECT_NE(error.find("/nonexistent/tavixl.xll"), std::string::npos) << error;
}

} // namespace
