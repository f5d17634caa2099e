// The calls only an add-in can make: xlCoerce, xlSheetId, xlGetHwnd and
// xlGetName. (xlFree, the one that changes its operands, is the host's own.)
#include "calls.h"

namespace sheet {

int16_t Calls::Coerce(Host &host, const Operands &operands, std::optional<Value> &answer)
{
    const Value &source = operands[0];
    const Value &accepted = At(operands, 1);
    if (source.type == kTypeMissing || (!accepted.Omitted() && accepted.type != kTypeInt)) {
        return kRetInvalidOperand;
    }
    std::optional<uint16_t> mask;
    if (!accepted.Omitted()) {
        mask = static_cast<uint16_t>(accepted.integer);
    }
    uint32_t activeId = host.ActiveSheet().Id();

    Value single = source;
    if (source.IsReference()) {
        // A reference the caller accepts as a reference stays one; an answer
        // owns its area list, so a Ref comes back with a list of its own.
        if (mask && (*mask & source.type) != 0) {
            answer = source;
            return kRetSuccess;
        }
        if (mask && source.type == kTypeSRef && (*mask & kTypeRef) != 0) {
            answer = Value::Ref(activeId, source.areas);
            return kRetSuccess;
        }
        if (mask && source.type == kTypeRef && (*mask & kTypeSRef) != 0 &&
            source.sheetId == activeId && source.areas.size() == 1) {
            answer = Value::SRef(source.areas.front());
            return kRetSuccess;
        }
        const Sheet *sheet =
            source.type == kTypeSRef ? &host.ActiveSheet() : host.FindSheet(source.sheetId);
        // More than one cell would make an array, which this host does not
        // offer; asked for one value, it gives the top left cell's.
        bool oneCell = source.areas.size() == 1 && source.areas.front().IsCell();
        if (sheet == nullptr || (!mask && !oneCell)) {
            return kRetFailed;
        }
        single = CellValue(sheet->Value(source.areas.front().TopLeft()));
    }
    std::optional<Value> converted = mask ? Convert(single, *mask) : single;
    if (!converted || (converted->type == kTypeStr && converted->text.size() > kMaxText)) {
        return kRetFailed;
    }
    answer = std::move(converted);
    return kRetSuccess;
}

int16_t Calls::SheetId(Host &host, const Operands &operands, std::optional<Value> &answer)
{
    const Value &name = At(operands, 0);
    if (name.Omitted()) {
        answer = Value::SheetOnly(host.ActiveSheet().Id());
        return kRetSuccess;
    }
    if (name.type != kTypeStr) {
        return kRetInvalidOperand;
    }
    const Sheet *sheet = host.FindSheet(name.text);
    if (sheet == nullptr) {
        return kRetFailed;
    }
    answer = Value::SheetOnly(sheet->Id());
    return kRetSuccess;
}

int16_t Calls::GetHwnd(Host &host, const Operands &, std::optional<Value> &answer)
{
    // A 16-bit handle travels in the record's signed 16-bit integer.
    answer = Value::Int(static_cast<int16_t>(host.mainWindow_));
    return kRetSuccess;
}

int16_t Calls::GetName(Host &host, const Operands &, std::optional<Value> &answer)
{
    if (host.callingModule_.empty() || host.callingModule_.size() > kMaxText) {
        return kRetFailed;
    }
    answer = Value::Str(host.callingModule_);
    return kRetSuccess;
}

} // namespace sheet
