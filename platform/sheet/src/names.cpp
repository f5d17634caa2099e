// Defined names and registered commands: REGISTER and SET.NAME, and the
// order in which the host keeps names.
#include "calls.h"

#include <algorithm>

namespace sheet {
namespace {

char LowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A name starts with a letter or an underscore and goes on with letters,
// digits, underscores and periods.
bool IsValidName(const std::string &name)
{
    if (name.empty() || name.size() > kMaxText || !(IsLetter(name[0]) || name[0] == '_')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '.'; });
}

// A text operand; an omitted one is empty. With numbers allowed, a number
// counts as its text. Nothing for any other type.
std::optional<std::string> TextOperand(const Value &value, bool numbers)
{
    if (value.Omitted()) {
        return std::string();
    }
    if (value.type == kTypeStr || (numbers && (value.type == kTypeNum || value.type == kTypeInt))) {
        return DisplayText(value);
    }
    return std::nullopt;
}

} // namespace

bool NoCase::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerCase(x) < LowerCase(y); });
}

int16_t Calls::Register(Host &host, const Operands &operands, std::optional<Value> &answer)
{
    // module, procedure, type text, function text, argument text, macro type,
    // category, shortcut; then help topic, function help and argument helps,
    // which the host takes but does not keep.
    constexpr size_t kMacroType = 5;
    constexpr size_t kCategory = 6;
    constexpr size_t kFirstHelp = 8;
    std::vector<std::string> texts;
    for (size_t i = 0; i < operands.size(); i++) {
        bool required = i < 3;
        bool numbers = i == kMacroType || i == kCategory || i >= kFirstHelp;
        std::optional<std::string> text = TextOperand(operands[i], numbers);
        if (!text || (required && operands[i].type != kTypeStr)) {
            return kRetInvalidOperand;
        }
        texts.push_back(*text);
    }
    Registration entry{texts[0], texts[1], texts[2], texts[3],
                       texts[4], texts[5], texts[6], texts[7]};
    if (entry.module.empty() || entry.procedure.empty() ||
        (!entry.functionText.empty() && !IsValidName(entry.functionText))) {
        return kRetFailed;
    }

    // Module paths match without regard to case, as file names do on the
    // platform; procedure names are exported names and match exactly.
    auto found = std::find_if(
        host.registrations_.begin(), host.registrations_.end(), [&](const Registration &known) {
            return SameTextNoCase(known.module, entry.module) && known.procedure == entry.procedure;
        });
    if (found != host.registrations_.end()) {
        found->uses++;
        entry.id = found->id;
    } else {
        entry.id = host.nextRegisterId_++;
        host.registrations_.push_back(entry);
    }
    // The hidden name by which a sheet calls the entry.
    if (!entry.functionText.empty()) {
        host.names_.insert_or_assign(entry.functionText, DisplayText(Value::Num(entry.id)));
    }
    answer = Value::Num(entry.id);
    return kRetSuccess;
}

int16_t Calls::SetName(Host &host, const Operands &operands, std::optional<Value> &answer)
{
    const Value &name = operands[0];
    const Value &value = At(operands, 1);
    if (name.type != kTypeStr) {
        return kRetInvalidOperand;
    }
    if (value.Omitted()) {
        answer = Value::Bool(host.names_.erase(name.text) > 0);
        return kRetSuccess;
    }
    // A reference is kept as an absolute one on its sheet; one to a sheet the
    // workbook does not have, or an invalid name, cannot be defined.
    const Sheet *sheet =
        value.type == kTypeRef ? host.FindSheet(value.sheetId) : &host.ActiveSheet();
    if (sheet == nullptr || !IsValidName(name.text)) {
        answer = Value::Bool(false);
        return kRetSuccess;
    }
    Value kept = value.type == kTypeSRef ? Value::Ref(sheet->Id(), value.areas) : value;
    host.names_.insert_or_assign(name.text, DisplayText(kept, sheet->Name()));
    answer = Value::Bool(true);
    return kRetSuccess;
}

} // namespace sheet
