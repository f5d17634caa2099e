// The zoom dialog driven as a person drives it, checked by what the dialog
// shows, what the host was asked to do, and what the settings file holds.
#include "support/addin_fixture.h"

#include "dialogs/zoom_dialog.h"
#include "host/window_zoom.h"
#include "resources/resource_ids.h"

#include <cslider.h>

namespace {

using ZoomDialog = AddIn;

const std::string kDefaults = "10,400,0,0,0,0,0,0,0,0,0,0,0";

// Replaces the text of an edit field as a person does: into the field,
// everything selected, the new text typed over it.
void Retype(win16::ScriptedInput &script, int16_t id, const std::string &text)
{
    // Shift+End from the start of the field selects the whole text. Delete then clears it, so an
    // empty string still leaves the field empty. The keys are queued in the script and take effect
    // once RunCommand plays it.
    script.Click(id).Key(VK_HOME).Key(VK_END, {.shift = true}).Key(VK_DELETE).Type(text);
}

TEST_F(ZoomDialog, OpensWithTheWindowZoomBroughtIntoTheSliderRange)
{
    // A window zoom outside the stored range is clamped to the nearer bound: 75 in 100 to 200
    // opens at 100, and 250 opens at 200. A fraction is cut off and not rounded, so 99.9 opens at
    // 99.
    const struct {
        std::string stored;
        double windowZoom;
        int16_t current;
    } cases[] = {
        {"100,200,0", 75, 100}, {"100,200,0", 250, 200}, {"10,400,0", 500, 400},
        {"10,400,0", 99.9, 99}, {"", 150, 150},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored + " at " + std::to_string(c.windowZoom));
        StoreSettings(c.stored);
        sheet::ValueRecord zoom{};
        zoom.type = sheet::kTypeNum;
        zoom.value.number = c.windowZoom;
        // The host's answer is scripted inside the loop because each pass runs the command again
        // and needs its own zoom.
        host.AnswerNext(sheet::kFnGetWindow, zoom);
        // The lambda is queued and runs while the dialog is open. Its references to the case stay
        // valid because RunCommand plays the script within the same pass. The final Cancel closes
        // the dialog so that the command can return.
        script
            .Run([&] {
                EXPECT_EQ(liveSettings.current, c.current);
                EXPECT_EQ(View(IDC_SLIDER).position, c.current);
                EXPECT_EQ(Text(IDC_ZOOM_EDIT), std::to_string(c.current) + "%");
            })
            .Click(IDCANCEL);
        RunCommand();
    }
}

TEST_F(ZoomDialog, ShowsTheRangeAndTheListsInSlotOrder)
{
    // The fields are minimum, maximum, the count of previous zooms to show, five previous slots
    // and five fixed slots. With a count of 2, slots 150 and 0 are considered; the 0 is an empty
    // slot and is skipped, and 75 lies beyond the count.
    StoreSettings("25,300,2,150,0,75,0,0,200,0,50,0,100");
    script
        .Run([&] {
            EXPECT_EQ(Text(IDC_MIN_LABEL), "25%");
            EXPECT_EQ(Text(IDC_MAX_LABEL), "300%");
            EXPECT_EQ(View(IDC_SLIDER).rangeMin, 25);
            EXPECT_EQ(View(IDC_SLIDER).rangeMax, 300);
            // Slots beyond the count are not shown; the fixed list keeps slot order.
            EXPECT_EQ(Entries(IDC_PREVIOUS_LIST), std::vector<std::string>{"150%"});
            // The fixed slots 200, 0, 50, 0, 100 have no count of their own: the zeros drop out
            // and the rest keep their order, unsorted.
            EXPECT_EQ(Entries(IDC_FIXED_LIST), (std::vector<std::string>{"200%", "50%", "100%"}));
            EXPECT_TRUE(Enabled(IDC_PREVIOUS_LIST) && Enabled(IDC_PREVIOUS_LABEL));
            EXPECT_TRUE(Enabled(IDC_FIXED_LIST) && Enabled(IDC_FIXED_LABEL));
            EXPECT_FALSE(Enabled(IDC_PLACEHOLDER1) || Enabled(IDC_PLACEHOLDER2) ||
                         Enabled(IDC_PLACEHOLDER3));
            // OK holds the focus when the dialog opens. The tests that reach a list by pressing
            // Tab three times count from here.
            EXPECT_TRUE(Focused(IDOK));
        })
        .Click(IDCANCEL);
    RunCommand();
}

