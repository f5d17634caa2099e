// The calls on the active window and the status bar: GET.WINDOW, ZOOM,
// SELECTION, ACTIVE.CELL, SELECT, SELECT.LAST.CELL and MESSAGE.
#include "calls.h"

#include <algorithm>
#include <cmath>

namespace sheet {
namespace {

// GET.WINDOW's type number for the window's magnification.
constexpr double kWindowMagnification = 25;

std::vector<Area> Selected(const Window &window)
{
    // The selection is never empty; should a test empty it, the active cell
    // is what is selected.
    return window.selection.empty() ? std::vector<Area>{Area::Of(window.active)} : window.selection;
}

Area BoundingBox(const std::vector<Area> &areas)
{
    Area box = areas.front();
    for (const Area &area : areas) {
        box.firstRow = std::min(box.firstRow, area.firstRow);
        box.lastRow = std::max(box.lastRow, area.lastRow);
        box.firstColumn = std::min(box.firstColumn, area.firstColumn);
        box.lastColumn = std::max(box.lastColumn, area.lastColumn);
    }
    return box;
}

// The areas a reference operand names on the active sheet: nothing but a
// reference is one, and the host selects on the active sheet only.
int16_t ActiveSheetAreas(const Host &host, const Value &reference, std::vector<Area> &areas)
{
    if (!reference.IsReference()) {
        return kRetInvalidOperand;
    }
    if (reference.type == kTypeRef && reference.sheetId != host.ActiveSheet().Id()) {
        return kRetFailed;
    }
    areas = reference.areas;
    return kRetSuccess;
}

} // namespace

int16_t Calls::GetWindow(Host &host, const Operands &operands, std::optional<Value> &answer)
{
    const Value &type = operands[0];
    const Value &window = At(operands, 1);
    if ((type.type != kTypeInt && type.type != kTypeNum) ||
        (!window.Omitted() && window.type != kTypeStr)) {
        return kRetInvalidOperand;
    }
    double which = std::trunc(type.type == kTypeInt ? type.integer : type.number);
    bool active = window.Omitted() || SameTextNoCase(window.text, kWorkbookName);
    // Other type numbers and other windows are not kept: the host answers
    // #VALUE!, as it does for a question it cannot answer.
    answer = active && which == kWindowMagnification ? Value::Num(host.window_.zoom)
                                                     : Value::Err(kErrValue);
    return kRetSuccess;
}

bool Host::ZoomWindow(std::optional<int16_t> percent)
{
    if (!percent) {
        Area box = BoundingBox(Selected(window_));
        window_.zoom = FitZoom(box);
        window_.scroll = box.TopLeft();
        return true;
    }
    if (*percent < kZoomMin || *percent > kZoomMax) {
        return false;
    }
    window_.zoom = *percent;
    return true;
}

int16_t Calls::Zoom(Host &host, const Operands &operands, std::optional<Value> &answer)
{
    const Value &how = At(operands, 0);
    Window &window = host.window_;
    if (how.Omitted() || (how.type == kTypeBool && how.boolean)) {
        host.ZoomWindow(std::nullopt);
    } else if (how.type == kTypeBool) {
        window.zoom = 100;
    } else if (how.type == kTypeInt || how.type == kTypeNum) {
        double percent = std::trunc(how.type == kTypeInt ? how.integer : how.number);
        // The comparison also turns away a number that is not one.
        if (!(percent >= kZoomMin && percent <= kZoomMax)) {
            return kRetFailed;
        }
        host.ZoomWindow(static_cast<int16_t>(percent));
    } else {
        return kRetInvalidOperand;
    }
    answer = Value::Bool(true);
    return kRetSuccess;
}

int16_t Calls::Selection(Host &host, const Operands &, std::optional<Value> &answer)
{
    answer = Value::Ref(host.ActiveSheet().Id(), Selected(host.window_));
    return kRetSuccess;
}

int16_t Calls::ActiveCell(Host &host, const Operands &, std::optional<Value> &answer)
{
    answer = Value::Ref(host.ActiveSheet().Id(), {Area::Of(host.window_.active)});
    return kRetSuccess;
}

int16_t Calls::Select(Host &host, const Operands &operands, std::optional<Value> &answer)
{
    const Value &selection = At(operands, 0);
    const Value &activeCell = At(operands, 1);
    std::vector<Area> areas = Selected(host.window_);
    Cell active = host.window_.active;
    if (!selection.Omitted()) {
        if (int16_t code = ActiveSheetAreas(host, selection, areas)) {
            return code;
        }
        active = areas.front().TopLeft();
    }
    if (!activeCell.Omitted()) {
        std::vector<Area> cell;
        if (int16_t code = ActiveSheetAreas(host, activeCell, cell)) {
            return code;
        }
        Cell wanted = cell.front().TopLeft();
        bool inside = std::any_of(areas.begin(), areas.end(),
                                  [wanted](const Area &area) { return area.Contains(wanted); });
        if (cell.size() != 1 || !cell.front().IsCell() || !inside) {
            return kRetFailed;
        }
        active = wanted;
    }
    host.window_.selection = areas;
    host.window_.active = active;
    host.ScrollIntoView(active);
    answer = Value::Bool(true);
    return kRetSuccess;
}

int16_t Calls::SelectLastCell(Host &host, const Operands &, std::optional<Value> &answer)
{
    Cell last = host.ActiveSheet().LastCell();
    host.window_.selection = {Area::Of(last)};
    host.window_.active = last;
    host.ScrollIntoView(last);
    answer = Value::Bool(true);
    return kRetSuccess;
}

int16_t Calls::Message(Host &host, const Operands &operands, std::optional<Value> &answer)
{
    const Value &show = operands[0];
    const Value &text = At(operands, 1);
    if (show.type != kTypeBool || (!text.Omitted() && text.type != kTypeStr)) {
        return kRetInvalidOperand;
    }
    // Only one message shows at a time; an empty one gives the normal display back.
    if (show.boolean && text.type == kTypeStr && !text.text.empty()) {
        host.statusMessage_ = text.text;
    } else {
        host.statusMessage_.reset();
    }
    answer = Value::Bool(true);
    return kRetSuccess;
}

} // namespace sheet
