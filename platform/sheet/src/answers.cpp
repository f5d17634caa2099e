// Answers the host allocates, and their release through xlFree.
#include "answers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace sheet {
namespace {

// How many released blocks are remembered for telling a second free apart.
constexpr size_t kReleasedRemembered = 4096;

// Only the two types that own memory come here, so anything that is not a text reads as "Ref".
std::string TypeName(uint16_t type)
{
    return type == kTypeStr ? "Str" : "Ref";
}

std::string AnswerText(uint16_t type, uint16_t function)
{
    return TypeName(type) + (type == kTypeRef ? " area list" : "") + " from " +
           FunctionName(function);
}

// The memory a value of this type owns, or null for a type that owns none.
const void *OwnedMemory(const ValueRecord &value)
{
    if (value.type == kTypeStr) {
        return value.value.text;
    }
    if (value.type == kTypeRef) {
        return value.value.sheetRef.areas;
    }
    return nullptr;
}

// Called only once OwnedMemory has found a block, since the else branch takes every other type for
// a Ref and would overwrite that part of the union.
void ForgetOwnedMemory(ValueRecord &value)
{
    if (value.type == kTypeStr) {
        value.value.text = nullptr;
    } else {
        value.value.sheetRef.areas = nullptr;
    }
}

} // namespace

// The block stays owned by live_; the caller gets a plain pointer that holds until Release erases
// the entry. The rising serial tells apart two blocks that had the same address at different
// times.
unsigned char *Host::Answers::Allocate(size_t size, uint16_t type, uint16_t function)
{
    // make_unique zeroes the bytes, which is where the zero after a text comes from.
    auto bytes = std::make_unique<unsigned char[]>(size);
    unsigned char *address = bytes.get();
    released_.erase(address); // the allocator may hand out an address again
    live_.emplace(address, Block{std::move(bytes), type, function, serial_++});
    return address;
}

// Overwrites the record without releasing what it pointed at before. Only a Str, or a Ref with a
// list, takes memory that must come back through Release.
void Host::Answers::Write(const Value &answer, ValueRecord *result, uint16_t function)
{
    result->type = answer.type;
    switch (answer.type) {
    case kTypeNum:
        result->value.number = answer.number;
        break;
    case kTypeStr: {
        size_t length = answer.text.size();
        // The length byte, the text, and a zero byte for readers that want one.
        uint8_t *text = Allocate(length + 2, kTypeStr, function);
        // The length has to fit this one byte. "abc" takes 5 bytes: 3, the three letters, 0.
        text[0] = static_cast<uint8_t>(length);
        std::memcpy(text + 1, answer.text.data(), length);
        result->value.text = text;
        break;
    }
    case kTypeBool:
        result->value.boolean = answer.boolean ? 1 : 0;
        break;
    case kTypeErr:
        result->value.error = answer.error;
        break;
    case kTypeInt:
        result->value.integer = answer.integer;
        break;
    case kTypeSRef:
        result->value.localRef.count = 1;
        result->value.localRef.area = {answer.areas[0].firstRow, answer.areas[0].lastRow,
                                       answer.areas[0].firstColumn, answer.areas[0].lastColumn};
        break;
    case kTypeRef: {
        result->value.sheetRef.sheetId = answer.sheetId;
        // Such an answer carries the sheet id alone, so there is no block to track or give back.
        if (answer.listless) {
            result->value.sheetRef.areas = nullptr;
            break;
        }
        // An area takes 6 bytes after the 2-byte count: three areas need 2 + 18 = 20. An empty
        // list would come to 2, so the size is raised to the 8 of the declared struct.
        size_t size =
            std::max(sizeof(RecordAreaList),
                     offsetof(RecordAreaList, areas) + answer.areas.size() * sizeof(RecordArea));
        auto *list = reinterpret_cast<RecordAreaList *>(Allocate(size, kTypeRef, function));
        list->count = static_cast<uint16_t>(answer.areas.size());
        // The list runs on past the one area its declaration shows.
        RecordArea *areas = list->areas;
        for (size_t i = 0; i < answer.areas.size(); i++) {
            const Area &area = answer.areas[i];
            areas[i] = {area.firstRow, area.lastRow, area.firstColumn, area.lastColumn};
        }
        result->value.sheetRef.areas = list;
        break;
    }
    default: // Missing and Nil carry nothing
        break;
    }
}

