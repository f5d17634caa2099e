/*
 * Parses 32-bit .res files and two kinds of resource data in them, dialog templates and string
 * table blocks. ReadFile splits the file into resources with their raw bytes; a caller passes
 * those bytes on to ReadDialog or ReadStringBlock. All three read through Reader, whose position
 * moves forward field by field, so fields must be read in their stored order. Input that is cut
 * short or has an unexpected form ends in a std::runtime_error giving the reason.
 */
#include "res_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace res {

namespace {

// Reads little-endian fields from data, failing past its end.
class Reader {
public:
    // The bytes are not copied, so they must outlive the reader. Positions count from the start of
    // data, not from offset.
    Reader(const uint8_t *data, size_t size, size_t offset = 0)
        : data_(data), size_(size), pos_(offset)
    {
    }

    size_t Position() const { return pos_; }
    bool AtEnd() const { return pos_ >= size_; }

    uint16_t Word()
    {
        Need(2);
        // The low byte comes first: 0x34 0x12 reads as 0x1234.
        uint16_t value = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return value;
    }
    uint32_t Dword()
    {
        // The low word is read in a statement of its own, because the operands of | have no fixed
        // order of evaluation.
        uint32_t low = Word();
        return low | (static_cast<uint32_t>(Word()) << 16);
    }
    int16_t Short() { return static_cast<int16_t>(Word()); }

    // A zero-terminated UTF-16 text. The add-in's texts are ASCII; anything
    // beyond it throws, so that no conversion hides a difference.
    std::string Text()
    {
        std::string text;
        // A text without its terminator runs into the end of the data and throws there.
        for (uint16_t c = Word(); c != 0; c = Word()) {
            if (c >= 0x80) {
                Fail("a character beyond ASCII (" + std::to_string(c) + ")");
            }
            text.push_back(static_cast<char>(c));
        }
        return text;
    }
    // 0xFFFF and an ordinal, or a text.
    NameOrOrdinal NameOrOrdinalField()
    {
        NameOrOrdinal field;
        Need(2);
        // Looks ahead without moving, since these two bytes may already be the first character of
        // a text.
        if (data_[pos_] == 0xFF && data_[pos_ + 1] == 0xFF) {
            Word();
            field.isOrdinal = true;
            field.ordinal = Word();
        } else {
            field.name = Text();
        }
        return field;
    }
    // Rounds up to a multiple of four: 5 becomes 8, while 8 stays. This may pass the end, which
    // the next read then reports.
    void AlignTo4() { pos_ = (pos_ + 3) & ~size_t{3}; }
    void Skip(size_t count)
    {
        Need(count);
        pos_ += count;
    }

    [[noreturn]] void Fail(const std::string &what) const
    {
        throw std::runtime_error(what + " at byte " + std::to_string(pos_));
    }

private:
    void Need(size_t count) const
    {
        // Subtracting instead of adding avoids overflow, and the first test keeps the subtraction
        // from wrapping. With size 10 and count 4, position 6 passes and 7 fails.
        if (count > size_ || pos_ > size_ - count) {
            Fail("data ends early");
        }
    }

    const uint8_t *data_;
    size_t size_;
    size_t pos_;
};

constexpr uint32_t kSetFont = 0x40; // DS_SETFONT

std::string ControlClass(const NameOrOrdinal &field)
{
    if (!field.isOrdinal) {
        return field.name;
    }
    // Dialog templates store the predefined window classes as these ordinals.
    switch (field.ordinal) {
    case 0x80:
        return "button";
    case 0x81:
        return "edit";
    case 0x82:
        return "static";
    case 0x83:
        return "listbox";
    case 0x84:
        return "scrollbar";
    case 0x85:
        return "combobox";
    default:
        return "#" + std::to_string(field.ordinal);
    }
}

} // namespace