TEST_F(ZoomDialog, EmptyListsAreDisabledWithTheirLabels)
{
    // Two ways to an empty previous list: a count of 0 hides the stored 150, and a count of 3
    // covers three slots that are all zero. Neither string gives any fixed slots, so the fixed
    // list is empty as well.
    for (const std::string &stored : {std::string("10,400,0,150"), std::string("10,400,3,0,0,0")}) {
        SCOPED_TRACE(stored);
        StoreSettings(stored);
        script
            .Run([&] {
                EXPECT_FALSE(Enabled(IDC_PREVIOUS_LIST) || Enabled(IDC_PREVIOUS_LABEL));
                EXPECT_FALSE(Enabled(IDC_FIXED_LIST) || Enabled(IDC_FIXED_LABEL));
            })
            .Click(IDCANCEL);
        RunCommand();
    }
}

TEST_F(ZoomDialog, OkAppliesTheTypedZoomRecordsItAndSavesTheSettings)
{
    StoreSettings("10,400,3,100,75,0,0,0,0,0,0,0,0");
    // The result is dropped: the calls that matter are those read after the command has run.
    HostCalls();
    Retype(script, IDC_ZOOM_EDIT, "150%");
    // Return is pressed with the focus still in the edit field, so this also checks that the key
    // reaches OK from there.
    script.Key(VK_RETURN);
    RunCommand();

    std::vector<std::string> calls = HostCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "xlcZoom(Int(150))"), calls.end());
    EXPECT_EQ(calls.back(), "xlcMessage(Bool(FALSE))"); // the status bar given back
    EXPECT_EQ(host.ActiveWindow().zoom, 150);
    // The new zoom goes into the first slot and the older ones move down: 100, 75 becomes 150,
    // 100, 75. The count stays 3 and the fixed slots are untouched.
    EXPECT_EQ(StoredSettings(), "10,400,3,150,100,75,0,0,0,0,0,0,0");
    ExpectNothingLeft();
}

TEST_F(ZoomDialog, OkWithATextOutsideTheRangeBeepsAndStays)
{
    StoreSettings("20,300,0");
    // "5%" is below the minimum of 20 and "301" is one above the maximum of 300. The others are
    // not plain numbers: letters, nothing at all, a space between digits, a minus sign.
    for (std::string typed : {"abc", "5%", "", "301", "1 50", "-50"}) {
        SCOPED_TRACE(typed);
        // The beep counter is a running total, so it is read before the dialog runs and compared
        // by its increase.
        int beeps = win16::BeepCount();
        Retype(script, IDC_ZOOM_EDIT, typed);
        // The refused text stays in the field with the focus on it, ready to be corrected, and the
        // current zoom is still the one the dialog opened with.
        script.Click(IDOK).Run([&, typed] {
            EXPECT_EQ(win16::BeepCount(), beeps + 1);
            EXPECT_TRUE(Focused(IDC_ZOOM_EDIT));
            EXPECT_EQ(Text(IDC_ZOOM_EDIT), typed);
            EXPECT_EQ(liveSettings.current, 100);
        });
        // The refused OK leaves the dialog open, so Escape is needed to end this pass.
        script.Key(VK_ESCAPE);
        RunCommand();
    }
    EXPECT_EQ(host.ActiveWindow().zoom, 100);
    EXPECT_EQ(StoredSettings(), "20,300,0"); // nothing saved
}

