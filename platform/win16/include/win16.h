// The Windows 3.1 interface as the add-in sees it: the platform's types with
// their 16-bit widths, and the KERNEL, USER and GDI calls the add-in makes.
// Declarations are written from what the add-in needs; values the add-in does
// not depend on follow the platform's documented ones.
#ifndef TAVIXL_WIN16_H
#define TAVIXL_WIN16_H

#include <stdint.h>

typedef int16_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint16_t UINT;
typedef int32_t LONG;
typedef char *LPSTR;
typedef const char *LPCSTR;

#define FALSE 0
#define TRUE 1

// The platform's calling conventions for its entries and for procedures it
// calls back; on this stand-in every call takes the compiler's own.
#define WINAPI
#define CALLBACK

// Handles are 16-bit, as the platform's were; 0 is no handle.
typedef uint16_t HANDLE;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HMENU;

// Message parameters: a 16-bit word and a 32-bit long. A far pointer fitted
// the long on the platform, and messages such as LB_INSERTSTRING pass one;
// where a pointer is 8 bytes (64-bit Linux) the long widens to hold it.
typedef uint16_t WPARAM;
#if UINTPTR_MAX == 0xFFFFFFFFu
typedef uint32_t LPARAM;
#else
typedef uintptr_t LPARAM;
#endif
typedef LONG LRESULT;

#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define MAKELONG(low, high) ((LONG)(((WORD)(low)) | (((DWORD)((WORD)(high))) << 16)))
#define MAKELPARAM(low, high) ((LPARAM)MAKELONG(low, high))

typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef BOOL (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// A procedure instance: what MakeProcInstance answers and DialogBox takes.
typedef DLGPROC FARPROC;

struct RECT {
    int16_t left;
    int16_t top;
    int16_t right; // just outside the rectangle, as is bottom
    int16_t bottom;
};

struct POINT {
    int16_t x;
    int16_t y;
};

// Window styles.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_VSCROLL 0x00200000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L

// Dialog styles.
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L

// Control styles.
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_GROUPBOX 0x07L
#define BS_TYPEMASK 0x0FL // the bits of a button's style that say its kind
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
// The bits of a static's style that say what it is: its alignment, or an icon.
#define SS_TYPEMASK 0x0FL
// The text is shown as it is: an "&" in it marks no mnemonic.
#define SS_NOPREFIX 0x80L
#define ES_LEFT 0x00L
#define ES_AUTOHSCROLL 0x80L
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOINTEGRALHEIGHT 0x0100L

// Messages.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005 // wParam SIZE_RESTORED, lParam the client area's width and height
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_CLOSE 0x0010
#define WM_GETDLGCODE 0x0087
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_HSCROLL 0x0114
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
// The wheel: wParam the turn (signed, WHEEL_DELTA a notch, positive away
// from the user), lParam the pointer in screen pixels.
#define WM_MOUSEWHEEL 0x020A
#define WHEEL_DELTA 120
#define WM_USER 0x0400

// WM_SYSCOMMAND's command: the system menu's Close, and Alt+F4.
#define SC_CLOSE 0xF060

// Command ids of the standard buttons, and what MessageBox answers.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Notification codes, in the high word of WM_COMMAND's lParam.
#define BN_CLICKED 0
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// Edit field and list box messages.
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SETCARETINDEX (WM_USER + 32)
#define LB_GETCARETINDEX (WM_USER + 33)
#define LB_ERR (-1)

// Push button messages.
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

// What a control answers to WM_GETDLGCODE.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// Scroll codes of WM_HSCROLL.
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

// Virtual keys.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_F4 0x73
#define VK_F6 0x75

// Screen metrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2 // a vertical scroll bar's width
#define SM_CYHSCROLL 3 // a horizontal one's height

// Message box types: the buttons, the icon (whose value is also the type
// of its beep) and the default button, one field each.
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0
#define MB_DEFMASK 0x0F00

// WinHelp commands.
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002

// Timers and scroll bars: the window's own bars, at its right and bottom,
// and the SCROLLBAR control.
#define WS_HSCROLL 0x00100000L
#define WM_TIMER 0x0113
#define WM_VSCROLL 0x0115
// Which bar a call means: the window's horizontal or vertical bar, a
// SCROLLBAR control itself, or both of the window's.
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
// A SCROLLBAR control's style: lying along its width or its height.
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
// EnableScrollBar's arrows: both, the left or upper one, the right or
// lower one, or neither disabled.
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_LTUP 0x0001
#define ESB_DISABLE_RTDN 0x0002
#define ESB_DISABLE_BOTH 0x0003
// A procedure a timer would call instead of posting WM_TIMER; this
// platform's timers always post, so it is always null.
typedef void (*TIMERPROC)(HWND window, UINT message, UINT id, DWORD time);
// Menus: the menu bar, drop-down (popup) menus and the system menu.

// Item flags of AppendMenu, InsertMenu, ModifyMenu, and of the states that
// GetMenuState, CheckMenuItem and EnableMenuItem answer. MF_BYPOSITION
// says that an item is named by its place (from 0), MF_BYCOMMAND (the
// default) by its command id, searched through the submenus too.
#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_STRING 0x0000
#define MF_POPUP 0x0010
#define MF_HILITE 0x0080
#define MF_UNHILITE 0x0000
#define MF_SYSMENU 0x2000
#define MF_MOUSESELECT 0x8000

// The messages of menu mode, with Win16 packing:
// WM_INITMENU: wParam the menu bar (the system menu for a window without
//   one), sent once as menu mode starts.
// WM_INITMENUPOPUP: wParam the popup about to open, LOWORD(lParam) its
//   place in the menu it drops from, HIWORD(lParam) TRUE for the system menu.
// WM_MENUSELECT: wParam the highlighted item's id (a popup's handle for an
//   item that opens one), LOWORD(lParam) its MF_ flags with MF_HILITE (and
//   MF_SYSMENU, MF_MOUSESELECT), HIWORD(lParam) the menu that holds it; as
//   menu mode ends, LOWORD(lParam) 0xFFFF and HIWORD(lParam) 0.
// WM_MENUCHAR: wParam the typed character, LOWORD(lParam) MF_POPUP or
//   MF_SYSMENU, HIWORD(lParam) the menu; the answer's high word says what
//   to do: 0 beep, 1 close the menu, 2 choose the item at its low word.
// WM_ENTERIDLE: wParam MSGF_MENU, sent to the window as menu mode waits.
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define MSGF_MENU 2
#define WM_SYSKEYUP 0x0105

// WM_SYSCOMMAND's commands beside SC_CLOSE: menu mode from the keyboard
// (lParam the character typed with Alt, 0 for Alt or F10 alone) and from
// the mouse (lParam the point in screen pixels), and the platform's system
// menu items that this desktop does not offer (see GetSystemMenu).
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130

#define VK_F10 0x79
// The combo box and window subclassing.
// Combo box styles: the kind in the low bits (a drop-down with an edit
// field, one with only a list, or a list always shown), then the options.
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_TYPEMASK 0x0003L // the bits of a combo box's style that say its kind
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L

// Combo box messages. Indexes in wParam are signed 16-bit, (WPARAM)-1 the
// usual "none" or "from the start"; texts are passed in lParam.
#define CB_GETEDITSEL (WM_USER + 0)
#define CB_LIMITTEXT (WM_USER + 1)
#define CB_SETEDITSEL (WM_USER + 2)
#define CB_ADDSTRING (WM_USER + 3)
#define CB_DELETESTRING (WM_USER + 4)
#define CB_GETCOUNT (WM_USER + 6)
#define CB_GETCURSEL (WM_USER + 7)
#define CB_GETLBTEXT (WM_USER + 8)
#define CB_GETLBTEXTLEN (WM_USER + 9)
#define CB_INSERTSTRING (WM_USER + 10)
#define CB_RESETCONTENT (WM_USER + 11)
#define CB_FINDSTRING (WM_USER + 12)
#define CB_SELECTSTRING (WM_USER + 13)
#define CB_SETCURSEL (WM_USER + 14)
#define CB_SHOWDROPDOWN (WM_USER + 15)
#define CB_GETDROPPEDSTATE (WM_USER + 23)
#define CB_FINDSTRINGEXACT (WM_USER + 24)
#define CB_ERR (-1)

// Combo box notifications, in the high word of WM_COMMAND's lParam.
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// The edit field's text limit, and the list box's first entry shown, which
// the combo box passes on to its parts.
#define EM_LIMITTEXT (WM_USER + 21)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_SETTOPINDEX (WM_USER + 24)

// GetWindowLong and SetWindowLong: the window's procedure, style and id.
#define GWL_WNDPROC (-4)
#define GWL_ID (-12)
#define GWL_STYLE (-16)

// GetWindow: the first and last of the window's siblings, the next and
// previous one (lower and higher in the z-order), its owner, its first child.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

extern "C" {

// KERNEL: modules and procedure instances. On this platform a procedure
// instance is the procedure itself; the calls are kept so that the code
// that uses them reads as it always did.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE instance);
void FreeProcInstance(FARPROC procedure);

// The length of a zero-terminated text, in bytes.
int16_t lstrlen(LPCSTR text);

// Private profile files. A file named without a directory lives in the
// platform's Windows directory.

// Copies the value of key in section of file into buffer, cut to size - 1
// characters and terminated; copies defaultText instead when the file, the
// section or the key does not exist. Section and key names match without
// regard to case. Answers the number of characters copied.
int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                                int16_t size, LPCSTR file);

// Sets key in section of file to value, creating the file, the section and
// the key where missing; a null value deletes the key, a null key the whole
// section. Every other line of the file stays as it was, and the file is
// replaced atomically. Answers FALSE when the file could not be written, in
// which case it is left as it was.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// USER: windows and messages. id is a child's control id; for a top-level
// window it is the platform's hMenu, its menu bar (an HMENU), or 0.
HWND CreateWindow(LPCSTR className, LPCSTR text, DWORD style, int16_t x, int16_t y, int16_t width,
                  int16_t height, HWND parent, WORD id, HINSTANCE instance, void *parameter);
BOOL DestroyWindow(HWND window);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
int16_t GetDlgCtrlID(HWND window);
LONG GetWindowStyle(HWND window);
int16_t GetWindowText(HWND window, LPSTR buffer, int16_t size);
void SetWindowText(HWND window, LPCSTR text);
BOOL EnableWindow(HWND window, BOOL enable); // answers whether it was disabled before
BOOL IsWindowEnabled(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL ShowWindow(HWND window, int16_t show); // show: 0 hides, anything else shows
HWND SetFocus(HWND window);                 // answers the window that had the focus
// Activates the top-level window of window, raised above the others with the
// keyboard where it last was; a hidden or disabled one is left alone and
// answers 0. Answers the window that was active.
HWND SetActiveWindow(HWND window);
HWND GetFocus(void);
HWND SetCapture(HWND window);
void ReleaseCapture(void);
void GetWindowRect(HWND window, RECT *rect); // in screen pixels
void GetClientRect(HWND window, RECT *rect);
void MoveWindow(HWND window, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint);
void InvalidateRect(HWND window, const RECT *rect, BOOL erase);

// USER: dialogs.
int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
void EndDialog(HWND dialog, int16_t result);
HWND GetDlgItem(HWND dialog, int16_t id);
int16_t GetDlgItemText(HWND dialog, int16_t id, LPSTR buffer, int16_t size);
void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text);
void SetDlgItemInt(HWND dialog, int16_t id, UINT value, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam);
// A modal box with the caption, the text, and the buttons, icon and default
// button of type; answers the id of the button chosen (IDOK to IDNO).
int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void MessageBeep(UINT type);

// USER: the screen, the pointer, strings and help.
int16_t GetSystemMetrics(int16_t index);
// Whether a key is held (the high bit, a negative answer) as the input at
// hand has it: VK_SHIFT, VK_CONTROL and VK_MENU; every other key answers 0.
int16_t GetKeyState(int16_t virtualKey);
void GetCursorPos(POINT *point);
int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int16_t size);
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);

