// What the snapshot says of a dialog's controls beyond each one alone: the
// kind of control a class and style make, the key of a mnemonic, the label
// whose mnemonic reaches a control, the group box a control lies in, and
// where a window's caption lies.
#include "window_test_support.h"

using namespace win16;

namespace {

// DS_SETFONT goes with the point size and face name that Shown puts into its template, 8 and "MS
// Sans Serif".
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// A label has no WS_TABSTOP: it cannot take the focus itself, so its mnemonic has to pass on to a
// later control.
constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;
// WS_TABSTOP is what lets a label's mnemonic stop at a field. The list box in the cases below is
// built from kChild alone and is passed over for lack of it.
constexpr DWORD kField = kChild | WS_BORDER | WS_TABSTOP | ES_LEFT;
constexpr DWORD kDefault = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kBox = kChild | BS_GROUPBOX;

TEST(ControlKind, ComesFromTheClassAndTheStyle)
{
    // Several rows mix in bits that do not choose a kind, such as WS_TABSTOP, WS_GROUP and
    // WS_BORDER, so the kind has to come from the type bits alone. "BUTTON" and "Static" hold the
    // class name to a comparison without case, and a class the function does not know gives an
    // empty kind.
    struct Case {
        const char *className;
        DWORD style;
        const char *kind;
    } cases[] = {
        {"button", BS_PUSHBUTTON, "push"},
        {"button", BS_DEFPUSHBUTTON | WS_TABSTOP, "default-push"},
        {"BUTTON", BS_GROUPBOX, "group-box"},
        {"button", 0x02, "push"}, // the platform's button knows no other kind
        {"static", SS_LEFT | WS_GROUP, "static-left"},
        {"static", SS_CENTER, "static-centre"},
        {"Static", SS_RIGHT, "static-right"},
        {"edit", ES_LEFT | WS_BORDER, "edit"},
        {"listbox", LBS_NOTIFY | WS_VSCROLL, "list"},
        {"slider", WS_TABSTOP | 0x004A, "slider"},
        {"icon", 0, "icon"},
        {"probe", WS_TABSTOP, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ControlKind(c.className, c.style), c.kind) << c.className << " " << c.style;
    }
}

TEST(MnemonicKey, IsTheCharacterAfterTheFirstSingleAmpersandInUpperCase)
{
    // A doubled ampersand is one literal character and is skipped as a pair: in "&&a&b" the pair
    // goes first, then "a", and the single "&" before "b" gives 'B'. An ampersand with nothing
    // after it gives 0, the same as a text with none. Digits and spaces count as keys too.
    struct Case {
        const char *text;
        char key;
    } cases[] = {
        {"&Zoom:", 'Z'}, {"Mi&nimum", 'N'}, {"#&1", '1'}, {"a&&b", 0},        {"&&a&b", 'B'},
        {"Plain", 0},    {"trailing&", 0},  {"", 0},      {"&x and &y", 'X'}, {"& space", ' '},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MnemonicKey(c.text), c.key) << c.text;
    }
}

// A dialog of the cases' own instance, shown while its snapshot is taken.
class RelationsTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        host_ = CreateHost("Host", {0, 0, 800, 600}, 1);
        // The cases register their template under an instance handle of their own, so "CASE" is
        // looked up apart from the dialogs of instance_.
        relations_ = NewInstanceHandle("relations");
    }

    // The dialog's view while a dialog of these items waits.
    WindowView Shown(const DialogItem *items, int16_t count)
    {
        // The registration is handed a pointer to resources_, which points to template_, which
        // points to the caller's items. Both are therefore members and not locals, and the items
        // must live until Shown returns. Each call overwrites them and registers again, so one
        // test can show many dialogs in turn.
        template_ = {"CASE", kDialogStyle,    0,     0,    200, 100, "Case Dialog",
                     8,      "MS Sans Serif", items, count};
        resources_ = {&template_, 1, nullptr, 0};
        RegisterModuleResources(relations_, &resources_);
        WindowView shown;
        ScriptedInput script;
        // The step runs inside the dialog's own loop, the one time its controls exist. Windows are
        // listed lowest first, so back() is the dialog above its host. Escape then ends the
        // dialog; without it the script would run dry. The handles in the copied view outlive
        // their windows and serve only to be compared with each other.
        script.Run([&] { shown = TakeSnapshot().windows.back(); }).Key(VK_ESCAPE);
        EXPECT_TRUE(
            RunScripted(script, [&] { DialogBox(relations_, "CASE", host_, TestDialogProc); }));
        return shown;
    }

    // Each control's label or group box, by the index of the control that
    // is it in the dialog's order; -1 for none.
    static std::vector<int> IndexesOf(const WindowView &dialog, HWND WindowView::*relation)
    {
        // The result has one entry per child in the view, in the same order, so it can be compared
        // whole with a list of expected indexes. The pointer to member lets the same search serve
        // both label and group.
        std::vector<int> indexes;
        for (const WindowView &control : dialog.children) {
            int found = -1;
            for (size_t i = 0; i < dialog.children.size(); ++i) {
                // A relation of 0 means none and must not match anything, so it is ruled out here
                // and leaves -1.
                if (dialog.children[i].handle == control.*relation && control.*relation != 0) {
                    found = static_cast<int>(i);
                }
            }
            indexes.push_back(found);
        }
        return indexes;
    }

    HWND host_ = 0;
    HINSTANCE relations_ = 0;
    DialogTemplate template_{};
    ModuleResources resources_{};
};