TEST_F(ZoomDialog, OnlyTheFirstFourteenCharactersOfTheFieldAreRead)
{
    // Wider than the field, which does not scroll, and so more than typing
    // can put there: the text is set whole.
    script.Run([&] { SetDlgItemText(Dialog(), IDC_ZOOM_EDIT, "000000000000150"); });
    script.Click(IDOK);
    RunCommand();
    // The text is twelve zeros followed by 150, fifteen characters in all. Cutting it to fourteen
    // drops the last 0, and what remains reads as 15, which is inside the range and is applied.
    EXPECT_EQ(host.ActiveWindow().zoom, 15);
}

TEST_F(ZoomDialog, SliderMovesMakeTheirPositionCurrent)
{
    // The drag alone updates both the current zoom and the field. OK then applies what the field
    // shows.
    script.DragSlider(IDC_SLIDER, 250).Run([&] {
        EXPECT_EQ(liveSettings.current, 250);
        EXPECT_EQ(Text(IDC_ZOOM_EDIT), "250%");
    });
    script.Click(IDOK);
    RunCommand();
    EXPECT_EQ(host.ActiveWindow().zoom, 250);
}

TEST_F(ZoomDialog, SliderNotificationsOtherThanMovesAreIgnored)
{
    script.Run([&] {
        HWND slider = GetDlgItem(Dialog(), IDC_SLIDER);
        // Each message carries position 250 while the current zoom is 100, so treating any of
        // these codes as a move would show up in both checks below.
        for (WPARAM code : {SB_PAGEUP, SB_PAGEDOWN, SB_THUMBPOSITION, SB_TOP, SB_BOTTOM, 9}) {
            SCOPED_TRACE(code);
            // In this message layout the scroll code is wParam, the position is the low word of
            // lParam and the slider's handle is the high word.
            SendMessage(Dialog(), WM_HSCROLL, code, MAKELPARAM(250, slider));
            EXPECT_EQ(liveSettings.current, 100);
            EXPECT_EQ(Text(IDC_ZOOM_EDIT), "100%");
        }
        // A move to where the zoom already stands leaves the field alone.
        SetDlgItemText(Dialog(), IDC_ZOOM_EDIT, "typed");
        SendMessage(Dialog(), WM_HSCROLL, SB_THUMBTRACK, MAKELPARAM(100, slider));
        EXPECT_EQ(Text(IDC_ZOOM_EDIT), "typed");
        // The end of a scroll counts as a move too. Its position 120 differs from the current 100,
        // so the marker is overwritten.
        SendMessage(Dialog(), WM_HSCROLL, SB_ENDSCROLL, MAKELPARAM(120, slider));
        EXPECT_EQ(Text(IDC_ZOOM_EDIT), "120%");
    });
    script.Click(IDCANCEL);
    RunCommand();
}

TEST_F(ZoomDialog, ListSelectionMakesTheEntryCurrentAndDoubleClickAppliesIt)
{
    StoreSettings("10,400,2,150,75,0,0,0,200,0,0,0,0");
    script.ClickEntry(IDC_FIXED_LIST, 0).Run([&] {
        EXPECT_EQ(liveSettings.current, 200);
        EXPECT_EQ(Text(IDC_ZOOM_EDIT), "200%");
    });
    // Entry 1 is 75. The double-click both applies it and closes the dialog, so no click on OK
    // follows.
    script.DoubleClickEntry(IDC_PREVIOUS_LIST, 1);
    RunCommand();
    EXPECT_EQ(host.ActiveWindow().zoom, 75);
    // 75 was already in the history, so it moves to the front instead of being added twice: 150,
    // 75 becomes 75, 150. The 200 that was merely selected is not recorded.
    EXPECT_EQ(StoredSettings(), "10,400,2,75,150,0,0,0,200,0,0,0,0");
}

