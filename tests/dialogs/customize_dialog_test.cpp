// The customize dialog: field-by-field validation driven by the focus, its
// messages in the host's status bar, and what OK and Cancel commit.
#include "support/addin_fixture.h"

#include "dialogs/customize_dialog.h"
#include "resources/resource_ids.h"

#include <cstring>

namespace {

const std::string kMinMessage = "Minimum must be at least 10% & no greater than Maximum.";
const std::string kMaxMessage = "Maximum must be no less than Minimum & no greater than 400%.";
const std::string kCountMessage = "The number of previous settings must be 0 to 5.";
const std::string kFixedMessage =
    "A Fixed Setting must be at least as great as Minimum and no greater than Maximum, or zero.";

class CustomizeDialog : public AddIn {
protected:
    // Opens the zoom dialog, then the customize dialog, and queues the steps
    // that `body` adds; then closes the zoom dialog with Cancel.
    void Customize(const std::function<void()> &body)
    {
        script.Click(IDC_CUSTOMIZE);
        body();
        script.Key(VK_ESCAPE); // the zoom dialog
        RunCommand();
    }

    void Retype(int16_t id, const std::string &text)
    {
        script.Click(id).Key(VK_HOME).Key(VK_END, {.shift = true}).Key(VK_DELETE).Type(text);
    }

