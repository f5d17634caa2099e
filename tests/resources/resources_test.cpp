// The add-in's dialog templates and string table as DialogBox and
// LoadString find them through the module's instance, pinned control by
// control against what the dialogs were drawn as. Styles are written as
// the numbers the resource compiler stored, so that a wrong style constant
// on either side of the platform shows too.
#include "support/addin_fixture.h"

#include <win16/module_resources.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct ExpectedControl {
    const char *className;
    int16_t id;
    DWORD style;
    int16_t x, y, width, height;
    const char *text;
};

struct ExpectedDialog {
    const char *name;
    DWORD style;
    int16_t x, y, width, height;
    const char *caption;
    const ExpectedControl *controls;
    size_t controlCount;
};

// Ids are the numbers the dialogs were built with. Styles: child and visible (0x50000000), tab stop
// (0x00010000), group (0x00020000), border (0x00800000), vertical scroll bar (0x00200000); the low
// word is the class's own: 1 default push button, 7 group box, 2 right text, 0x101 notify and no
// integral height, 2 sorted.
// clang-format off
const ExpectedControl kZoomBox[] = {
    {"button",  1,     0x50010001, 127, 6,   54,  14, "OK"},
    {"slider",  1001,  0x5001004A, 12,  12,  100, 15, ""},
    {"button",  -1,    0x50000007, 8,   2,   109, 56, ""},
    {"static",  1011,  0x50020000, 13,  30,  20,  9,  ""},
    {"static",  1012,  0x50020002, 91,  31,  20,  9,  ""},
    {"static",  -1,    0x50020002, 22,  44,  25,  8,  "&Zoom:"},
    {"edit",    1007,  0x50810000, 50,  42,  22,  12, ""},
    {"static",  1028,  0x50020000, 8,   84,  37,  8,  "Pre&vious:"},
    {"listbox", 1002,  0x50A10101, 8,   94,  29,  41, ""},
    {"static",  1029,  0x50020000, 48,  84,  28,  8,  "Fi&xed:"},
    {"listbox", 1024,  0x50A10103, 48,  94,  29,  41, ""},
    {"button",  2,     0x50010000, 127, 24,  54,  14, "Cancel"},
    {"button",  1027,  0x50010000, 127, 42,  54,  14, "&Fit Selection"},
    {"button",  1030,  0x50010000, 127, 61,  54,  14, "Fit &Used Area"},
    {"button",  1026,  0x40000000, 131, 89,  13,  8,  "placeholder"},
    {"button",  1025,  0x40000000, 148, 90,  13,  8,  "placeholder"},
    {"button",  1006,  0x40000000, 163, 89,  13,  8,  "placeholder"},
    {"button",  1005,  0x50010000, 127, 104, 54,  14, "&Customize"},
    {"button",  1004,  0x50010000, 127, 122, 54,  14, "&Help"},
};

const ExpectedControl kZoomCustom[] = {
    {"button",  1,     0x50010001, 171, 6,  46, 14, "OK"},
    {"button",  2,     0x50010000, 171, 25, 46, 14, "Cancel"},
    {"button",  1004,  0x50010000, 171, 45, 46, 14, "&Help"},
    {"static",  -1,    0x50020000, 42,  18, 40, 8,  "Mi&nimum"},
    {"edit",    1101,  0x50810000, 13,  15, 25, 13, ""},
    {"static",  -1,    0x50020000, 42,  33, 42, 8,  "Ma&ximum"},
    {"edit",    1102,  0x50810000, 13,  31, 25, 13, ""},
    {"static",  -1,    0x50020000, 40,  70, 59, 8,  "Pre&vious settings"},
    {"edit",    1103,  0x50810000, 11,  67, 25, 13, ""},
    {"static",  -1,    0x50020000, 143, 19, 15, 8,  "#&1"},
    {"edit",    1104,  0x50810000, 115, 17, 25, 13, ""},
    {"static",  -1,    0x50020000, 143, 34, 15, 8,  "#&2"},
    {"edit",    1105,  0x50810000, 115, 33, 25, 13, ""},
    {"static",  -1,    0x50020000, 143, 50, 14, 8,  "#&3"},
    {"edit",    1106,  0x50810000, 115, 49, 25, 13, ""},
    {"static",  -1,    0x50020000, 143, 67, 15, 8,  "#&4"},
    {"edit",    1107,  0x50810000, 115, 65, 25, 13, ""},
    {"static",  -1,    0x50020000, 143, 83, 16, 8,  "#&5"},
    {"edit",    1108,  0x50810000, 115, 81, 25, 13, ""},
    {"button",  -1,    0x50000007, 5,   53, 95, 47, "Other Settings"},
    {"button",  -1,    0x50000007, 5,   2,  95, 48, "Slider Range"},
    {"button",  -1,    0x50000007, 105, 2,  59, 98, "Fixed Settings"},
};
// clang-format on

