// A file the user named, read a piece at a time or whole, on either
// platform's calls.
#include "regular_file.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace sheethost {

// Both platforms' Open and Read word an excess through this: 120, 100 and "the largest script"
// give "is larger than the largest script (120 bytes, at most 100)".
std::string LargerThan(uint64_t size, uint64_t maxBytes, std::string_view limitName)
{
    return "is larger than " + std::string(limitName) + " (" + std::to_string(size) +
           " bytes, at most " + std::to_string(maxBytes) + ")";
}

RegularFile::RegularFile(RegularFile &&other) noexcept
    : handle_(other.handle_), size_(other.size_), maxBytes_(other.maxBytes_),
      limitName_(std::move(other.limitName_)), read_(other.read_)
{
    // The destructor skips -1, so only the new owner closes the handle; left as it was, it would
    // be closed twice.
    other.handle_ = -1;
}

std::variant<size_t, FileRefusal> RegularFile::Read(char *into, size_t size)
{
    auto got = ReadSome(into, size);
    if (const size_t *count = std::get_if<size_t>(&got)) {
        const uint64_t grown = read_ + *count;
        // Open checked the size only once, so the running total is checked after each piece: with
        // a bound of 100 and 90 bytes read, a piece of 20 makes 110 and is refused.
        if (grown > maxBytes_) {
            return FileRefusal{LargerThan(grown, maxBytes_, limitName_) +
                               ", having grown while it was read"};
        }
        read_ = grown;
    }
    return got;
}

std::optional<FileRefusal> RegularFile::Rewind()
{
    // A second pass counts from nothing; otherwise a 60-byte file under a bound of 100 would reach
    // 120 and be refused.
    read_ = 0;
    return SeekToStart();
}

std::variant<std::string, FileRefusal>
ReadRegularFile(const std::filesystem::path &path, uint64_t maxBytes, std::string_view limitName)
{
    auto opened = RegularFile::Open(path, maxBytes, limitName);
    if (auto *refusal = std::get_if<FileRefusal>(&opened)) {
        return std::move(*refusal);
    }
    RegularFile &file = std::get<RegularFile>(opened);
    std::string bytes;
    char buffer[65536];
    try {
        // Only a first guess that spares regrowing: the loop goes on until a read gives 0,
        // whatever the size was at opening. It stands inside the try because it can already run
        // out of memory.
        bytes.reserve(static_cast<size_t>(file.Size()));
        for (;;) {
            auto got = file.Read(buffer, sizeof buffer);
            if (auto *refusal = std::get_if<FileRefusal>(&got)) {
                return std::move(*refusal);
            }
            const size_t count = std::get<size_t>(got);
            if (count == 0) {
                return bytes;
            }
            bytes.append(buffer, count);
        }
    } catch (const std::bad_alloc &) {
    } catch (const std::length_error &) {
    }
    // Both empty catches fall through to here.
    return FileRefusal{"cannot be read: not enough memory for its " + std::to_string(file.Size()) +
                       " bytes"};
}

} // namespace sheethost