// Keeps what a later error text needs once the block is gone. Each call adds one entry to the
// queue and drops at most one, so neither container outgrows the limit.
void Host::Answers::Remember(const void *address, const Block &block)
{
    released_[address] = Released{block.type, block.function, block.serial};
    releaseOrder_.emplace_back(address, block.serial);
    if (releaseOrder_.size() > kReleasedRemembered) {
        auto [oldest, serial] = releaseOrder_.front();
        releaseOrder_.pop_front();
        auto found = released_.find(oldest);
        // An address can be queued twice. If it was released as serial 5, handed out again and
        // released as serial 9, dropping the entry for 5 must leave the newer record of 9 in
        // place.
        if (found != released_.end() && found->second.serial == serial) {
            released_.erase(found);
        }
    }
}

// Looks the address up without reading through it, so a stray pointer ends as an error text. Null
// operands, null pointers and types that own nothing pass silently.
void Host::Answers::Release(ValueRecord *operand, int index, std::vector<std::string> &errors)
{
    const void *memory = operand != nullptr ? OwnedMemory(*operand) : nullptr;
    if (memory == nullptr) {
        return;
    }
    std::string which = "xlFree operand " + std::to_string(index) + ": ";
    std::string given = TypeName(operand->type);
    auto live = live_.find(memory);
    if (live != live_.end()) {
        // The block stays live here, so a later free with the right type still works.
        if (live->second.type != operand->type) {
            errors.push_back(which + "a " + given + " that points at the " +
                             AnswerText(live->second.type, live->second.function) +
                             "; nothing freed");
            return;
        }
        // Remember reads the block, so it has to run before the erase that destroys it and its
        // memory.
        Remember(memory, live->second);
        live_.erase(live);
        // Freeing the same record again is then a silent no-op; a copy of the record still holds
        // the address and is reported as freed already.
        ForgetOwnedMemory(*operand);
        return;
    }
    auto released = released_.find(memory);
    if (released != released_.end()) {
        errors.push_back(which + "the " +
                         AnswerText(released->second.type, released->second.function) +
                         " was freed already");
        return;
    }
    errors.push_back(which + "a " + given + " whose " +
                     (operand->type == kTypeStr ? "text" : "area list") +
                     " the host never gave out");
}

// Has to run before Release, which takes the block out of live_. FormatValue follows the pointer,
// so it gets only a null one or a live block of the matching type.
std::string Host::Answers::FormatFreeOperand(const ValueRecord *operand) const
{
    const void *memory = operand != nullptr ? OwnedMemory(*operand) : nullptr;
    auto live = memory != nullptr ? live_.find(memory) : live_.end();
    if (memory == nullptr || (live != live_.end() && live->second.type == operand->type)) {
        return FormatValue(operand);
    }
    if (operand->type == kTypeStr) {
        return "Str(unknown memory)";
    }
    return "Ref(" + std::to_string(operand->value.sheetRef.sheetId) + ", unknown memory)";
}

std::vector<std::string> Host::Answers::Describe() const
{
    std::vector<const Block *> blocks;
    for (const auto &[address, block] : live_) {
        blocks.push_back(&block);
    }
    // live_ is keyed by address, which says nothing of age; the serials put the oldest first.
    std::sort(blocks.begin(), blocks.end(),
              [](const Block *a, const Block *b) { return a->serial < b->serial; });
    std::vector<std::string> texts;
    for (const Block *block : blocks) {
        texts.push_back(AnswerText(block->type, block->function));
    }
    return texts;
}

} // namespace sheet
