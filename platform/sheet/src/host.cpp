// The host's state, which host is current, fault injection, and the serving
// and logging of one call.
#include "sheet/host.h"

#include "answers.h"
#include "calls.h"
#include "sheet/functions.h"
#include "values.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <stdexcept>

namespace sheet {
namespace {

// Not owned. It is one variable for the whole process, not one per thread, and is null while no
// Scope is in force.
Host *current = nullptr;

// The handler of each function the host serves, but for xlFree, which the
// host serves itself; what each takes is in the table of functions.
struct Handling {
    uint16_t function;
    Calls::Handler serve;
};
constexpr auto kHandlers = std::to_array<Handling>({
    {kFnCoerce, Calls::Coerce},
    {kFnSheetId, Calls::SheetId},
    {kFnGetHwnd, Calls::GetHwnd},
    {kFnGetName, Calls::GetName},
    {kFnSetName, Calls::SetName},
    {kFnActiveCell, Calls::ActiveCell},
    {kFnSelection, Calls::Selection},
    {kFnRegister, Calls::Register},
    {kFnGetWindow, Calls::GetWindow},
    {kCmdSelectLastCell, Calls::SelectLastCell},
    {kCmdSelect, Calls::Select},
    {kCmdMessage, Calls::Message},
    {kCmdZoom, Calls::Zoom},
});

// Runs at compile time. A function with no handler counts 0 and one entered twice counts 2, and
// both fail the test for 1; xlFree must count 0. Serve relies on this when it calls what Find
// returns without testing for null.
constexpr bool EveryFunctionHasItsOneHandler()
{
    std::ptrdiff_t matched = 0;
    for (const HostFunction &function : kFunctions) {
        auto handlers =
            std::count_if(kHandlers.begin(), kHandlers.end(), [&](const Handling &handling) {
                return handling.function == function.code;
            });
        if (handlers != (function.code == kFnFree ? 0 : 1)) {
            return false;
        }
        matched += handlers;
    }
    // No handler is left over for a function the table lacks.
    return matched == std::ssize(kHandlers);
}
static_assert(EveryFunctionHasItsOneHandler(),
              "every function in the table but xlFree has one handler, and every handler a "
              "function in the table");

// Call skips Serve for any refusal, so a refusal carrying the success code would report success
// for a call that was never served.
void CheckRefusalCode(int16_t code)
{
    if (code == kRetSuccess) {
        throw std::invalid_argument("a refusal needs a return code other than success");
    }
}

} // namespace

Calls::Handler Calls::Find(uint16_t function)
{
    auto found =
        std::find_if(kHandlers.begin(), kHandlers.end(), [function](const Handling &handling) {
            return handling.function == function;
        });
    return found == kHandlers.end() ? nullptr : found->serve;
}

const Value &Calls::At(const Operands &operands, size_t i)
{
    // Static, because the function returns a reference that must outlive the call.
    static const Value missing;
    return i < operands.size() ? operands[i] : missing;
}

Host::Host() : answers_(std::make_unique<Answers>())
{
    sheets_.emplace_back("Sheet1", nextSheetId_++);
}

Host::~Host()
{
    // Keeps Current from returning a destroyed host, and leaves the pointer alone when another
    // host is current.
    if (current == this) {
        current = nullptr;
    }
}

// The total in callCount_ is not reset; sinceClear_ starts over and also counts calls that the log
// later drops at its limit.
void Host::ClearLog()
{
    log_.clear();
    sinceClear_ = 0;
}

// The old host is saved before the body replaces it, so scopes nest: with B's scope opened inside
// A's, closing B's makes A current again. They must therefore end in the reverse order of their
// start.
Host::Scope::Scope(Host &host) : previous_(current)
{
    current = &host;
}

Host::Scope::~Scope()
{
    current = previous_;
}

Host *Host::Current()
{
    return current;
}

Sheet &Host::AddSheet(std::string name)
{
    // Checked before anything changes, so a refused name uses up no sheet id. The lookup ignores
    // case, so "SHEET1" clashes with the "Sheet1" each host starts with.
    if (FindSheet(name) != nullptr) {
        throw std::invalid_argument("the workbook has a sheet named " + name);
    }
    return sheets_.emplace_back(std::move(name), nextSheetId_++);
}

void Host::ActivateSheet(size_t index)
{
    if (index >= sheets_.size()) {
        throw std::out_of_range("the workbook has no sheet " + std::to_string(index));
    }
    activeSheet_ = index;
}

Sheet *Host::FindSheet(uint32_t id)
{
    for (Sheet &sheet : sheets_) {
        if (sheet.Id() == id) {
            return &sheet;
        }
    }
    return nullptr;
}

Sheet *Host::FindSheet(std::string_view name)
{
    // "[Book1]Sheet1" names the same sheet as "Sheet1".
    std::string book = "[" + std::string(kWorkbookName) + "]";
    // The name must be longer than the prefix: "[Book1]" alone is not stripped to an empty name
    // but compared as it stands.
    if (name.size() > book.size() && SameTextNoCase(name.substr(0, book.size()), book)) {
        name.remove_prefix(book.size());
    }
    for (Sheet &sheet : sheets_) {
        if (SameTextNoCase(sheet.Name(), name)) {
            return &sheet;
        }
    }
    return nullptr;
}

bool Host::HasName(std::string_view name) const
{
    return names_.find(name) != names_.end();
}

size_t Host::LiveAnswers() const
{
    return answers_->Live();
}

std::vector<std::string> Host::DescribeLiveAnswers() const
{
    return answers_->Describe();
}

// Each entry refuses one call. Several for the same function are used up in the order they were
// added.
void Host::RefuseNext(uint16_t function, int16_t code)
{
    CheckRefusalCode(code);
    refuseNext_.emplace_back(function, code);
}

void Host::RefuseAlways(uint16_t function, int16_t code)
{
    CheckRefusalCode(code);
    refuseAlways_[function] = code;
}

void Host::RefuseEverything(int16_t code)
{
    CheckRefusalCode(code);
    refuseEverything_ = code;
}

// Answers queued by AnswerNext are not touched.
void Host::StopRefusing()
{
    refuseNext_.clear();
    refuseAlways_.clear();
    refuseEverything_.reset();
}

// The answer is checked here, so a malformed one throws to whoever scripts it and not in the
// middle of a later call. It then waits in the queue until a call to the function gets past the
// refusals and the operand checks.
void Host::AnswerNext(uint16_t function, const ValueRecord &answer)
{
    if (Calls::Find(function) == nullptr) {
        throw std::invalid_argument("the host answers nothing for " + FunctionName(function));
    }
    std::optional<Value> value = ReadOperand(&answer);
    // An answer may name a sheet alone, as xlSheetId's does.
    if (!value && answer.type == kTypeRef && answer.value.sheetRef.areas == nullptr) {
        value = Value::SheetOnly(answer.value.sheetRef.sheetId);
    }
    if (!value) {
        throw std::invalid_argument("a malformed answer for " + FunctionName(function));
    }
    answerNext_.emplace_back(function, std::make_unique<Value>(std::move(*value)));
}

// The narrowest rule wins: a one-time refusal, then a standing one for the function, then the one
// for everything. With RefuseNext(f, a) and RefuseAlways(f, b), the first call to f gets a and
// later ones get b. A one-time refusal is erased as it is returned, so call this once per call.
std::optional<int16_t> Host::TakeRefusal(uint16_t function)
{
    auto next = std::find_if(refuseNext_.begin(), refuseNext_.end(),
                             [function](const auto &refusal) { return refusal.first == function; });
    if (next != refuseNext_.end()) {
        int16_t code = next->second;
        refuseNext_.erase(next);
        return code;
    }
    auto always = refuseAlways_.find(function);
    if (always != refuseAlways_.end()) {
        return always->second;
    }
    // Even a host with no sheet window takes its memory back.
    if (refuseEverything_ && function != kFnFree) {
        return refuseEverything_;
    }
    return std::nullopt;
}

int16_t Host::Call(uint16_t function, ValueRecord *result, int16_t count,
                   ValueRecord *const *operands)
{
    CallRecord record;
    record.function = function;
    if (result != nullptr) {
        // Noted now, since serving the call may overwrite the record.
        record.resultGiven = result->type;
    }
    bool countable = count >= 0 && count <= kMaxOperands;
    std::vector<ValueRecord *> given;
    if (countable) {
        // A null operand array with a positive count turns into that many null operands.
        given.assign(static_cast<size_t>(count), nullptr);
        if (operands != nullptr) {
            std::copy(operands, operands + count, given.begin());
        }
        // The operands become text before the call is served, because xlFree sets their pointers
        // to null and the log should show what the caller passed.
        for (const ValueRecord *operand : given) {
            // What xlFree is given may be memory already gone.
            record.operands.push_back(function == kFnFree ? answers_->FormatFreeOperand(operand)
                                                          : FormatValue(operand));
        }
    }

    // This code stands when the count is out of range and no refusal applies. Refusals are asked
    // first, so even a call with a bad count uses up a one-time refusal.
    int16_t code = kRetInvalidCount;
    if (std::optional<int16_t> refusal = TakeRefusal(function)) {
        code = *refusal;
    } else if (countable) {
        code = Serve(function, result, given);
    }
    // Whatever a failed call leaves in the record is replaced by an error value, which owns no
    // memory to give back.
    if (code != kRetSuccess && result != nullptr) {
        result->type = kTypeErr;
        result->value.error = kErrValue;
    }

    record.code = code;
    // xlFree answers nothing, and the caller's record may hold anything.
    if (result != nullptr && (function != kFnFree || code != kRetSuccess)) {
        record.result = FormatValue(result);
    }
    log_.push_back(std::move(record));
    // One record is added per call, so dropping one is enough to keep the limit.
    if (log_.size() > kLogLimit) {
        log_.pop_front();
    }
    sinceClear_++;
    callCount_++;
    return code;
}

int16_t Host::Serve(uint16_t function, ValueRecord *result,
                    const std::vector<ValueRecord *> &operands)
{
    const HostFunction *served = FindFunction(function);
    if (served == nullptr) {
        return kRetInvalidFunction;
    }
    // The cast loses nothing: Call lets no more than kMaxOperands through.
    auto count = static_cast<int16_t>(operands.size());
    if (count < served->fewestOperands || count > served->mostOperands) {
        return kRetInvalidCount;
    }
    // Must come before the operands are read, as their memory may be gone already. A wrong free is
    // noted in freeErrors_ and the call still succeeds.
    if (function == kFnFree) {
        for (size_t i = 0; i < operands.size(); i++) {
            answers_->Release(operands[i], static_cast<int>(i + 1), freeErrors_);
        }
        return kRetSuccess;
    }
    Calls::Operands values;
    // All operands are read before the handler runs, so a malformed last one still leaves the host
    // unchanged.
    for (const ValueRecord *operand : operands) {
        std::optional<Value> value = ReadOperand(operand);
        if (!value) {
            return kRetInvalidOperand;
        }
        values.push_back(std::move(*value));
    }
    std::optional<Value> answer;
    int16_t code = kRetSuccess;
    // The oldest scripted answer for this function replaces the handler, so the call succeeds
    // without the handler's effect on the host.
    auto scripted = std::find_if(answerNext_.begin(), answerNext_.end(),
                                 [function](const auto &next) { return next.first == function; });
    if (scripted != answerNext_.end()) {
        answer = std::move(*scripted->second);
        answerNext_.erase(scripted);
    } else {
        code = Calls::Find(function)(*this, values, answer);
    }
    // Without a result record the answer is dropped before any memory is allocated for it, so the
    // caller has nothing to free. A success with no answer leaves the record as it was.
    if (code == kRetSuccess && result != nullptr && answer) {
        answers_->Write(*answer, result, function);
    }
    return code;
}

} // namespace sheet