TEST_F(RelationsTest, ALabelIsTheOneWhoseMnemonicGivesTheControlTheFocus)
{
    struct Case {
        const char *what;
        std::vector<DialogItem> items;
        // Indexes count the controls in the snapshot, which leaves hidden ones out: the case with
        // the hidden label has three items but two entries, {-1, 0}, where 0 is the visible label.
        std::vector<int> labels; // each control's label, by its index
    };
    // clang-format off
    const Case cases[] = {
        {"the next tab stop after the label",
         {{"static", -1, kLabel, 4, 4, 30, 8, "&Name:"},
          {"edit", 11, kField, 40, 4, 40, 12, ""},
          {"button", IDOK, kDefault, 90, 4, 40, 14, "OK"}},
         {-1, 0, -1}},
        {"controls that are no tab stop are passed over",
         {{"static", -1, kLabel, 4, 4, 30, 8, "&Name:"},
          {"static", -1, kLabel, 4, 20, 30, 8, "percent"},
          {"listbox", 12, kChild | WS_BORDER, 4, 30, 30, 30, ""},
          {"edit", 11, kField, 40, 4, 40, 12, ""}},
         {-1, -1, -1, 0}},
        {"a disabled control keeps its label, which the focus would pass over",
         {{"static", -1, kLabel, 4, 4, 30, 8, "&Name:"},
          {"edit", 11, kField | WS_DISABLED, 40, 4, 40, 12, ""},
          {"edit", 12, kField, 40, 20, 40, 12, ""}},
         {-1, 0, -1}},
        {"a label without a mnemonic reaches nothing",
         {{"static", -1, kLabel, 4, 4, 30, 8, "Name:"},
          {"edit", 11, kField, 40, 4, 40, 12, ""}},
         {-1, -1}},
        {"a disabled label and its disabled control still belong together",
         {{"static", -1, kLabel | WS_DISABLED, 4, 4, 30, 8, "&Name:"},
          {"edit", 11, kField | WS_DISABLED, 40, 4, 40, 12, ""}},
         {-1, 0}},
        {"a hidden label labels nothing",
         {{"static", -1, WS_CHILD | WS_GROUP | SS_LEFT, 4, 4, 30, 8, "&Hidden"},
          {"static", -1, kLabel, 4, 20, 30, 8, "&Shown"},
          {"edit", 11, kField, 40, 4, 40, 12, ""}},
         {-1, 0}},
        {"of two labels that reach one control, the nearer before it",
         {{"static", -1, kLabel, 4, 4, 30, 8, "&First"},
          {"static", -1, kLabel, 4, 20, 30, 8, "&Second"},
          {"edit", 11, kField, 40, 4, 40, 12, ""}},
         {-1, -1, 1}},
        {"the last label reaches the first tab stop, round the dialog",
         {{"edit", 11, kField, 40, 4, 40, 12, ""},
          {"button", IDOK, kChild | BS_DEFPUSHBUTTON, 90, 4, 40, 14, "OK"},
          {"static", -1, kLabel, 4, 4, 30, 8, "&Last"}},
         {2, -1, -1}},
        {"a push button's mnemonic clicks it and labels nothing",
         {{"button", 13, kPush, 4, 4, 40, 14, "&Apply"},
          {"edit", 11, kField, 40, 4, 40, 12, ""}},
         {-1, -1}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The items belong to the case, which outlives the call, as the template only points to
        // them.
        WindowView dialog = Shown(c.items.data(), static_cast<int16_t>(c.items.size()));
        // Comparing the whole list also checks the controls that must have no label, so a label
        // given to one control too many fails as well as a missing one.
        EXPECT_EQ(IndexesOf(dialog, &WindowView::label), c.labels);
    }
}

TEST_F(RelationsTest, TheMnemonicIsTheKeyOfAButtonOrLabelTheDialogManagerActsOn)
{
    // clang-format off
    const DialogItem items[] = {
        {"static", -1, kLabel, 4, 4, 30, 8, "Mi&nimum"},
        {"edit", 11, kField, 40, 4, 40, 12, ""},
        {"button", 13, kPush, 4, 20, 40, 14, "&Apply"},
        {"button", 14, kPush | WS_DISABLED, 50, 20, 40, 14, "&Off"},
        {"static", -1, kLabel, 4, 40, 30, 8, "Plain"},
        {"static", -1, kLabel | SS_NOPREFIX, 4, 60, 60, 8, "10% &more"},
        {"edit", 15, kField, 70, 60, 20, 12, ""},
        {"button", -1, kBox, 100, 4, 90, 60, "&Box"},
    };
    // clang-format on
    WindowView dialog = Shown(items, 8);
    // Both lists follow the order of the items above; all eight are visible, so an item's index is
    // also its child's index.
    std::vector<char> keys;
    std::vector<bool> plain;
    for (const WindowView &control : dialog.children) {
        keys.push_back(control.mnemonic);
        plain.push_back(control.noPrefix);
    }
    // A disabled button keeps its key, which works again once it is
    // enabled; a group box is a label; a static shown without prefixes
    // has none, and its "&" is a character.
    EXPECT_EQ(keys, (std::vector<char>{'N', 0, 'A', 'O', 0, 0, 0, 'B'}));
    // Only item 5 has SS_NOPREFIX. Its text "10% &more" would otherwise give the key 'M'.
    EXPECT_EQ(plain, (std::vector<bool>{false, false, false, false, false, true, false, false}));
    // Child 6 is the field right after that static. With a working mnemonic the static would have
    // been its label.
    EXPECT_EQ(dialog.children[6].label, 0) << "no mnemonic reaches the field after it";
}

TEST_F(RelationsTest, AControlBelongsToTheSmallestGroupBoxThatHoldsIt)
{
    // clang-format off
    const DialogItem items[] = {
        {"button", -1, kBox, 2, 2, 120, 80, "Outer"},
        {"button", -1, kBox, 6, 10, 60, 40, "Inner"},
        {"edit", 11, kField, 10, 20, 40, 12, ""},   // in both boxes
        {"edit", 12, kField, 70, 20, 40, 12, ""},   // in the outer one
        {"edit", 13, kField, 100, 60, 40, 12, ""},  // across the outer one's edge
        {"button", IDOK, kDefault, 150, 4, 40, 14, "OK"},
    };
    // clang-format on
    WindowView dialog = Shown(items, 6);
    // Worked from the items: field 11 spans x 10 to 50 and y 20 to 32, inside both boxes, and gets
    // the inner one, index 1. Field 12 starts at x 70, past the inner box's edge at 66, and gets
    // 0. Field 13 ends at x 140, past the outer edge at 122, and gets none, since a box must hold
    // the whole control. The inner box itself lies in the outer one.
    EXPECT_EQ(IndexesOf(dialog, &WindowView::group), (std::vector<int>{-1, 0, 1, 0, -1, -1}));
}

TEST_F(RelationsTest, TheCaptionLiesBetweenTheFrameAndTheClientArea)
{
    const DialogItem items[] = {{"button", IDOK, kDefault, 4, 4, 40, 14, "OK"}};
    WindowView dialog = Shown(items, 1);
    // The frame is 4 pixels wide on each side, and the caption fills the width between.
    EXPECT_EQ(dialog.caption.left, dialog.rect.left + 4);
    EXPECT_EQ(dialog.caption.top, dialog.rect.top + 4);
    EXPECT_EQ(dialog.caption.right, dialog.rect.right - 4);
    // The caption ends exactly where the client area starts, with no gap or overlap.
    EXPECT_EQ(dialog.caption.bottom, dialog.client.top);
    const RECT &none = dialog.children[0].caption;
    EXPECT_EQ(none.right - none.left, 0) << "a control has no caption";
}

} // namespace