// Popup, visible, caption, modal frame and a font of its own; no system menu.
constexpr DWORD kDialogStyle = 0x90C000C0;

const ExpectedDialog kDialogs[] = {
    {"ZOOMBOX", kDialogStyle, 0, 0, 189, 143, "KORVI Vistel 5.0", kZoomBox, std::size(kZoomBox)},
    {"ZOOMCUSTOM", kDialogStyle, 20, 20, 226, 108, "Customize----KORVI Vistel 5.0", kZoomCustom,
     std::size(kZoomCustom)},
};

// One line per field, so that a failure names the control and the field.
std::string Describe(const DialogItem &item)
{
    char style[16];
    std::snprintf(style, sizeof style, "%08lX", static_cast<unsigned long>(item.style));
    return std::string(item.className) + " " + std::to_string(item.id) + " style " + style +
           " at " + std::to_string(item.x) + "," + std::to_string(item.y) + " " +
           std::to_string(item.width) + "x" + std::to_string(item.height) + " \"" + item.text +
           "\"";
}

std::string Describe(const ExpectedControl &control)
{
    DialogItem item{control.className, control.id,    control.style,  control.x,
                    control.y,         control.width, control.height, control.text};
    return Describe(item);
}

using Resources = AddIn;

TEST_F(Resources, DialogTemplatesAreTheDialogsControlByControlInTabOrder)
{
    for (const ExpectedDialog &expected : kDialogs) {
        SCOPED_TRACE(expected.name);
        const DialogTemplate *found = win16::FindDialogTemplate(instance, expected.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->style, expected.style);
        EXPECT_EQ(found->x, expected.x);
        EXPECT_EQ(found->y, expected.y);
        EXPECT_EQ(found->width, expected.width);
        EXPECT_EQ(found->height, expected.height);
        EXPECT_STREQ(found->caption, expected.caption);
        EXPECT_EQ(found->pointSize, 8);
        EXPECT_STREQ(found->faceName, "MS Sans Serif");
        ASSERT_EQ(static_cast<size_t>(found->itemCount), expected.controlCount);
        for (size_t i = 0; i < expected.controlCount; i++) {
            EXPECT_EQ(Describe(found->items[i]), Describe(expected.controls[i]))
                << "control " << i + 1;
        }
    }
}

TEST_F(Resources, StringTableHoldsTheSixTexts)
{
    const struct {
        UINT id;
        const char *text;
    } strings[] = {
        {1, "Minimum must be at least 10% & no greater than Maximum."},
        {2, "Maximum must be no less than Minimum & no greater than 400%."},
        {3, "The number of previous settings must be 0 to 5."},
        {4, "A Fixed Setting must be at least as great as Minimum and no greater "
            "than Maximum, or zero."},
        {5, "KORVI Vistel 5.001"},
        {6, "KORVI Vistel cannot be used by two or more instances of Word at the same time."},
        {0, ""},
        {7, ""},
    };
    for (const auto &entry : strings) {
        SCOPED_TRACE(entry.id);
        char text[256] = "unread";
        EXPECT_EQ(LoadString(instance, entry.id, text, sizeof text),
                  static_cast<int16_t>(std::strlen(entry.text)));
        EXPECT_STREQ(text, entry.text);
    }
}

} // namespace
