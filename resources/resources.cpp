// The dialog templates and the string table, laid out as the resource
// script had them. Positions and sizes are in dialog units.
#include "resources/resources.h"

#include "resources/resource_ids.h"

// The window class of the slider control library.
#define SLIDER_CLASS "slider"
// Class style bits the slider's template entry has always carried.
#define SLIDER_STYLE 0x004AL

// DS_SETFONT says that the template carries a font, so it belongs together with DIALOG_FONT in
// each entry. DS_MODALFRAME and WS_CAPTION give the dialog its thick frame and title.
#define DIALOG_STYLE (WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFONT)
// Expands to two initializers, the point size and the face name, which fill two neighbouring
// fields of a DialogTemplate. Parentheses around it would turn the comma into an operator and
// leave one value.
#define DIALOG_FONT 8, "MS Sans Serif"

// Control styles as the resource compiler spelled them out.
#define DEFPUSHBUTTON_STYLE (WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON)
// Differs from the default button only in its BS_ bits. WS_TABSTOP is what lets the Tab key stop
// here.
#define PUSHBUTTON_STYLE (WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON)
// Without WS_VISIBLE the button is created but not shown, and without WS_TABSTOP the Tab key
// passes it by. The zoom dialog's three placeholders use it, so their ids still name existing
// controls.
#define HIDDEN_BUTTON_STYLE (WS_CHILD | BS_PUSHBUTTON)
// A group box belongs to the "button" class but is only a frame with a title, so it has no tab
// stop.
#define GROUPBOX_STYLE (WS_CHILD | WS_VISIBLE | BS_GROUPBOX)
// A static text takes no focus: its mnemonic goes on to the next control that can. That makes the
// order of the item tables matter, as with "&Zoom:", which must stay just before the zoom field.
#define LTEXT_STYLE (WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT)
// As LTEXT_STYLE, but the text ends at the right edge. The maximum label uses it to line up with
// the slider's end: 91 plus 20 is 111, and the slider ends at 12 plus 100, or 112.
#define RTEXT_STYLE (WS_CHILD | WS_VISIBLE | WS_GROUP | SS_RIGHT)
// WS_BORDER is spelled out because the "edit" class draws no border of its own accord.
#define EDITTEXT_STYLE (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT)
// LBS_NOTIFY makes the list tell the dialog about selections and double clicks.
// LBS_NOINTEGRALHEIGHT keeps the height given in the template instead of cutting it to whole rows.
// LBS_SORT is left out, so the previous settings stay in the order they are added; the fixed list
// adds it in its own entry.
#define LISTBOX_STYLE                                                                              \
    (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |                    \
     LBS_NOINTEGRALHEIGHT)
// The slider's own bits sit in the low 16 bits of the style, where each class defines its meaning,
// and the WS_ bits in the high 16, so the two sets do not collide.
#define SLIDER_CONTROL_STYLE (WS_CHILD | WS_VISIBLE | WS_TABSTOP | SLIDER_STYLE)

// clang-format off

// The zoom dialog, in tab order.
static const DialogItem zoomBoxItems[] = {
    // class         id                   style                          x    y    cx   cy   text
    {"button",       IDOK,                DEFPUSHBUTTON_STYLE,           127, 6,   54,  14,  "OK"},
    {SLIDER_CLASS,   IDC_SLIDER,          SLIDER_CONTROL_STYLE,          12,  12,  100, 15,  ""},
    {"button",       IDC_STATIC,          GROUPBOX_STYLE,                8,   2,   109, 56,  ""},
    {"static",       IDC_MIN_LABEL,       LTEXT_STYLE,                   13,  30,  20,  9,   ""},
    {"static",       IDC_MAX_LABEL,       RTEXT_STYLE,                   91,  31,  20,  9,   ""},
    {"static",       IDC_STATIC,          RTEXT_STYLE,                   22,  44,  25,  8,   "&Zoom:"},
    {"edit",         IDC_ZOOM_EDIT,       EDITTEXT_STYLE,                50,  42,  22,  12,  ""},
    {"static",       IDC_PREVIOUS_LABEL,  LTEXT_STYLE,                   8,   84,  37,  8,   "Pre&vious:"},
    {"listbox",      IDC_PREVIOUS_LIST,   LISTBOX_STYLE,                 8,   94,  29,  41,  ""},
    {"static",       IDC_FIXED_LABEL,     LTEXT_STYLE,                   48,  84,  28,  8,   "Fi&xed:"},
    {"listbox",      IDC_FIXED_LIST,      LISTBOX_STYLE | LBS_SORT,      48,  94,  29,  41,  ""},
    {"button",       IDCANCEL,            PUSHBUTTON_STYLE,              127, 24,  54,  14,  "Cancel"},
    {"button",       IDC_FIT_SELECTION,   PUSHBUTTON_STYLE,              127, 42,  54,  14,  "&Fit Selection"},
    {"button",       IDC_FIT_USED_AREA,   PUSHBUTTON_STYLE,              127, 61,  54,  14,  "Fit &Used Area"},
    {"button",       IDC_PLACEHOLDER1,    HIDDEN_BUTTON_STYLE,           131, 89,  13,  8,   "placeholder"},
    {"button",       IDC_PLACEHOLDER2,    HIDDEN_BUTTON_STYLE,           148, 90,  13,  8,   "placeholder"},
    {"button",       IDC_PLACEHOLDER3,    HIDDEN_BUTTON_STYLE,           163, 89,  13,  8,   "placeholder"},
    {"button",       IDC_CUSTOMIZE,       PUSHBUTTON_STYLE,              127, 104, 54,  14,  "&Customize"},
    {"button",       IDC_HELP,            PUSHBUTTON_STYLE,              127, 122, 54,  14,  "&Help"},
};

