// The memory the host hands out with its answers (the text of a string, the
// area list of a reference), kept until xlFree gives it back, so that a test
// can ask what is still out and a wrong free is reported, never acted on.
#pragma once

#include "sheet/host.h"
#include "values.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sheet {

class Host::Answers {
public:
    // Writes the answer into result, allocating the memory it owns. A text
    // must fit a length byte (kMaxText).
    void Write(const Value &answer, ValueRecord *result, uint16_t function);

    // Gives back the memory that operand `index` (counted from 1) of an
    // xlFree holds and sets its pointer to null. Memory the host does not
    // have out under that type is reported in errors and left alone; values
    // that own nothing are left alone silently.
    void Release(ValueRecord *operand, int index, std::vector<std::string> &errors);

    // An xlFree operand as the log shows it, read only if its memory is an
    // answer the host has out under its type.
    std::string FormatFreeOperand(const ValueRecord *operand) const;

    size_t Live() const { return live_.size(); }
    std::vector<std::string> Describe() const;

private:
    struct Block {
        std::unique_ptr<unsigned char[]> bytes;
        uint16_t type;     // of the answer that holds it: xltypeStr or xltypeRef
        uint16_t function; // whose answer it is
        uint64_t serial;   // the order it was given out in
    };
    struct Released {
        uint16_t type;
        uint16_t function;
        uint64_t serial;
    };

    unsigned char *Allocate(size_t size, uint16_t type, uint16_t function);
    void Remember(const void *address, const Block &block);

    std::map<const void *, Block> live_;
    // What was given back lately, to tell a second free from a foreign
    // pointer. Bounded, since a session of the host program runs for hours.
    std::map<const void *, Released> released_;
    std::deque<std::pair<const void *, uint64_t>> releaseOrder_;
    uint64_t serial_ = 0;
};

} // namespace sheet