std::vector<Resource> ReadFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    std::vector<Resource> resources;
    size_t offset = 0;
    bool first = true;
    while (offset < bytes.size()) {
        // Spans the whole file, so that alignment and the positions in error messages are relative
        // to the file's start.
        Reader header(bytes.data(), bytes.size(), offset);
        uint32_t dataSize = header.Dword();
        uint32_t headerSize = header.Dword();
        Resource resource;
        resource.type = header.NameOrOrdinalField();
        resource.name = header.NameOrOrdinalField();
        header.AlignTo4();
        header.Dword(); // data version
        header.Word();  // memory flags
        resource.language = header.Word();
        header.Dword(); // version
        header.Dword(); // characteristics
        // Confirms that both names and the padding were read correctly. It also puts the data
        // start within the file, so the subtraction below can't wrap.
        if (header.Position() != offset + headerSize) {
            header.Fail(path + ": a header that is not as long as it says");
        }
        size_t dataStart = offset + headerSize;
        if (dataSize > bytes.size() - dataStart) {
            header.Fail(path + ": data beyond the end of the file");
        }
        resource.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(dataStart),
                             bytes.begin() + static_cast<std::ptrdiff_t>(dataStart + dataSize));
        // The file opens with an empty resource of type 0 that marks it as 32-bit.
        bool marker =
            first && dataSize == 0 && resource.type.isOrdinal && resource.type.ordinal == 0;
        if (first && !marker) {
            throw std::runtime_error(path +
                                     ": does not open with the empty resource of a .res file");
        }
        if (!marker) {
            resources.push_back(std::move(resource));
        }
        first = false;
        // Resources start on four-byte boundaries: data ending at 37 puts the next one at 40.
        // Missing padding after the last resource does no harm, as the loop simply ends.
        offset = (dataStart + dataSize + 3) & ~size_t{3};
    }
    return resources;
}

Dialog ReadDialog(const std::vector<uint8_t> &data)
{
    Reader in(data.data(), data.size());
    Dialog dialog;
    dialog.style = in.Dword();
    dialog.exStyle = in.Dword();
    // An extended template opens with the words 1 and 0xFFFF, and the second lands in the high
    // half of style.
    if ((dialog.style & 0xFFFF0000u) == 0xFFFF0000u) {
        in.Fail("an extended dialog template, which this reader does not read");
    }
    uint16_t count = in.Word();
    dialog.x = in.Short();
    dialog.y = in.Short();
    dialog.width = in.Short();
    dialog.height = in.Short();
    dialog.menu = in.NameOrOrdinalField();
    dialog.className = in.NameOrOrdinalField();
    dialog.caption = in.Text();
    // The font fields exist only when this bit is set; reading them regardless would consume the
    // first control's bytes.
    if (dialog.style & kSetFont) {
        dialog.pointSize = in.Word();
        dialog.faceName = in.Text();
    }
    for (uint16_t i = 0; i < count; i++) {
        // Each control starts on a four-byte boundary, counted from the start of the template.
        in.AlignTo4();
        Control control;
        control.style = in.Dword();
        control.exStyle = in.Dword();
        control.x = in.Short();
        control.y = in.Short();
        control.width = in.Short();
        control.height = in.Short();
        control.id = in.Short();
        control.className = ControlClass(in.NameOrOrdinalField());
        control.text = in.NameOrOrdinalField();
        control.extraBytes = in.Word();
        // Creation data is passed over unread, and only its length is kept; the next control
        // follows it.
        in.Skip(control.extraBytes);
        dialog.controls.push_back(control);
    }
    return dialog;
}

std::map<uint16_t, std::string> ReadStringBlock(uint16_t block, const std::vector<uint8_t> &data)
{
    // Blocks count from 1, and the id calculation below subtracts one.
    if (block == 0) {
        throw std::runtime_error("string table block 0 does not exist");
    }
    Reader in(data.data(), data.size());
    std::map<uint16_t, std::string> strings;
    // A block holds sixteen strings, each a length in characters followed by that many, with no
    // terminator.
    for (uint16_t i = 0; i < 16; i++) {
        uint16_t length = in.Word();
        std::string text;
        for (uint16_t k = 0; k < length; k++) {
            uint16_t c = in.Word();
            if (c >= 0x80) {
                in.Fail("a character beyond ASCII (" + std::to_string(c) + ")");
            }
            text.push_back(static_cast<char>(c));
        }
        if (length != 0) {
            // Block 2, place 3 gives id (2 - 1) * 16 + 3 = 19. Empty places get no entry in the
            // map.
            strings[static_cast<uint16_t>((block - 1) * 16 + i)] = text;
        }
    }
    return strings;
}

} // namespace res