TEST_F(ZoomDialog, ListChoiceWithNoEntrySelectedBeepsAndChangesNothing)
{
    StoreSettings("10,400,2,150,75,0,0,0,200,0,0,0,0");
    // The notifications are sent by hand because a real click on an entry would select it first,
    // and the case without a selection could not arise.
    script.Run([&] {
        for (int16_t list : {IDC_PREVIOUS_LIST, IDC_FIXED_LIST}) {
            for (WORD code : {LBN_SELCHANGE, LBN_DBLCLK}) {
                SCOPED_TRACE(std::to_string(list) + " notification " + std::to_string(code));
                // This is the precondition of the case. A failed assertion leaves just the lambda,
                // so the queued Cancel still closes the dialog.
                ASSERT_EQ(Selected(list), LB_ERR);
                int beeps = win16::BeepCount();
                // The list's id is wParam; its handle is the low word of lParam and the
                // notification code the high word.
                SendMessage(Dialog(), WM_COMMAND, static_cast<WPARAM>(list),
                            MAKELPARAM(GetDlgItem(Dialog(), list), code));
                EXPECT_EQ(win16::BeepCount(), beeps + 1);
                EXPECT_EQ(win16::TakeSnapshot().lastBeep, UINT{MB_ICONASTERISK});
                EXPECT_EQ(liveSettings.current, 100);
                EXPECT_EQ(Text(IDC_ZOOM_EDIT), "100%");
                EXPECT_NE(Dialog(), 0); // still open
            }
        }
    });
    script.Click(IDCANCEL);
    RunCommand();
    EXPECT_EQ(host.ActiveWindow().zoom, 100);
}

TEST_F(ZoomDialog, ListTakingTheFocusSelectsItsCaretEntryAndLosingItClearsTheSelection)
{
    StoreSettings("10,400,2,150,75");
    // OK, the slider, the edit field, then the previous list.
    script.Key(VK_TAB).Key(VK_TAB).Key(VK_TAB).Run([&] {
        // Tab alone, without a click or an arrow key, selects entry 0 and makes its 150 the
        // current zoom.
        EXPECT_TRUE(Focused(IDC_PREVIOUS_LIST));
        EXPECT_EQ(Selected(IDC_PREVIOUS_LIST), 0);
        EXPECT_EQ(liveSettings.current, 150);
    });
    script.Key(VK_TAB).Run([&] { EXPECT_EQ(Selected(IDC_PREVIOUS_LIST), -1); });
    script.Click(IDCANCEL);
    RunCommand();
}

// A list takes the characters typed into it: a letter is never a
// mnemonic there, a digit selects the next entry that begins with it, and
// the zoom follows.
TEST_F(ZoomDialog, CharactersTypedInAListSelectItsEntriesAndReachNoMnemonic)
{
    // The entries are 150%, 75% and 125%, so two of them begin with 1 and the search order can be
    // told apart.
    StoreSettings("10,400,3,150,75,125");
    script.Key(VK_TAB).Key(VK_TAB).Key(VK_TAB).Run([&] {
        EXPECT_TRUE(Focused(IDC_PREVIOUS_LIST));
        EXPECT_EQ(Selected(IDC_PREVIOUS_LIST), 0);
    });
    script.Key('Z').Run([&] {
        EXPECT_TRUE(Focused(IDC_PREVIOUS_LIST)) << "not the Zoom field's mnemonic";
        EXPECT_EQ(Selected(IDC_PREVIOUS_LIST), 0);
    });
    // The search starts after the selected entry. From entry 0 it passes 75% and stops at 125%,
    // entry 2, rather than staying on 150%.
    script.Key('1').Run([&] {
        EXPECT_EQ(Selected(IDC_PREVIOUS_LIST), 2);
        EXPECT_EQ(liveSettings.current, 125);
        EXPECT_EQ(Text(IDC_ZOOM_EDIT), "125%");
    });
    // From the last entry the search wraps round to the top and finds 75% at entry 1.
    script.Key('7').Run([&] { EXPECT_EQ(liveSettings.current, 75); });
    script.Click(IDCANCEL);
    RunCommand();
}