// GDI: a * b / c in 32 bits, rounded to the nearest; -1 when c is 0.
int16_t MulDiv(int16_t a, int16_t b, int16_t c);

// USER: timers. Every elapse milliseconds the window gets WM_TIMER with
// wParam the id, when no input and no posted message waits: a late timer
// comes once, however late, and never twice in a row for one elapse.
// SetTimer again with the same window and id restarts it. The procedure
// must be null. Answers the id (1 for id 0).
UINT SetTimer(HWND window, UINT id, UINT elapse, TIMERPROC procedure);
// Stops the timer; a WM_TIMER of it comes no more. Answers whether there
// was one.
BOOL KillTimer(HWND window, UINT id);
// The milliseconds since the machine started, on the window manager's clock.
DWORD GetTickCount(void);

// USER: scroll bars. bar is SB_HORZ or SB_VERT for the window's own bars,
// which lie inside its rectangle at the right (vertical) and bottom
// (horizontal) and take their room from its client area, or SB_CTL for a
// window of the class "scrollbar". A window's own bar starts with the
// range 0 to 100 (shown while its style has WS_VSCROLL or WS_HSCROLL); a
// SCROLLBAR control with 0 to 0.
//
// The range; the position is clamped into it. An empty range (minimum ==
// maximum) hides a window's own bar, clearing its style bit, and a
// non-empty one shows it again; a minimum above the maximum makes the
// range 0 to 0, as the platform does.
void SetScrollRange(HWND window, int16_t bar, int16_t minimum, int16_t maximum, BOOL redraw);
void GetScrollRange(HWND window, int16_t bar, int16_t *minimum, int16_t *maximum);
// Moves the thumb to position, clamped to the range; answers the position
// it had.
int16_t SetScrollPos(HWND window, int16_t bar, int16_t position, BOOL redraw);
int16_t GetScrollPos(HWND window, int16_t bar);
// Shows or hides a window's own bar (SB_HORZ, SB_VERT, SB_BOTH), whatever
// its range, or a SCROLLBAR control's window (SB_CTL).
void ShowScrollBar(HWND window, int16_t bar, BOOL show);
// Disables the arrows (ESB_ flags) of a bar; a disabled arrow takes no
// press. Answers whether anything changed.
BOOL EnableScrollBar(HWND window, int16_t bar, UINT arrows);
// USER: menus. A menu made by CreateMenu or CreatePopupMenu lives until
// DestroyMenu, or until the window whose menu bar it is goes; a popup
// belongs to the menu it is appended to and goes with it. Item texts mark
// their mnemonic with "&" and put "\t" before a shortcut's text
// ("&Close\tAlt+F4"). A bad menu handle is a programmer error.
HMENU CreateMenu(void);
HMENU CreatePopupMenu(void);
BOOL DestroyMenu(HMENU menu);
// flags: MF_STRING, MF_SEPARATOR or MF_POPUP (id is then the popup's
// handle), with MF_GRAYED or MF_DISABLED, MF_CHECKED.
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);
// Inserts before the item at position (MF_BYPOSITION; -1 or past the end
// appends) or with that id (MF_BYCOMMAND); FALSE when there is no such item.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
// Replaces the item's kind, flags, id and text.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
// Takes the item out; DeleteMenu also destroys its popup, RemoveMenu
// leaves the popup to the caller.
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// The window's menu bar, shown between its caption and its client area
// (which shrinks by the bar's height); 0 takes it away. Only top-level
// windows have one.
BOOL SetMenu(HWND window, HMENU menu);
HMENU GetMenu(HWND window);
void DrawMenuBar(HWND window);
// The popup at position, or 0 when that item opens none.
HMENU GetSubMenu(HMENU menu, int16_t position);
int16_t GetMenuItemCount(HMENU menu);
// The id at position; 0xFFFF for an item that opens a popup or is not there.
UINT GetMenuItemID(HMENU menu, int16_t position);
// The item's MF_ flags (a popup's: its item count in the high byte), or
// 0xFFFF when there is no such item.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
// Copies the item's text (the "&" and the shortcut included) into buffer,
// cut to size - 1 characters; answers the number copied, 0 for no item.
int16_t GetMenuString(HMENU menu, UINT id, LPSTR buffer, int16_t size, UINT flags);
// check: MF_CHECKED or MF_UNCHECKED; enable: MF_ENABLED, MF_GRAYED or
// MF_DISABLED; with MF_BYCOMMAND or MF_BYPOSITION. Each answers the item's
// previous state in those bits, or -1 when there is no such item.
BOOL CheckMenuItem(HMENU menu, UINT id, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable);
// The window's system menu, made from the platform's on first use, which
// the program may change; revert TRUE puts the platform's back and answers
// 0. A window without WS_SYSMENU has none (0).
HMENU GetSystemMenu(HWND window, BOOL revert);
// USER: subclassing and walking the windows. A window long is as wide as
// LPARAM, so that GWL_WNDPROC holds a procedure where a pointer is 8 bytes.
// SetWindowLong answers the value it replaced; an index the platform does
// not know is a programmer error.
LPARAM GetWindowLong(HWND window, int16_t index);
LPARAM SetWindowLong(HWND window, int16_t index, LPARAM value);
// Calls a procedure for a window, as a subclass passes on what it leaves.
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A window related to window by relation (GW_...), or 0 for none.
HWND GetWindow(HWND window, UINT relation);
// Copies the window's class name as registered, cut to size - 1 characters
// and terminated; answers the number of characters copied.
int16_t GetClassName(HWND window, LPSTR buffer, int16_t size);
// The child of parent whose rectangle holds point (in parent's client
// pixels), hidden and disabled ones included; parent itself when none does,
// and 0 when the point lies outside parent's client area.
HWND ChildWindowFromPoint(HWND parent, POINT point);
}

#endif
