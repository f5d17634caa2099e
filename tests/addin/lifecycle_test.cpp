// The add-in's entries as the host calls them: opening, the add-in
// manager's question, the command's in-use guard, closing and unloading.
#include "addin_fixture.h"

#include "resources/resource_ids.h"
#include "support/host_records.h"

#include <win16/scripted_input.h>

namespace {

using Lifecycle = AddIn;

TEST_F(Lifecycle, OpeningRegistersTheCommandWithEightTexts)
{
    host.SetCallingModule("/opt/addins/tavixl.xll");
    EXPECT_EQ(XLAUTOOPEN(), 1);
    EXPECT_EQ(HostCalls(),
              (std::vector<std::string>{
                  "xlGetName()",
                  "xlfRegister(Str(\"/opt/addins/tavixl.xll\"), Str(\"KORVIVistelXLL\"), "
                  "Str(\"A\"), Str(\"KORVIVistelXLL\"), Str(\"\"), Str(\"1\"), "
                  "Str(\"\"), Str(\"\"))",
                  "xlFree(Str(\"/opt/addins/tavixl.xll\"))",
              }));
    ASSERT_EQ(host.Registrations().size(), 1u);
    EXPECT_EQ(host.Registrations()[0].procedure, "KORVIVistelXLL");
    EXPECT_EQ(host.Registrations()[0].macroType, "1");
    EXPECT_TRUE(host.HasName("KORVIVistelXLL"));
    ExpectNothingLeft();
}

TEST_F(Lifecycle, ClosingDeletesTheRegisteredName)
{
    host.SetCallingModule("tavixl.xll");
    XLAUTOOPEN();
    HostCalls();
    EXPECT_EQ(XLAUTOCLOSE(), 1);
    EXPECT_EQ(HostCalls(), std::vector<std::string>{"xlfSetName(Str(\"KORVIVistelXLL\"))"});
    EXPECT_FALSE(host.HasName("KORVIVistelXLL"));
    ExpectNothingLeft();
}

TEST_F(Lifecycle, OpeningAndClosingAnswerOneWhateverTheHostSays)
{
    host.RefuseEverything();
    EXPECT_EQ(XLAUTOOPEN(), 1);
    EXPECT_EQ(XLAUTOCLOSE(), 1);
    EXPECT_TRUE(host.Registrations().empty());
    ExpectNothingLeft();
}

TEST_F(Lifecycle, AddInManagerGetsTheNameForActionOneOnly)
{
    const struct {
        XLOPER action;
        bool name;
    } cases[] = {
        {[] {
             XLOPER v{};
             v.type = xltypeInt;
             v.value.integer = 1;
             return v;
         }(),
         true},
        {[] {
             XLOPER v{};
             v.type = xltypeNum;
             v.value.number = 1.0;
             return v;
         }(),
         true},
        {[] {
             XLOPER v{};
             v.type = xltypeInt;
             v.value.integer = 2;
             return v;
         }(),
         false},
        {[] {
             XLOPER v{};
             v.type = xltypeNum;
             v.value.number = 0.0;
             return v;
         }(),
         false},
        {[] {
             XLOPER v{};
             v.type = xltypeMissing;
             return v;
         }(),
         false},
    };
    XLOPER *first = nullptr;
    for (auto c : cases) {
        SCOPED_TRACE(sheet::FormatValue(HostView(&c.action)));
        XLOPER *answer = XLADDINMANAGERINFO(&c.action);
        if (first == nullptr) {
            first = answer;
        }
        EXPECT_EQ(answer, first); // one static record, rewritten in place
        if (c.name) {
            EXPECT_EQ(sheet::FormatValue(HostView(answer)), "Str(\"KORVI Vistel for Excel 5\")");
            EXPECT_EQ(answer->value.text[0], 24);
        } else {
            EXPECT_EQ(sheet::FormatValue(HostView(answer)), "Err(15)");
        }
        ExpectNothingLeft();
    }
}

TEST_F(Lifecycle, CommandRunsTheDialogAndGivesTheGuardBack)
{
    for (int16_t closer : {IDOK, IDCANCEL, IDC_FIT_SELECTION}) {
        SCOPED_TRACE(closer);
        script.Run([&] { EXPECT_EQ(activeInstance, instance); }).Click(closer);
        EXPECT_EQ(KORVIVISTELXLL(), TRUE);
        EXPECT_EQ(activeInstance, 0);
        EXPECT_TRUE(script.Finished());
    }
    ExpectNothingLeft();
}

TEST_F(Lifecycle, UnloadClearsTheGuard)
{
    activeInstance = instance;
    EXPECT_EQ(WEP(0), 1);
    EXPECT_EQ(activeInstance, 0);
}

} // namespace