TEST_F(ZoomDialog, CancelAppliesNothingSavesNothingAndClearsTheStatusBar)
{
    // A text is put in the status bar beforehand so that its return to normal can be seen as the
    // command's doing.
    ShowStatusText("left by someone");
    HostCalls();
    script.DragSlider(IDC_SLIDER, 300).Key(VK_ESCAPE);
    RunCommand();
    std::vector<std::string> calls = HostCalls();
    // rfind with position 0 tests for a prefix, so a zoom request with any argument would be
    // counted.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string &c) { return c.rfind("xlcZoom", 0) == 0; }),
              0);
    EXPECT_EQ(calls.back(), "xlcMessage(Bool(FALSE))");
    EXPECT_EQ(StatusBar(), "(normal)");
    // No settings were stored in this test, so a file here would mean that Cancel had written one.
    EXPECT_FALSE(std::filesystem::exists(File(ZOOM_PROFILE_FILE)));
    EXPECT_EQ(host.ActiveWindow().zoom, 100);
}

TEST_F(ZoomDialog, FitButtonsApplyTheirCodeSaveAndLeaveTheHistoryAlone)
{
    StoreSettings("10,400,2,150,75");
    // Row 39 and column 9, counted from zero, stretch the used area to 40 rows by 10 columns,
    // clearly larger than the 4 by 4 selection.
    host.ActiveSheet().SetValue({39, 9}, "last");
    host.ActiveWindow().selection = {sheet::Area{0, 3, 0, 3}};
    script.Click(IDC_FIT_SELECTION);
    RunCommand();
    EXPECT_EQ(host.ActiveWindow().zoom, host.FitZoom(sheet::Area{0, 3, 0, 3}));
    // Five fields were stored and thirteen are read back, which shows that the settings were
    // saved. The history is still 150, 75 because a fit zoom is not recorded.
    EXPECT_EQ(StoredSettings(), "10,400,2,150,75,0,0,0,0,0,0,0,0");

    script.Click(IDC_FIT_USED_AREA);
    RunCommand();
    EXPECT_EQ(host.ActiveWindow().zoom, host.FitZoom(sheet::Area{0, 39, 0, 9}));
    // Fitting the used area leaves the user's selection as it was before the command.
    EXPECT_EQ(host.ActiveWindow().selection, (std::vector<sheet::Area>{{0, 3, 0, 3}}));
    EXPECT_EQ(StoredSettings(), "10,400,2,150,75,0,0,0,0,0,0,0,0");
    ExpectNothingLeft();
}

// From A1, before the selection, Fit Selection brings the selection's top
// left to the window's: C3:E12 fills the window from C3.
TEST_F(ZoomDialog, FitSelectionScrollsForwardToTheSelection)
{
    // An area lists first row, last row, first column and last column, all counted from zero.
    const sheet::Area selection{2, 11, 2, 4};
    host.ActiveWindow().scroll = {0, 0};
    host.ActiveWindow().selection = {selection};
    host.ActiveWindow().active = {2, 2};
    script.Click(IDC_FIT_SELECTION);
    RunCommand();
    EXPECT_EQ(host.ActiveWindow().zoom, host.FitZoom(selection));
    EXPECT_EQ(host.ActiveWindow().scroll, (sheet::Cell{2, 2}));
}

TEST_F(ZoomDialog, HelpAsksForTheZoomTopic)
{
    // Help requests add up across commands, so the test looks at the growth and then at the newest
    // request.
    size_t before = win16::HelpRequests().size();
    // Help leaves the dialog open, and Cancel is what ends the command.
    script.Click(IDC_HELP).Click(IDCANCEL);
    RunCommand();
    ASSERT_EQ(win16::HelpRequests().size(), before + 1);
    EXPECT_EQ(win16::HelpRequests().back().file, "K5.HLP");
    EXPECT_EQ(win16::HelpRequests().back().command, HELP_CONTEXT);
    EXPECT_EQ(win16::HelpRequests().back().data, 38u);
}

