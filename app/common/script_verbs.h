// The script's verbs in one table, as the host keeps its functions: each
// verb's name, the words it takes and its usage, whether it is input (which
// ends a modal loop's wait for the next line), and what it does. The runner
// finds a line's verb here and checks its words before the verb runs; the
// docs' tests read the same table.
#pragma once

#include "script_runner.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace script {

// A verb that takes the rest of its line, which must not be empty, as its
// one argument (`type 150%`): its words are not counted.
inline constexpr size_t kRestOfLine = static_cast<size_t>(-1);
// As many words as the line has.
inline constexpr size_t kAnyWords = static_cast<size_t>(-2);

struct Verb {
    std::string_view name;
    size_t fewestWords;
    size_t mostWords; // or kRestOfLine, kAnyWords
    std::string_view usage;
    bool input;
    void (*perform)(Runner &runner, const Line &line);
};

// Every verb, in the docs' order.
std::span<const Verb> Verbs();
// The verb of this name, or null when there is none.
const Verb *FindVerb(std::string_view name);

// Every word `print` takes, in the docs' order.
std::span<const std::string_view> PrintWords();

} // namespace script