    // Checks, from inside the loop, that a field failed with its message.
    void ExpectFailure(int16_t id, const std::string &message, const std::string &shown)
    {
        int beeps = win16::BeepCount();
        script.Run([=, this] {
            EXPECT_EQ(StatusBar(), message);
            EXPECT_EQ(win16::BeepCount(), beeps + 1);
            EXPECT_TRUE(Focused(id));
            EXPECT_EQ(Text(id), shown);
            EXPECT_EQ(focusedField, id);
        });
    }
};

TEST_F(CustomizeDialog, OpensWithTheLiveSettingsAndNothingTracked)
{
    StoreSettings("25,300,3,100,150,75,0,0,50,0,200,0,0");
    Customize([&] {
        script.Run([&] {
            EXPECT_EQ(Text(IDC_MIN_EDIT), "25%");
            EXPECT_EQ(Text(IDC_MAX_EDIT), "300%");
            EXPECT_EQ(Text(IDC_PREVCOUNT_EDIT), "3");
            EXPECT_EQ(Text(IDC_FIXED1_EDIT), "50%");
            EXPECT_EQ(Text(IDC_FIXED2_EDIT), "0%");
            EXPECT_EQ(Text(IDC_FIXED3_EDIT), "200%");
            EXPECT_EQ(focusedField, 0);
            EXPECT_TRUE(Focused(IDOK));
        });
        script.Click(IDCANCEL);
    });
}

TEST_F(CustomizeDialog, OkAtOnceValidatesNothingAndEmptiesPlacesBeyondTheCount)
{
    StoreSettings("10,400,2,100,150");
    Customize([&] {
        script.Run([&] { liveSettings.previous[3] = 77; }); // as a stale place would hold
        script.Click(IDOK).Run([&] {
            EXPECT_EQ(liveSettings.previous[0], 100);
            EXPECT_EQ(liveSettings.previous[1], 150);
            EXPECT_EQ(liveSettings.previous[3], 0);
            EXPECT_EQ(liveSettings.sliderMin, 10);
        });
    });
}

TEST_F(CustomizeDialog, FieldsAreValidatedAsTheFocusMovesToTheNextField)
{
    StoreSettings("10,400,5,300,0,0,0,0,75,0,0,0,0");
    const struct {
        int16_t field;
        std::string typed;
        const std::string *message; // null: the value passes
        std::string shown;          // what the field shows afterwards
    } cases[] = {
        {IDC_MIN_EDIT, "5", &kMinMessage, "5"},
        {IDC_MIN_EDIT, "50 %", &kMinMessage, "50 %"}, // a blank before the "%"
        {IDC_MIN_EDIT, "80", &kMinMessage, "80%"},    // fixed #1 holds 75: normalised, failed
        {IDC_MIN_EDIT, "  50 ", nullptr, "50%"},
        {IDC_MIN_EDIT, "400", &kMinMessage, "400%"}, // the history holds 300
        {IDC_MAX_EDIT, "401", &kMaxMessage, "401"},
        {IDC_MAX_EDIT, "5", &kMaxMessage, "5"},      // below the minimum
        {IDC_MAX_EDIT, "250", &kMaxMessage, "250%"}, // the history holds 300
        {IDC_MAX_EDIT, "300", nullptr, "300%"},
        {IDC_PREVCOUNT_EDIT, "", nullptr, ""},
        {IDC_PREVCOUNT_EDIT, "03", nullptr, "03"},
        {IDC_PREVCOUNT_EDIT, "6", &kCountMessage, "6"},
        {IDC_PREVCOUNT_EDIT, " 3", &kCountMessage, " 3"},
        {IDC_PREVCOUNT_EDIT, "3%", &kCountMessage, "3%"},
        {IDC_PREVCOUNT_EDIT, "-1", &kCountMessage, "-1"},
        {IDC_FIXED2_EDIT, "", nullptr, "0%"},
        {IDC_FIXED2_EDIT, "0%", nullptr, "0%"},
        {IDC_FIXED2_EDIT, "5", &kFixedMessage, "5"},
        {IDC_FIXED2_EDIT, "450", &kFixedMessage, "450"},
        {IDC_FIXED2_EDIT, "abc", &kFixedMessage, "abc"},
        {IDC_FIXED2_EDIT, "120", nullptr, "120%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " \"" + c.typed + "\"");
        int16_t next = c.field == IDC_FIXED5_EDIT ? IDC_MIN_EDIT : IDC_FIXED5_EDIT;
        Customize([&] {
            Retype(c.field, c.typed);
            script.Click(next);
            if (c.message != nullptr) {
                ExpectFailure(c.field, *c.message, c.shown);
            } else {
                script.Run([&] {
                    EXPECT_EQ(StatusBar(), "(normal)");
                    EXPECT_TRUE(Focused(next));
                    EXPECT_EQ(focusedField, next);
                    EXPECT_EQ(Text(c.field), c.shown);
                });
            }
            script.Click(IDCANCEL);
        });
    }
}

// The range rules' bounds are inclusive, and their history test looks at
// all five places whatever the count says, also once the count has been
// lowered in the same opening.
TEST_F(CustomizeDialog, RangeRulesHoldTheirBoundsAndTheWholeHistory)
{
    const std::string kHistoryAtFive = "10,400,5,0,0,0,0,120,0,0,0,0,0";
    const struct {
        std::string stored;
        std::string countFirst; // typed into the count field first, when not empty
        int16_t field;
        std::string typed;
        const std::string *message; // null: the value passes
        std::string shown;
    } cases[] = {
        {kHistoryAtFive, "", IDC_MIN_EDIT, "150", &kMinMessage, "150%"},
        {kHistoryAtFive, "1", IDC_MIN_EDIT, "150", &kMinMessage, "150%"},
        {kHistoryAtFive, "", IDC_MIN_EDIT, "120", nullptr, "120%"},
        {kHistoryAtFive, "", IDC_MAX_EDIT, "100", &kMaxMessage, "100%"},
        {kHistoryAtFive, "0", IDC_MAX_EDIT, "100", &kMaxMessage, "100%"},
        {kHistoryAtFive, "", IDC_MAX_EDIT, "120", nullptr, "120%"},
        {"50,400,0", "", IDC_MIN_EDIT, "0", &kMinMessage, "0"},
        {"50,400,0", "", IDC_MIN_EDIT, "10", nullptr, "10%"},
        {"50,400,0", "", IDC_MIN_EDIT, "9", &kMinMessage, "9"},
        {"10,400,0,0,0,0,0,0,50", "", IDC_MIN_EDIT, "50", nullptr, "50%"},
        {"50,200,0", "", IDC_MAX_EDIT, "50", nullptr, "50%"},
        {"50,200,0", "", IDC_FIXED1_EDIT, "50", nullptr, "50%"},
        {"50,200,0", "", IDC_FIXED1_EDIT, "200", nullptr, "200%"},
        {"50,200,0", "", IDC_FIXED1_EDIT, "49", &kFixedMessage, "49"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored + ": count \"" + c.countFirst + "\", " + std::to_string(c.field) +
                     " \"" + c.typed + "\"");
        StoreSettings(c.stored);
        Customize([&] {
            if (!c.countFirst.empty()) {
                Retype(IDC_PREVCOUNT_EDIT, c.countFirst);
            }
            Retype(c.field, c.typed);
            script.Click(IDC_FIXED5_EDIT);
            if (c.message != nullptr) {
                ExpectFailure(c.field, *c.message, c.shown);
            } else {
                script.Run([&] {
                    EXPECT_EQ(StatusBar(), "(normal)");
                    EXPECT_EQ(Text(c.field), c.shown);
                });
            }
            script.Click(IDCANCEL);
        });
    }
}

TEST_F(CustomizeDialog, OpeningClearsAMessageThatCancelLeftInTheStatusBar)
{
    StoreSettings("10,400,0");
    Customize([&] {
        Retype(IDC_MIN_EDIT, "5");
        script.Click(IDC_MAX_EDIT).Click(IDCANCEL).Run([&] {
            EXPECT_EQ(StatusBar(), kMinMessage);
        });
        script.Click(IDC_CUSTOMIZE).Run([&] { EXPECT_EQ(StatusBar(), "(normal)"); });
        script.Click(IDCANCEL);
    });
}

TEST_F(CustomizeDialog, CurrentZoomIsShownUnclampedInTheNewRange)
{
    StoreSettings("10,400,0");
    Customize([&] {
        Retype(IDC_MIN_EDIT, "150");
        script.Click(IDOK).Run([&] {
            EXPECT_EQ(liveSettings.sliderMin, 150);
            EXPECT_EQ(Text(IDC_MIN_LABEL), "150%");
            EXPECT_EQ(liveSettings.current, 100);
            EXPECT_EQ(Text(IDC_ZOOM_EDIT), "100%");
        });
    });
}

TEST_F(CustomizeDialog, PassingValuesReachTheDraftAndOkCommitsThem)
{
    StoreSettings("10,400,5,100,150,200,250,300,0,0,0,0,0");
    Customize([&] {
        Retype(IDC_MIN_EDIT, "50");
        Retype(IDC_MAX_EDIT, "350");
        Retype(IDC_PREVCOUNT_EDIT, "2");
        Retype(IDC_FIXED3_EDIT, "75");
        script.Click(IDOK).Run([&] {
            EXPECT_EQ(liveSettings.sliderMin, 50);
            EXPECT_EQ(liveSettings.sliderMax, 350);
            EXPECT_EQ(liveSettings.previousCount, 2);
            EXPECT_EQ(liveSettings.fixed[2], 75);
            // The lowered count empties the places from 2 on.
            EXPECT_EQ(liveSettings.previous[1], 150);
            EXPECT_EQ(liveSettings.previous[2], 0);
            EXPECT_EQ(liveSettings.previous[4], 0);
            // The zoom dialog shows the new range and lists at once.
            EXPECT_EQ(Text(IDC_MIN_LABEL), "50%");
            EXPECT_EQ(Text(IDC_MAX_LABEL), "350%");
            EXPECT_EQ(Entries(IDC_PREVIOUS_LIST), (std::vector<std::string>{"100%", "150%"}));
            EXPECT_EQ(Entries(IDC_FIXED_LIST), std::vector<std::string>{"75%"});
            EXPECT_EQ(Text(IDC_ZOOM_EDIT), "100%");
        });
    });
    // Cancelled in the zoom dialog: the file is as it was.
    EXPECT_EQ(StoredSettings(), "10,400,5,100,150,200,250,300,0,0,0,0,0");
}

TEST_F(CustomizeDialog, OkWithAFailingFieldStaysOpenAndCommitsNothing)
{
    StoreSettings("10,400,0");
    Customize([&] {
        Retype(IDC_MAX_EDIT, "500");
        script.Click(IDOK);
        ExpectFailure(IDC_MAX_EDIT, kMaxMessage, "500");
        script.Run([&] { EXPECT_EQ(liveSettings.sliderMax, 400); });
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(liveSettings.sliderMax, 400);
}

TEST_F(CustomizeDialog, EnterFromAFailingFieldChecksItAgainAfterTheCorrection)
{
    StoreSettings("10,400,0");
    Customize([&] {
        Retype(IDC_MIN_EDIT, "5");
        script.Key(VK_RETURN);
        ExpectFailure(IDC_MIN_EDIT, kMinMessage, "5");
        script.Key(VK_HOME).Key(VK_END, {.shift = true}).Type("50").Key(VK_RETURN);
        script.Run([&] {
            EXPECT_EQ(liveSettings.sliderMin, 50);
            EXPECT_EQ(StatusBar(), "(normal)");
            EXPECT_EQ(Text(IDC_MIN_LABEL), "50%");
        });
    });
}

TEST_F(CustomizeDialog, CancelAfterAcceptedFieldsLeavesTheLiveSettingsAlone)
{
    StoreSettings("10,400,3,100,150,75,0,0,0,0,0,0,0");
    ZoomSettings before{};
    Customize([&] {
        script.Run([&] { before = liveSettings; });
        Retype(IDC_MIN_EDIT, "20");
        Retype(IDC_PREVCOUNT_EDIT, "1");
        Retype(IDC_FIXED1_EDIT, "30");
        script.Click(IDC_FIXED2_EDIT).Click(IDCANCEL).Run([&] {
            EXPECT_EQ(std::memcmp(&before, &liveSettings, sizeof before), 0);
        });
    });
}

TEST_F(CustomizeDialog, HelpValidatesNothingAndKeepsTheFieldTracked)
{
    StoreSettings("10,400,0");
    size_t helps = win16::HelpRequests().size();
    Customize([&] {
        Retype(IDC_MIN_EDIT, "5");
        script.Click(IDC_HELP).Run([&] {
            ASSERT_EQ(win16::HelpRequests().size(), helps + 1);
            EXPECT_EQ(win16::HelpRequests().back().data, 118u);
            EXPECT_EQ(StatusBar(), "(normal)");
            EXPECT_EQ(focusedField, IDC_MIN_EDIT);
        });
        script.Click(IDC_MAX_EDIT);
        ExpectFailure(IDC_MIN_EDIT, kMinMessage, "5");
        script.Click(IDCANCEL);
    });
}

TEST_F(CustomizeDialog, OpensFortyPixelsRightAndDownKeptOnTheScreen)
{
    // A dialog's frame is 4 pixels on every side with an 18-pixel caption;
    // the template's 20, 20 dialog units are 30, 33 pixels in its font.
    constexpr int kFrame = 4, kCaption = 18, kTemplateX = 30, kTemplateY = 33;
    MovePointer(300, 200);
    Customize([&] {
        script.Run([&] {
            RECT zoom = Rect(GetParent(Dialog()));
            RECT rect = Rect(Dialog());
            EXPECT_EQ(rect.left, zoom.left + kFrame + kTemplateX + 40);
            EXPECT_EQ(rect.top, zoom.top + kFrame + kCaption + kTemplateY + 40);
        });
        script.Click(IDCANCEL);
    });
    MovePointer(1020, 760);
    Customize([&] {
        script.Run([&] {
            RECT rect = Rect(Dialog());
            EXPECT_EQ(rect.right, 1024);
            EXPECT_EQ(rect.bottom, 768);
        });
        script.Click(IDCANCEL);
    });
}

TEST_F(CustomizeDialog, AMissingMessageSaysSo)
{
    activeInstance = instance;
    int beeps = win16::BeepCount();
    ShowFieldError(99);
    EXPECT_EQ(StatusBar(), "Internal error -- cannot load message.");
    EXPECT_EQ(win16::BeepCount(), beeps + 1);
    activeInstance = 0;
}

// Down on OK moves the focus, and the default look with it, to Cancel, as
// the platform's dialog manager does: Enter then cancels, and the minimum
// typed is not committed.
TEST_F(CustomizeDialog, DownOnOkCarriesTheDefaultToCancelAndEnterCancels)
{
    Customize([&] {
        Retype(IDC_MIN_EDIT, "50");
        // Back past Help and Cancel.
        script.Key(VK_TAB, {.shift = true})
            .Key(VK_TAB, {.shift = true})
            .Key(VK_TAB, {.shift = true})
            .Run([&] { EXPECT_TRUE(Focused(IDOK)); })
            .Key(VK_DOWN)
            .Run([&] {
                EXPECT_TRUE(Focused(IDCANCEL));
                EXPECT_TRUE(View(IDCANCEL).isDefault);
            })
            .Key(VK_RETURN)
            .Run([&] { EXPECT_EQ(Text(IDC_ZOOM_EDIT), "100%"); });
    });
    EXPECT_EQ(liveSettings.sliderMin, 10);
}

// Each range rule where it alone decides: no history and no fixed setting
// in the way, and the other bound well inside the absolute limits.
TEST_F(CustomizeDialog, EachRangeRuleRefusesWhereNoOtherRuleWould)
{
    const struct {
        std::string stored;
        int16_t field;
        std::string typed;
        const std::string &message;
    } cases[] = {
        {"10,200,0", IDC_MIN_EDIT, "250", kMinMessage}, // above the maximum, below 400
        {"50,400,0", IDC_MAX_EDIT, "20", kMaxMessage},  // below the minimum, above 10
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored + ": \"" + c.typed + "\"");
        StoreSettings(c.stored);
        Customize([&] {
            Retype(c.field, c.typed);
            script.Click(IDC_FIXED5_EDIT);
            ExpectFailure(c.field, c.message, c.typed);
            script.Click(IDOK).Run([&] { EXPECT_TRUE(Focused(c.field)) << "still open"; });
            script.Click(IDCANCEL);
        });
        EXPECT_EQ(StoredSettings(), c.stored) << "nothing saved";
    }
}

// The minimum is accepted first, in the same opening; then the maximum
// below it is refused by the maximum's rule.
TEST_F(CustomizeDialog, AMaximumBelowAMinimumRaisedInTheSameOpeningIsRefused)
{
    Customize([&] {
        Retype(IDC_MIN_EDIT, "50");
        script.Click(IDC_MAX_EDIT).Run([&] { EXPECT_EQ(StatusBar(), "(normal)"); });
        Retype(IDC_MAX_EDIT, "20");
        script.Click(IDC_FIXED5_EDIT);
        ExpectFailure(IDC_MAX_EDIT, kMaxMessage, "20");
        script.Click(IDCANCEL);
    });
    EXPECT_EQ(liveSettings.sliderMin, 10);
    EXPECT_EQ(liveSettings.sliderMax, 400);
}

// Five different fixed settings: field #k shows slot k, and a change in
// field #k reaches slot k alone.
TEST_F(CustomizeDialog, EachFixedFieldHoldsItsOwnSlot)
{
    const int16_t fields[] = {IDC_FIXED1_EDIT, IDC_FIXED2_EDIT, IDC_FIXED3_EDIT, IDC_FIXED4_EDIT,
                              IDC_FIXED5_EDIT};
    const int16_t stored[] = {20, 40, 60, 80, 90};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("field #" + std::to_string(k + 1));
        StoreSettings("10,400,0,0,0,0,0,0,20,40,60,80,90");
        Customize([&] {
            script.Run([&] {
                for (int i = 0; i < 5; ++i) {
                    EXPECT_EQ(Text(fields[i]), std::to_string(stored[i]) + "%") << "#" << i + 1;
                }
            });
            Retype(fields[k], "150");
            script.Click(IDOK).Run([&] {
                for (int i = 0; i < 5; ++i) {
                    EXPECT_EQ(liveSettings.fixed[i], i == k ? 150 : stored[i]) << "slot " << i;
                }
            });
        });
    }
}

// A commit checks the record's rule: a draft that breaks it stops there
// instead of reaching the settings file.
using CustomizeDialogDeathTest = CustomizeDialog;

TEST_F(CustomizeDialogDeathTest, ACommitThatBreaksTheRecordsRuleIsCaught)
{
    StoreSettings("10,400,2,100,150,0,0,0,50,0,0,0,0");
    EXPECT_DEATH(Customize([&] {
                     script.Run([&] { draftSettings.fixed[0] = 500; });
                     script.Click(IDOK);
                 }),
                 "SettingsAreValid");
}

} // namespace
