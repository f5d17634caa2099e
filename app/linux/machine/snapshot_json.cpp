/*
 * Turns the window manager's snapshot and a host frame's state into the JSON texts the page draws
 * from. SnapshotToJson walks the top-level windows, WindowJson recurses through their children,
 * and a host window found by the frame lookup gets a part from HostJson that names its grid only
 * by version. The grid itself comes from GridJson, and the cells' texts block by block from
 * CellBlockJson, so a scroll or a key press need not resend them. CellBlocksShown picks the blocks
 * and GridKeyOf gathers what a grid's text depends on. Small parts are built as JSON values, while
 * long lists are appended straight to a string and must therefore keep their own commas, brackets
 * and escapes right.
 */
#include "machine/snapshot_json.h"

#include "code_page.h"

#include "sheet/sheet.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace sheethost {

namespace {

using nlohmann::json;

// The order is left, top, right, bottom. A rectangle relative to a window needs that window's
// origin here to come out in screen pixels; one already on the screen takes the default.
json RectJson(const RECT &rect, POINT origin = {0, 0})
{
    return json::array(
        {rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y});
}

// The machine's texts are in its code page; the page reads UTF-8.
json Text(const std::string &text)
{
    // The conversion is more than cosmetic: the JSON library throws when it dumps a string that is
    // not valid UTF-8, so a text with a byte above 0x7F must not skip it.
    return CodePageToUtf8(text);
}

json Texts(const std::vector<std::string> &texts)
{
    json list = json::array();
    for (const std::string &text : texts) {
        list.push_back(Text(text));
    }
    return list;
}

// A rectangle that may be empty: null then.
json RectOrNull(const RECT &rect, POINT origin = {0, 0})
{
    // Both the width and the height must be positive, so a rectangle of no height is null even
    // when it has a width. A default json value is null.
    return rect.right > rect.left && rect.bottom > rect.top ? RectJson(rect, origin) : json();
}

// A mnemonic's key as a one-character text; "" for none.
json Key(char key)
{
    return Text(key == 0 ? std::string() : std::string(1, key));
}

void AppendNumber(std::string &out, int64_t value)
{
    // The longest 64-bit number, -9223372036854775808, takes 20 characters, so the conversion
    // cannot run out of room. It writes no terminating null; the returned pointer marks the end.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A UTF-8 text as a JSON string, escaped as the JSON library writes it.
void AppendJsonString(std::string &out, const std::string &text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // Plain char may be signed: the UTF-8 byte 0xC3 would then compare as less than 0x20 and
        // be escaped as a control character, breaking the text apart.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += kHex[byte >> 4];
                out += kHex[byte & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

char AlignmentLetter(sheet::Alignment alignment)
{
    // Every alignment but Right is sent as 'l'.
    return alignment == sheet::Alignment::Right ? 'r' : 'l';
}

// A platform scroll bar, a window's own or a SCROLLBAR control, in screen
// pixels. `pressedRect` is where the part held down lies: an arrow, the
// thumb, or the track between an arrow and the thumb.
RECT PressedRect(const win16::ScrollBarView &bar)
{
    const bool vertical = bar.vertical;
    const bool thumbShown = bar.thumb.right > bar.thumb.left && bar.thumb.bottom > bar.thumb.top;
    // The gap between two parts, across the bar's full breadth. On a vertical bar whose back arrow
    // ends at 16 and whose thumb starts at 40, it runs from 16 to 40.
    auto span = [&](const RECT &from, const RECT &to) {
        return vertical ? RECT{bar.rect.left, from.bottom, bar.rect.right, to.top}
                        : RECT{from.right, bar.rect.top, to.left, bar.rect.bottom};
    };
    switch (bar.pressed) {
    case win16::ScrollBarPart::LineBack:
        return bar.arrowBack;
    case win16::ScrollBarPart::LineForward:
        return bar.arrowForward;
    case win16::ScrollBarPart::Thumb:
        return bar.thumb;
    case win16::ScrollBarPart::PageBack:
        // With no thumb to stop at, the span runs on to the other arrow, so the whole track counts
        // as pressed.
        return span(bar.arrowBack, thumbShown ? bar.thumb : bar.arrowForward);
    case win16::ScrollBarPart::PageForward:
        return span(thumbShown ? bar.thumb : bar.arrowBack, bar.arrowForward);
    case win16::ScrollBarPart::None:
        break;
    }
    // Nothing held down gives an empty rectangle, which BarViewJson sends as null.
    return {};
}

json BarViewJson(const win16::ScrollBarView &bar)
{
    // An arrow needs both the bar enabled and its own flag clear: with only ESB_DISABLE_LTUP set
    // on an enabled bar, the back arrow is off and the forward arrow stays on.
    return {{"vertical", bar.vertical},
            {"rect", RectJson(bar.rect)},
            {"arrowBack", RectJson(bar.arrowBack)},
            {"arrowForward", RectJson(bar.arrowForward)},
            {"thumb", RectOrNull(bar.thumb)},
            {"rangeMin", bar.rangeMin},
            {"rangeMax", bar.rangeMax},
            {"position", bar.position},
            {"pressed", win16::ScrollBarPartName(bar.pressed)},
            {"pressedRect", RectOrNull(PressedRect(bar))},
            {"enabled", bar.enabled},
            {"arrowBackEnabled", bar.enabled && (bar.disabledArrows & ESB_DISABLE_LTUP) == 0},
            {"arrowForwardEnabled", bar.enabled && (bar.disabledArrows & ESB_DISABLE_RTDN) == 0}};
}

// The parts of the platform's scroll bars and combo boxes a window has,
// only those it has: most windows have none, and every snapshot carries
// every window.
void AddBarsAndComboJson(const win16::WindowView &view, json &window)
{
    if (view.verticalBar.shown) {
        window["verticalBar"] = BarViewJson(view.verticalBar);
    }
    if (view.horizontalBar.shown) {
        window["horizontalBar"] = BarViewJson(view.horizontalBar);
    }
    // The corner is the square left over where the two bars meet, so it is sent only when both are
    // shown.
    if (view.verticalBar.shown && view.horizontalBar.shown) {
        window["scrollCorner"] = RectJson(view.scrollCorner);
    }
    if (view.kind == "scrollbar") {
        window["bar"] = BarViewJson(view.scrollBarControl);
    }
    if (view.kind == "combobox") {
        // The button's rectangle is relative to the client area, unlike the bars above, so the
        // client's corner is added.
        window["comboButton"] = RectJson(view.comboButton, {view.client.left, view.client.top});
        window["comboButtonPressed"] = view.comboButtonPressed;
        window["dropped"] = view.dropped;
        window["droppedList"] = view.droppedList;
    }
}

} // namespace

// Cell contents enter the key through the sheet's id and revision, not one by one. Any further
// value GridJson comes to depend on belongs here too, or two different grids would give equal
// keys.
GridKey GridKeyOf(const Machine::Frame &frame, POINT origin)
{
    const sheet::Host &host = frame.Host();
    const sheet::Window &window = host.ActiveWindow();
    // A local copy, so its columns and rows can be moved into the key. The moves leave rect
    // untouched, which the last initializer still reads.
    GridGeometry grid = frame.Grid();
    return {host.ActiveSheet().Id(),
            host.ActiveSheet().Revision(),
            {origin.x, origin.y, grid.rect.left, grid.rect.top, grid.rect.right, grid.rect.bottom},
            grid.zoom,
            std::move(grid.columns),
            std::move(grid.rows),
            window.selection,
            window.active,
            CellBlocksShown(host, grid.rect)};
}

std::vector<CellBlock> CellBlocksShown(const sheet::Host &host, GridRect gridRect)
{
    // Laid out at the smallest zoom whatever the window's own is: that shows the most cells, so
    // the blocks cover closer zooms too and the list stays the same while the zoom changes.
    const GridGeometry widest = LayOutGrid(host, gridRect, sheet::kZoomMin);
    std::vector<CellBlock> blocks;
    if (widest.columns.empty() || widest.rows.empty()) {
        return blocks;
    }
    std::vector<uint16_t> blockColumns;
    for (const GridLine &column : widest.columns) {
        const auto blockColumn = static_cast<uint16_t>(column.index / kBlockColumns);
        // Comparing with the last entry alone is enough because the columns come in ascending
        // order. Columns 30 to 70 give 0, 1 and 2, each once.
        if (blockColumns.empty() || blockColumns.back() != blockColumn) {
            blockColumns.push_back(blockColumn);
        }
    }
    // Rows are taken as a range from first to last: rows 60 to 700 give block rows 0 to 10, and
    // with three block columns that makes 33 blocks, listed row by row.
    const int firstRow = widest.rows.front().index / kBlockRows;
    const int lastRow = widest.rows.back().index / kBlockRows;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (uint16_t column : blockColumns) {
            blocks.push_back({static_cast<uint16_t>(row), column});
        }
    }
    return blocks;
}

std::string CellBlockJson(const Machine::Frame &frame, CellBlock block)
{
    const auto &values = frame.Host().ActiveSheet().Values();
    const int firstColumn = block.column * kBlockColumns;
    // The last column and row are inclusive and stop at the sheet's edge, so a block there may be
    // smaller than the rest.
    const int lastColumn = std::min(firstColumn + kBlockColumns, sheet::kColumnCount) - 1;
    const int firstRow = block.row * kBlockRows;
    const int lastRow = std::min(firstRow + kBlockRows, sheet::kRowCount) - 1;
    // Written out as it goes rather than built as a JSON value first: a
    // page of a zoomed-out sheet brings tens of thousands of cells, and
    // one value each, made and freed again, was most of its time.
    std::string runs = "[";
    // Room for 16384 characters, eight a cell. It only saves reallocations; a longer text still
    // grows the string.
    runs.reserve(kBlockRows * kBlockColumns * 8);
    std::string utf8;
    auto text = [&runs, &utf8](const std::string &value) {
        // Most texts are ASCII, the same in both: only the others are
        // turned into UTF-8 first.
        if (std::all_of(value.begin(), value.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            // An empty text passes the test as well and is written as "".
            AppendJsonString(runs, value);
        } else {
            utf8 = CodePageToUtf8(value);
            AppendJsonString(runs, utf8);
        }
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        const sheet::Cell from{static_cast<uint16_t>(row), static_cast<uint8_t>(firstColumn)};
        // The cells are ordered by row, then column, so this lands on the row's first filled cell
        // at or right of the block's edge. An empty row costs one lookup.
        auto it = values.lower_bound(from);
        auto inBlock = [&] {
            return it != values.end() && it->first.row == row && it->first.column <= lastColumn;
        };
        // In row 4, left-aligned "a" and "b" in columns 2 and 3 and right-aligned "c" in column 7
        // give [4,2,"ll","a","b"],[4,7,"r","c"]. Rows and columns count from 0.
        while (inBlock()) {
            // [row, first column, alignments, text, ...]: filled cells side by
            // side, a letter each for their alignments.
            if (runs.size() > 1) {
                // Anything beyond the opening bracket means a run has been written before this
                // one.
                runs += ',';
            }
            runs += '[';
            AppendNumber(runs, row);
            runs += ',';
            AppendNumber(runs, it->first.column);
            runs += ",\"";
            // The run is walked twice, for the letters and then for the texts, so its start is
            // kept. The first walk takes at least one cell, which is what lets the outer loop end.
            const auto run = it;
            for (int column = it->first.column; inBlock() && it->first.column == column;
                 ++it, ++column) {
                runs += AlignmentLetter(sheet::AlignmentOf(it->second));
            }
            runs += '"';
            for (auto cell = run; cell != it; ++cell) {
                runs += ',';
                text(cell->second);
            }
            runs += ']';
        }
    }
    runs += ']';
    return runs;
}

namespace {

// A grid's columns or rows: [{"index", "name", start, size}, ...], the
// start from `offset`. The names are letters or digits: nothing to escape.
template <typename NameOf>
void AppendGridLines(std::string &out, const std::vector<GridLine> &lines, const char *startKey,
                     const char *sizeKey, int offset, NameOf nameOf)
{
    out += '[';
    for (const GridLine &line : lines) {
        // The first line is told by its address, which works only while the loop takes the
        // elements by reference.
        if (&line != lines.data()) {
            out += ',';
        }
        out += "{\"index\":";
        AppendNumber(out, line.index);
        out += ",\"name\":\"";
        out += nameOf(line.index);
        out += "\",\"";
        out += startKey;
        out += "\":";
        // A line's start counts from the cell area's edge: with an offset of 140, a start of 64 is
        // written as 204.
        AppendNumber(out, offset + line.start);
        out += ",\"";
        out += sizeKey;
        out += "\":";
        AppendNumber(out, line.size);
        out += '}';
    }
    out += ']';
}

} // namespace

std::string GridJson(const Machine::Frame &frame, POINT origin, uint64_t cellsVersion,
                     const std::vector<CellBlock> &blocks)
{
    const sheet::Window &window = frame.Host().ActiveWindow();
    GridGeometry grid = frame.Grid();
    GridRect area = grid.CellArea();
    json blockList = json::array();
    for (const CellBlock &block : blocks) {
        // Plain numbers in braces become a JSON array here; the library makes an object only of
        // pairs that each begin with a string.
        blockList.push_back({block.row, block.column});
    }
    json selection = json::array();
    for (const sheet::Area &a : window.selection) {
        selection.push_back({a.firstRow, a.firstColumn, a.lastRow, a.lastColumn});
    }
    json rest = {{"rect", RectJson(ToRect(grid.rect), origin)},
                 {"zoom", window.zoom},
                 {"headerWidth", grid.headerWidth},
                 {"headerHeight", grid.headerHeight},
                 {"fontSize", grid.fontSize},
                 {"paddingLeft", grid.paddingLeft},
                 {"paddingRight", grid.paddingRight},
                 {"cellsVersion", cellsVersion},
                 {"cellBlocks", blockList},
                 {"selection", selection},
                 {"active", {window.active.row, window.active.column}}};
    // At 10% a grid has some six hundred rows: they are written out
    // directly, the rest by the JSON library.
    std::string text = rest.dump();
    // The closing brace comes off so that columns and rows can follow as further members, and is
    // put back at the end. The leading comma relies on members standing before it.
    text.pop_back();
    text += ",\"columns\":";
    AppendGridLines(text, grid.columns, "left", "width", origin.x + area.left, ColumnName);
    text += ",\"rows\":";
    // Row names count from 1 while the index counts from 0: index 0 is named "1".
    AppendGridLines(text, grid.rows, "top", "height", origin.y + area.top,
                    [](int index) { return std::to_string(index + 1); });
    text += '}';
    return text;
}

json HostJson(const Machine::Frame &frame, POINT origin, uint64_t gridVersion)
{
    FrameView view = frame.View();
    // The toolbar's controls are the window's children; their tips are
    // the host's, which the page shows and names them by.
    json tips = json::array();
    const HostToolbar &toolbar = frame.Toolbar();
    for (HWND control : {toolbar.Button(), toolbar.ZoomBox()}) {
        // Only the zoom box has a mnemonic; the button's is sent as "".
        tips.push_back({{"handle", control},
                        {"tip", Text(toolbar.TipOf(control))},
                        {"mnemonic", Key(control == toolbar.ZoomBox() ? kZoomBoxKey : 0)}});
    }
    return {{"title", Text(view.title)},
            {"toolbarRect", RectJson(view.toolbarRect, origin)},
            {"tips", tips},
            {"gridVersion", gridVersion},
            {"gridWindow", frame.GridWindowHandle()},
            {"status", Text(view.status)},
            {"statusRect", RectJson(view.statusRect, origin)}};
}

namespace {

json MenuItemsJson(const std::vector<win16::MenuItemView> &items)
{
    json list = json::array();
    for (const win16::MenuItemView &item : items) {
        // Separators keep their place in the list, so an entry's index is the item's position in
        // its menu.
        list.push_back({{"text", Text(item.text)},
                        {"shortcut", Text(item.shortcut)},
                        {"mnemonic", Key(item.mnemonic)},
                        {"rect", RectJson(item.rect)},
                        {"id", item.id},
                        {"separator", item.separator},
                        {"enabled", item.enabled},
                        {"grayed", item.grayed},
                        {"checked", item.checked},
                        {"highlighted", item.highlighted},
                        {"popup", item.popup},
                        {"open", item.open}});
    }
    return list;
}

// A top-level window's menu bar and system menu box, and an open popup's
// items, as the window manager shows them; absent where there are none.
void AddMenus(const win16::WindowView &view, json &window)
{
    if (!view.menuBar.empty()) {
        window["menuBarRect"] = RectJson(view.menuBarRect);
        window["menuBar"] = MenuItemsJson(view.menuBar);
    }
    if (view.systemMenuBox.right > view.systemMenuBox.left) {
        window["systemMenuBox"] = {{"rect", RectJson(view.systemMenuBox)},
                                   {"highlighted", view.systemMenuHighlighted},
                                   {"open", view.systemMenuOpen}};
    }
    if (view.kind == "menu") {
        window["menuItems"] = MenuItemsJson(view.menuItems);
        window["systemMenu"] = view.systemMenu;
        window["menu"] = view.menu;
        // The handle of the window the popup belongs to, which ties it to a menu bar, since popups
        // are top-level windows of their own.
        window["menuWindow"] = view.menuWindow;
    }
}

} // namespace

json WindowJson(const win16::WindowView &view, const FrameLookup &frames)
{
    json children = json::array();
    for (const win16::WindowView &child : view.children) {
        children.push_back(WindowJson(child, frames));
    }
    // The list's item area, scroll bar and thumb are relative to the client area and are shifted
    // by this corner. The window's own rectangles are passed on as they are.
    const POINT client{view.client.left, view.client.top};
    json window = {{"handle", view.handle},
                   {"className", Text(view.className)},
                   {"kind", Text(view.kind)},
                   {"text", Text(view.text)},
                   {"mnemonic", Key(view.mnemonic)},
                   {"noPrefix", view.noPrefix},
                   {"id", view.id},
                   {"style", view.style},
                   {"rect", RectJson(view.rect)},
                   {"client", RectJson(view.client)},
                   {"caption", RectOrNull(view.caption)},
                   {"label", view.label},
                   {"group", view.group},
                   {"enabled", view.enabled},
                   {"focused", view.focused},
                   {"isDefault", view.isDefault},
                   {"pressed", view.pressed},
                   {"threeD", view.threeD},
                   {"modal", view.modal},
                   {"active", view.active},
                   {"caret", view.caret},
                   {"selectionStart", view.selectionStart},
                   {"selectionEnd", view.selectionEnd},
                   {"entries", Texts(view.entries)},
                   {"selected", view.selected},
                   {"caretIndex", view.caretIndex},
                   {"topIndex", view.topIndex},
                   {"visibleCount", view.visibleCount},
                   {"itemHeight", view.itemHeight},
                   {"itemArea", RectOrNull(view.itemArea, client)},
                   {"scrollBar", RectOrNull(view.scrollBar, client)},
                   {"scrollThumb", RectOrNull(view.scrollThumb, client)},
                   {"rangeMin", view.rangeMin},
                   {"rangeMax", view.rangeMax},
                   {"position", view.position},
                   {"valueText", Text(view.valueText)},
                   {"thumb", RectJson(view.thumb)},
                   {"children", children}};
    AddMenus(view, window);
    AddBarsAndComboJson(view, window);
    if (view.kind == "host") {
        // A host window the lookup knows no frame for is still sent, without its "host" member.
        if (std::optional<HostWindow> host = frames(view)) {
            window["host"] = HostJson(*host->frame, client, host->gridVersion);
        }
    }
    return window;
}

json SnapshotToJson(const win16::Snapshot &snapshot, uint64_t version, const FrameLookup &frames,
                    uint64_t inputSeq)
{
    json windows = json::array();
    // The windows keep the snapshot's order, from the bottom one to the topmost.
    for (const win16::WindowView &view : snapshot.windows) {
        windows.push_back(WindowJson(view, frames));
    }
    return {{"version", version},
            {"inputSeq", inputSeq},
            {"screen", {{"width", snapshot.screenWidth}, {"height", snapshot.screenHeight}}},
            {"pointer", {{"x", snapshot.pointer.x}, {"y", snapshot.pointer.y}}},
            {"beeps", snapshot.beeps},
            {"lastBeep", snapshot.lastBeep},
            {"windows", windows}};
}

} // namespace sheethost
