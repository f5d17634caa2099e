// Whole-file reads, and replacements that a crash or a full disk cannot
// leave half done.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace win16 {

// The file's bytes; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path &path);

// Writes contents to a temporary file beside path, flushes it to disk and
// renames it over path. On any failure path keeps what it held, the
// temporary file is removed, and the answer is false.
bool ReplaceFileAtomically(const std::filesystem::path &path, const std::string &contents);

} // namespace win16
