/*
 * Turns the host's state and the records a platform fills in into the lines a script prints.
 * Captions, entries and messages arrive in the machine's code page and pass through
 * CodePageToUtf8, directly or by way of Quoted, just before they are written. Where a record is
 * optional, its absence has a line of its own, so a script's output shows that there was nothing
 * to print. The functions keep no state between calls, and only PrintCalls changes the host, by
 * emptying its log.
 */
#include "script_printing.h"

#include "code_page.h"
#include "script_words.h"
#include "settings/settings_file.h"

#include <ostream>
#include <sstream>

namespace script {

using sheethost::CodePageToUtf8;

// A text of the machine, quoted, in UTF-8 as everything the script prints.
std::string Quoted(const std::string &text)
{
    std::string quoted = "\"";
    for (char c : text) {
        // The backslash is escaped as well as the quote, so that a quote inside the text cannot be
        // taken for its end: a"b prints as "a\"b".
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return CodePageToUtf8(quoted + "\"");
}

// Enabled and focused are written for every control, default and pressed only when they are set.
// The class name then picks the tail; a class other than edit, listbox or slider has none.
std::string ControlLine(const ShownControl &control)
{
    std::ostringstream line;
    line << ControlIdName(control.id) << ' ' << control.className << ' ' << Quoted(control.text)
         << " enabled=" << (control.enabled ? "yes" : "no")
         << " focused=" << (control.focused ? "yes" : "no");
    if (control.isDefault) {
        line << " default=yes";
    }
    if (control.pressed) {
        line << " pressed=yes";
    }
    if (control.className == "edit") {
        line << " caret=" << control.caret << " selection=" << control.selectionStart << ".."
             << control.selectionEnd;
    } else if (control.className == "listbox") {
        line << " entries=[";
        for (size_t i = 0; i < control.entries.size(); ++i) {
            // Quoting each entry keeps a comma inside one apart from the separator: the entries
            // a,b and c print as ["a,b","c"].
            line << (i == 0 ? "" : ",") << Quoted(control.entries[i]);
        }
        line << "] selected=" << control.selected << " top=" << control.topIndex;
    } else if (control.className == "slider") {
        line << " position=" << control.position << " range=" << control.rangeMin << ".."
             << control.rangeMax;
    }
    return line.str();
}

void PrintToolbar(const ShownToolbar &toolbar, std::ostream &out)
{
    auto yes = [](bool value) { return value ? "yes" : "no"; };
    out << "toolbar: button " << Quoted(toolbar.button) << " enabled=" << yes(toolbar.buttonEnabled)
        << ", zoom box " << Quoted(toolbar.zoomBox) << " focused=" << yes(toolbar.zoomBoxFocused)
        << " selection=" << toolbar.selectionStart << ".." << toolbar.selectionEnd
        << " dropped=" << yes(toolbar.dropped) << '\n';
}

void PrintCalls(sheet::Host &host, std::ostream &out)
{
    // Stands before the logged calls because the dropped ones came earlier; a count of 0 prints no
    // line.
    if (uint64_t dropped = host.CallsDropped()) {
        out << "(" << dropped << " earlier calls no longer in the log)\n";
    }
    for (const sheet::CallRecord &call : host.Log()) {
        out << CodePageToUtf8(sheet::FormatCall(call)) << '\n';
    }
    // Emptied once printed, so the next print shows only the calls made since.
    host.ClearLog();
}

void PrintStatus(const sheet::Host &host, std::ostream &out)
{
    // "Ready" stands in only when no message is set; a message that is set but empty prints as
    // empty.
    out << "status: " << CodePageToUtf8(host.StatusMessage().value_or("Ready")) << '\n';
}

void PrintZoom(const sheet::Host &host, std::ostream &out)
{
    out << "zoom: " << host.ActiveWindow().zoom << '\n';
}

void PrintSelection(const sheet::Host &host, std::ostream &out)
{
    const sheet::Window &window = host.ActiveWindow();
    out << "selection:";
    // Each area brings its own leading blank, so with no areas the line still reads "selection:
    // active" and the cell.
    for (const sheet::Area &area : window.selection) {
        out << ' ' << AreaName(area);
    }
    out << " active " << CellName(window.active) << '\n';
}

void PrintScroll(const sheet::Host &host, std::ostream &out)
{
    out << "scroll: " << CellName(host.ActiveWindow().scroll) << '\n';
}

void PrintSettings(const std::optional<std::string> &text, std::ostream &out)
{
    if (!text) {
        out << "(no " << ZOOM_PROFILE_FILE << ")\n";
        return;
    }
    out << CodePageToUtf8(*text);
    // Ends an unfinished last line, so that what is printed next starts on its own. An empty file
    // prints nothing at all, which tells it from a missing one.
    if (!text->empty() && text->back() != '\n') {
        out << '\n';
    }
}

void PrintHelp(const std::optional<HelpAsked> &last, std::ostream &out)
{
    // The test for no request comes first, as last may only be dereferenced when it holds one.
    if (!last || last->command == kHelpQuit) {
        out << "help: none open\n";
        return;
    }
    out << "help: " << CodePageToUtf8(last->file);
    if (last->command == kHelpContext) {
        out << ", context " << last->data << "\n";
        return;
    }
    // Other commands give their data no meaning here, so both numbers are printed as they came:
    // command 3 with data 0 ends in ", command 3, data 0".
    out << ", command " << last->command << ", data " << last->data << "\n";
}

void PrintWindow(const std::optional<ShownWindow> &window, std::ostream &out)
{
    if (!window) {
        out << "(no window)\n";
        return;
    }
    out << "window " << Quoted(window->caption) << ' ' << window->kind << '\n';
    for (const ShownControl &control : window->controls) {
        out << ControlLine(control) << '\n';
    }
}

void PrintMenus(const std::optional<ShownMenus> &menus, std::ostream &out)
{
    if (!menus) {
        out << "menu: none\n";
        return;
    }
    out << "menu: " << Quoted(menus->window) << ' '
        << (menus->barItem.empty() ? "the system menu" : "bar " + Quoted(menus->barItem))
        << (menus->open ? " open" : "") << '\n';
    for (const ShownMenuItem &item : menus->items) {
        // A separator has no text or state worth printing, so its other fields are passed over.
        if (item.separator) {
            out << "separator\n";
            continue;
        }
        out << "item " << Quoted(item.text) << " enabled=" << (item.enabled ? "yes" : "no");
        if (item.checked) {
            out << " checked=yes";
        }
        if (item.highlighted) {
            out << " highlighted=yes";
        }
        out << '\n';
    }
}

void PrintPlacement(const std::optional<ScreenRect> &window, int screenWidth, int screenHeight,
                    std::ostream &out)
{
    if (!window) {
        out << "(no window)\n";
        return;
    }
    struct Edge {
        const char *name;
        int inside; // how far the window stays inside the edge; 0 touches it
    };
    // Each edge becomes a distance with one sign rule: positive inside, 0 touching, negative
    // across. Right and bottom lie just outside the rectangle, so right equal to screenWidth gives
    // 0. On a 640 by 480 screen, a window with left -5, top 10, right 640 and bottom 300 has -5,
    // 10, 0 and 180, and prints "placement: across the left, at the right".
    const Edge edges[] = {{"left", window->left},
                          {"top", window->top},
                          {"right", screenWidth - window->right},
                          {"bottom", screenHeight - window->bottom}};
    std::string placement;
    for (const Edge &edge : edges) {
        if (edge.inside <= 0) {
            placement += std::string(placement.empty() ? "" : ", ") +
                         (edge.inside == 0 ? "at the " : "across the ") + edge.name;
        }
    }
    out << "placement: " << (placement.empty() ? "inside" : placement) << '\n';
}

} // namespace script
