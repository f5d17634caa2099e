// Replacements of a profile file that a crash or a full disk cannot leave
// half done.
#pragma once

#include <filesystem>
#include <string>

namespace win16 {

// Writes contents to a temporary file beside path, flushes it to disk and
// renames it over path. On any failure path keeps what it held, the
// temporary file is removed, the answer is false and reason says which step
// failed and why ("cannot create a file beside it: Permission denied"). path itself is
// replaced: a symbolic link there would become a plain file, so callers that
// mean the link's target pass the target.
//
// The temporary file of KORVI5.INI is named like ".KORVI5.INI.Ab3xYz.tmp": a
// dot, the file's name, a dot, six random letters and digits, ".tmp". Only a
// process killed during the replacement leaves one behind.
bool ReplaceFileAtomically(const std::filesystem::path &path, const std::string &contents,
                           std::string &reason);

// Removes the temporary files of path's replacements that were abandoned: the
// regular files beside it that are named as above and were last written more
// than a minute ago. A younger one may belong to a replacement under way in
// another process and stays. Failures change nothing and are not reported.
void RemoveStaleTemporaries(const std::filesystem::path &path);

} // namespace win16