// The customize dialog, in tab order: each label stands just before the
// field its mnemonic reaches, and the group boxes come last.
static const DialogItem zoomCustomItems[] = {
    // class    id                   style                  x    y   cx  cy  text
    {"button",  IDOK,                DEFPUSHBUTTON_STYLE,   171, 6,  46, 14, "OK"},
    {"button",  IDCANCEL,            PUSHBUTTON_STYLE,      171, 25, 46, 14, "Cancel"},
    {"button",  IDC_HELP,            PUSHBUTTON_STYLE,      171, 45, 46, 14, "&Help"},
    {"static",  IDC_STATIC,          LTEXT_STYLE,           42,  18, 40, 8,  "Mi&nimum"},
    {"edit",    IDC_MIN_EDIT,        EDITTEXT_STYLE,        13,  15, 25, 13, ""},
    {"static",  IDC_STATIC,          LTEXT_STYLE,           42,  33, 42, 8,  "Ma&ximum"},
    {"edit",    IDC_MAX_EDIT,        EDITTEXT_STYLE,        13,  31, 25, 13, ""},
    {"static",  IDC_STATIC,          LTEXT_STYLE,           40,  70, 59, 8,  "Pre&vious settings"},
    {"edit",    IDC_PREVCOUNT_EDIT,  EDITTEXT_STYLE,        11,  67, 25, 13, ""},
    {"static",  IDC_STATIC,          LTEXT_STYLE,           143, 19, 15, 8,  "#&1"},
    {"edit",    IDC_FIXED1_EDIT,     EDITTEXT_STYLE,        115, 17, 25, 13, ""},
    {"static",  IDC_STATIC,          LTEXT_STYLE,           143, 34, 15, 8,  "#&2"},
    {"edit",    IDC_FIXED2_EDIT,     EDITTEXT_STYLE,        115, 33, 25, 13, ""},
    {"static",  IDC_STATIC,          LTEXT_STYLE,           143, 50, 14, 8,  "#&3"},
    {"edit",    IDC_FIXED3_EDIT,     EDITTEXT_STYLE,        115, 49, 25, 13, ""},
    {"static",  IDC_STATIC,          LTEXT_STYLE,           143, 67, 15, 8,  "#&4"},
    {"edit",    IDC_FIXED4_EDIT,     EDITTEXT_STYLE,        115, 65, 25, 13, ""},
    {"static",  IDC_STATIC,          LTEXT_STYLE,           143, 83, 16, 8,  "#&5"},
    {"edit",    IDC_FIXED5_EDIT,     EDITTEXT_STYLE,        115, 81, 25, 13, ""},
    {"button",  IDC_STATIC,          GROUPBOX_STYLE,        5,   53, 95, 47, "Other Settings"},
    {"button",  IDC_STATIC,          GROUPBOX_STYLE,        5,   2,  95, 48, "Slider Range"},
    {"button",  IDC_STATIC,          GROUPBOX_STYLE,        105, 2,  59, 98, "Fixed Settings"},
};

// Works on a real array only; given a pointer it would divide the wrong size. Since the count
// comes from the table itself, adding or removing a row needs no other change.
#define ITEM_COUNT(items) ((int16_t)(sizeof(items) / sizeof((items)[0])))

// The values are matched to fields by position. The item tables must be defined above, because
// ITEM_COUNT needs their full size. Each name comes from resource_ids.h, so the code that opens a
// dialog and this table use the same spelling.
static const DialogTemplate dialogs[] = {
    // name                 style         x   y   cx   cy   caption
    {ZOOM_BOX_TEMPLATE,     DIALOG_STYLE, 0,  0,  189, 143, "KORVI Vistel 5.0",
     DIALOG_FONT, zoomBoxItems, ITEM_COUNT(zoomBoxItems)},
    {ZOOM_CUSTOM_TEMPLATE,  DIALOG_STYLE, 20, 20, 226, 108, "Customize----KORVI Vistel 5.0",
     DIALOG_FONT, zoomCustomItems, ITEM_COUNT(zoomCustomItems)},
};

// Each text is found by its id, not by its place in the table. The limits are written out in the
// words, such as 10%, 400% and 0 to 5, so a change to a limit has to be made here as well.
// Neighbouring literals without a comma between them form one text.
static const StringResource strings[] = {
    {IDS_MIN_RANGE, "Minimum must be at least 10% & no greater than Maximum."},
    {IDS_MAX_RANGE, "Maximum must be no less than Minimum & no greater than 400%."},
    {IDS_PREVIOUS_COUNT, "The number of previous settings must be 0 to 5."},
    {IDS_FIXED_RANGE, "A Fixed Setting must be at least as great as Minimum and no greater than "
                      "Maximum, or zero."},
    {IDS_TITLE, "KORVI Vistel 5.001"},
    {IDS_IN_USE,
     "KORVI Vistel cannot be used by two or more instances of Word at the same time."},
};

// clang-format on

const ModuleResources tavixlResources = {dialogs, ITEM_COUNT(dialogs), strings,
                                         ITEM_COUNT(strings)};