TEST_F(ZoomDialog, OpensWithTheThumbUnderThePointerKeptOnTheScreen)
{
    // The screen is 1024 by 768. The first point leaves room for the dialog on every side; the
    // other two lie so near a corner that the dialog must be shifted, and the thumb can no longer
    // be under the pointer.
    const struct {
        int16_t x, y;
        bool pulledBack;
    } cases[] = {{500, 300, false}, {1020, 760, true}, {2, 3, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        MovePointer(c.x, c.y);
        script
            .Run([&] {
                RECT dialog = Rect(Dialog());
                RECT slider = Rect(GetDlgItem(Dialog(), IDC_SLIDER));
                // Zoom 100 in a range of 10 to 400 lies 90/390 of the way along the thumb's
                // travel. If that travel were 195 pixels, the thumb would stand 45 pixels past the
                // margin.
                int16_t thumbX = static_cast<int16_t>(
                    slider.left + SLIDER_MARGIN + MulDiv(slider.right - slider.left - 20, 90, 390));
                int16_t thumbY =
                    static_cast<int16_t>(slider.top + (slider.bottom - slider.top) / 2);
                if (!c.pulledBack) {
                    EXPECT_EQ(thumbX, c.x);
                    EXPECT_EQ(thumbY, c.y);
                }
                EXPECT_GE(dialog.left, 0);
                EXPECT_GE(dialog.top, 0);
                EXPECT_LE(dialog.right, 1024);
                EXPECT_LE(dialog.bottom, 768);
                // A dialog that was pulled back ends flush with the screen edges, no further in
                // than needed.
                if (c.x > 1000) {
                    EXPECT_EQ(dialog.right, 1024);
                    EXPECT_EQ(dialog.bottom, 768);
                }
                if (c.x < 10) {
                    EXPECT_EQ(dialog.left, 0);
                    EXPECT_EQ(dialog.top, 0);
                }
            })
            .Click(IDCANCEL);
        RunCommand();
    }
}

TEST_F(ZoomDialog, ThumbOfAOnePointRangeStandsAtTheLeftOfItsTravel)
{
    // Minimum and maximum are equal, so the range has no width to divide by when the thumb is
    // placed. The left end of the travel is expected under the pointer.
    StoreSettings("150,150,0");
    MovePointer(500, 300);
    script
        .Run([&] {
            RECT slider = Rect(GetDlgItem(Dialog(), IDC_SLIDER));
            EXPECT_EQ(slider.left + SLIDER_MARGIN, 500);
        })
        .Click(IDCANCEL);
    RunCommand();
}

TEST_F(ZoomDialog, MoveWithinScreenKeepsTheWindowsSizeAndItsLastPixelOnTheScreen)
{
    // The window is 200 by 150. Moving it by 800, 600 would put its right edge at 1100 and its
    // bottom at 850, so left becomes 1024 - 200 = 824 and top 768 - 150 = 618. Moving it by -150,
    // -120 would give -50, -20, which becomes 0, 0.
    const struct {
        RECT rect;
        int16_t dx, dy;
        RECT expected;
    } cases[] = {
        {{100, 100, 300, 250}, 10, 20, {110, 120, 310, 270}},
        {{100, 100, 300, 250}, 800, 600, {824, 618, 1024, 768}},
        {{100, 100, 300, 250}, -150, -120, {0, 0, 200, 150}},
        {{0, 0, 1200, 900}, 0, 0, {0, 0, 1200, 900}}, // larger than the screen: left and top at 0
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        HWND window = win16::CreateTopLevelWindow("test", "window", c.rect, DefWindowProc, 0);
        // The function takes a pointer to the rectangle, so it is given a copy and the table stays
        // constant. The checks read the window's real position.
        RECT rect = c.rect;
        MoveWithinScreen(window, &rect, c.dx, c.dy);
        RECT after = Rect(window);
        EXPECT_EQ(after.left, c.expected.left);
        EXPECT_EQ(after.top, c.expected.top);
        EXPECT_EQ(after.right, c.expected.right);
        EXPECT_EQ(after.bottom, c.expected.bottom);
        DestroyWindow(window);
    }
}

// The range's bounds are zooms like any other: typed and confirmed with OK,
// or double-clicked in a list, each is applied and heads the history.
TEST_F(ZoomDialog, ZoomsExactlyAtTheRangesBoundsAreAppliedAndRecorded)
{
    // Both bounds are already in the history, so a confirmed zoom changes its order but not its
    // contents: choosing 20 turns 300, 20 into 20, 300, and choosing 300 leaves it as it is.
    const std::string stored = "20,300,2,300,20";
    const struct {
        const char *how;
        std::function<void(win16::ScriptedInput &)> confirm;
        int16_t zoom;
        std::string saved;
    } cases[] = {
        {"OK at the maximum",
         [](win16::ScriptedInput &s) {
             Retype(s, IDC_ZOOM_EDIT, "300%");
             s.Click(IDOK);
         },
         300, "20,300,2,300,20,0,0,0,0,0,0,0,0"},
        {"OK at the minimum",
         [](win16::ScriptedInput &s) {
             Retype(s, IDC_ZOOM_EDIT, "20");
             s.Click(IDOK);
         },
         20, "20,300,2,20,300,0,0,0,0,0,0,0,0"},
        {"a double-click on the maximum",
         [](win16::ScriptedInput &s) { s.DoubleClickEntry(IDC_PREVIOUS_LIST, 0); }, 300,
         "20,300,2,300,20,0,0,0,0,0,0,0,0"},
        {"a double-click on the minimum",
         [](win16::ScriptedInput &s) { s.DoubleClickEntry(IDC_PREVIOUS_LIST, 1); }, 20,
         "20,300,2,20,300,0,0,0,0,0,0,0,0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // Settings and window zoom are reset for each case, since the one before has applied its
        // zoom and may have reordered the history.
        StoreSettings(stored);
        host.ActiveWindow().zoom = 100;
        c.confirm(script);
        RunCommand();
        EXPECT_EQ(host.ActiveWindow().zoom, c.zoom);
        EXPECT_EQ(liveSettings.previous[0], c.zoom);
        EXPECT_EQ(StoredSettings(), c.saved);
    }
}

// With a range that does not start at the absolute minimum, the thumb of a
// zoom halfway through it stands at the middle of the slider, under the
// pointer.
TEST_F(ZoomDialog, OpensWithTheThumbUnderThePointerInARangeOfItsOwn)
{
    StoreSettings("100,200,0");
    host.ActiveWindow().zoom = 150;
    MovePointer(500, 300);
    script
        .Run([&] {
            RECT slider = Rect(GetDlgItem(Dialog(), IDC_SLIDER));
            win16::WindowView view = View(IDC_SLIDER);
            EXPECT_EQ(view.position, 150);
            // The thumb's rectangle is relative to the slider, so the slider's left edge is added
            // to get a screen position.
            EXPECT_EQ(slider.left + (view.thumb.left + view.thumb.right) / 2, 500);
            EXPECT_EQ((slider.left + slider.right) / 2, 500) << "halfway along the slider";
            EXPECT_EQ((slider.top + slider.bottom) / 2, 300);
        })
        .Click(IDCANCEL);
    RunCommand();
}

// A typed zoom that was never confirmed is not current: after Customize,
// however it closed, the field and the slider show current again.
TEST_F(ZoomDialog, AfterCustomizeTheFieldAndSliderShowCurrentNotWhatWasTyped)
{
    for (int16_t close : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(close == IDOK ? "OK" : "Cancel");
        Retype(script, IDC_ZOOM_EDIT, "250%");
        // The second click goes to the Customize dialog, which is on top by then. The checks run
        // after it has closed, with the zoom dialog in front again.
        script.Click(IDC_CUSTOMIZE).Click(close).Run([&] {
            EXPECT_EQ(liveSettings.current, 100);
            EXPECT_EQ(Text(IDC_ZOOM_EDIT), "100%");
            EXPECT_EQ(View(IDC_SLIDER).position, 100);
        });
        // This Cancel closes the zoom dialog itself, whichever button closed Customize.
        script.Click(IDCANCEL);
        RunCommand();
    }
}

} // namespace
