#include "workbook_files.h"

#include "code_page.h"
#include "regular_file.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sheethost {
namespace {

std::string Where(int line)
{
    return "line " + std::to_string(line) + ": ";
}

std::string FieldTooLong(int line)
{
    return Where(line) + "a field of more than " + std::to_string(kMaxCellText) + " characters";
}

// A CSV text's bytes in order, a buffer at a time, from a text in memory
// or from a file, and from the start again.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes, 0 at the end; or why not.
    virtual std::variant<size_t, std::string> Fill(char *into, size_t size) = 0;
    virtual std::string Rewind() = 0; // empty, or why not
};

class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::variant<size_t, std::string> Fill(char *into, size_t size) override
    {
        const size_t count = std::min(size, text_.size() - at_);
        std::copy_n(text_.data() + at_, count, into);
        at_ += count;
        return count;
    }
    std::string Rewind() override
    {
        at_ = 0;
        return "";
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(RegularFile &file) : file_(file) {}
    std::variant<size_t, std::string> Fill(char *into, size_t size) override
    {
        auto got = file_.Read(into, size);
        if (auto *refusal = std::get_if<FileRefusal>(&got)) {
            return std::move(refusal->reason);
        }
        return std::get<size_t>(got);
    }
    std::string Rewind() override
    {
        std::optional<FileRefusal> refusal = file_.Rewind();
        return refusal ? refusal->reason : "";
    }

private:
    RegularFile &file_;
};

// The bytes of a source with one byte of look-ahead. A source that fails
// ends there, with its reason kept.
class Bytes {
public:
    explicit Bytes(ByteSource &source) : source_(source) {}
    static constexpr int kEnd = -1;

    // The common case inline, a refill apart: a file's every byte passes.
    int Peek() { return at_ < end_ ? static_cast<unsigned char>(buffer_[at_]) : PeekRefilled(); }
    int Next()
    {
        if (at_ < end_) {
            return static_cast<unsigned char>(buffer_[at_++]);
        }
        const int byte = PeekRefilled();
        at_ += byte != kEnd;
        return byte;
    }
    // One character of UTF-8, as its bytes; a byte that begins none stands
    // alone, and a sequence cut short ends where its bytes do.
    std::string NextUtf8()
    {
        std::string bytes(1, static_cast<char>(Next()));
        const auto lead = static_cast<unsigned char>(bytes[0]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        while (bytes.size() < length && Peek() != kEnd && (Peek() & 0xC0) == 0x80) {
            bytes += static_cast<char>(Next());
        }
        return bytes;
    }
    const std::string &Error() const { return error_; }

private:
    [[gnu::noinline]] int PeekRefilled()
    {
        return Refill() ? static_cast<unsigned char>(buffer_[at_]) : kEnd;
    }
    bool Refill()
    {
        if (!error_.empty()) {
            return false;
        }
        auto got = source_.Fill(buffer_.data(), buffer_.size());
        if (auto *reason = std::get_if<std::string>(&got)) {
            error_ = std::move(*reason);
            return false;
        }
        at_ = 0;
        end_ = std::get<size_t>(got);
        return end_ > 0;
    }

    ByteSource &source_;
    std::array<char, 65536> buffer_;
    size_t at_ = 0;
    size_t end_ = 0;
    std::string error_;
};

// What a first look through the whole text finds: whether it is UTF-8 (with
// a byte order mark in front, to be passed over) or else Windows-1252, and
// the first character of UTF-8 the sheet's code page lacks, with its place.
struct Encoding {
    bool utf8 = true;
    bool byteOrderMark = false;
    std::string unencodable; // the message, or empty
    std::string error;       // a read that failed, or empty
};

bool StartsWithByteOrderMark(ByteSource &source)
{
    Bytes bytes(source);
    for (char mark : kUtf8ByteOrderMark) {
        if (bytes.Next() != static_cast<unsigned char>(mark)) {
            return false;
        }
    }
    return true;
}

Encoding LookThrough(ByteSource &source)
{
    Encoding found;
    found.byteOrderMark = StartsWithByteOrderMark(source);
    if (std::string error = source.Rewind(); !error.empty()) {
        return {false, false, "", error};
    }
    Bytes bytes(source);
    if (found.byteOrderMark) {
        for (size_t i = 0; i < kUtf8ByteOrderMark.size(); ++i) {
            bytes.Next();
        }
    }
    TextPosition at;
    while (bytes.Peek() != Bytes::kEnd) {
        if (bytes.Peek() < 0x80) {
            const bool lineFeed = bytes.Next() == '\n';
            at.line += lineFeed;
            at.column = lineFeed ? 1 : at.column + 1;
            continue;
        }
        const std::string character = bytes.NextUtf8();
        std::optional<Utf8Character> decoded = DecodeUtf8(character, 0);
        if (!decoded || decoded->length != character.size()) {
            found.utf8 = false;
            found.unencodable.clear();
            break;
        }
        if (found.unencodable.empty() && !UnicodeToCodePage(decoded->value)) {
            found.unencodable = "line " + std::to_string(at.line) + ", column " +
                                std::to_string(at.column) + ": " +
                                DescribeCharacter(decoded->value) +
                                " is not in Windows-1252, the sheet's code page";
        }
        ++at.column;
    }
    // To the end, whatever was found: a read error or a stray byte later on
    // matters more than a character the code page lacks.
    while (bytes.Peek() != Bytes::kEnd) {
        bytes.Next();
    }
    found.error = bytes.Error();
    if (!found.utf8) {
        found.byteOrderMark = false;
    }
    return found;
}

// The characters of the text in the sheet's code page, each one byte, with
// the bytes that end fields and lines looked ahead at, which are the same
// single bytes in both encodings.
class Characters {
public:
    Characters(ByteSource &source, const Encoding &encoding) : bytes_(source), utf8_(encoding.utf8)
    {
        if (encoding.byteOrderMark) {
            for (size_t i = 0; i < kUtf8ByteOrderMark.size(); ++i) {
                bytes_.Next();
            }
        }
    }
    int Peek() { return bytes_.Peek(); }
    // The next character's byte; kChanged where the file no longer holds
    // the UTF-8 it held at the first look.
    static constexpr int kChanged = -2;
    int Next()
    {
        if (!utf8_ || Peek() < 0x80) {
            return bytes_.Next();
        }
        std::optional<Utf8Character> decoded = DecodeUtf8(bytes_.NextUtf8(), 0);
        std::optional<char> byte = decoded ? UnicodeToCodePage(decoded->value) : std::nullopt;
        return byte ? static_cast<unsigned char>(*byte) : kChanged;
    }
    const std::string &Error() const { return bytes_.Error(); }

private:
    Bytes bytes_;
    bool utf8_;
};

bool EndsField(int byte)
{
    return byte == ',' || byte == '\n' || byte == '\r' || byte == Bytes::kEnd;
}

// Reads the source's fields into the sheet's cells, in its code page; with
// no sheet, only looks whether they would go in.
std::string ReadCsv(ByteSource &source, sheet::Sheet *sheet)
{
    const Encoding encoding = LookThrough(source);
    if (!encoding.error.empty()) {
        return encoding.error;
    }
    if (!encoding.unencodable.empty()) {
        return encoding.unencodable;
    }
    if (std::string error = source.Rewind(); !error.empty()) {
        return error;
    }
    const std::string changed = "the file changed while it was read";
    Characters text(source, encoding);
    std::vector<std::pair<sheet::Cell, std::string>> cells;
    int line = 1;
    int row = 0;
    int column = 0;
    while (text.Peek() != Bytes::kEnd) {
        std::string field;
        int fieldLine = line;
        if (text.Peek() == '"') {
            text.Next();
            for (;;) {
                const int c = text.Next();
                if (c == Bytes::kEnd) {
                    return text.Error().empty() ? Where(fieldLine) + "a quoted field is not closed"
                                                : text.Error();
                }
                if (c == Characters::kChanged) {
                    return changed;
                }
                if (c == '"' && text.Peek() == '"') {
                    text.Next();
                    field += '"';
                } else if (c == '"') {
                    break;
                } else {
                    line += c == '\n';
                    field += static_cast<char>(c);
                }
                // As the field grows, so that one endless field is not
                // copied whole first.
                if (field.size() > kMaxCellText) {
                    return FieldTooLong(fieldLine);
                }
            }
            if (!EndsField(text.Peek())) {
                return Where(line) + "text follows a quoted field";
            }
        } else {
            while (!EndsField(text.Peek())) {
                const int c = text.Next();
                if (c == '"') {
                    return Where(line) + "a quote inside an unquoted field";
                }
                if (c == Characters::kChanged) {
                    return changed;
                }
                field += static_cast<char>(c);
                if (field.size() > kMaxCellText) {
                    return FieldTooLong(fieldLine);
                }
            }
        }
        if (!text.Error().empty()) {
            return text.Error();
        }
        if (row >= sheet::kRowCount) {
            return Where(fieldLine) + "more than " + std::to_string(sheet::kRowCount) + " rows";
        }
        if (column >= sheet::kColumnCount) {
            return Where(fieldLine) + "more than " + std::to_string(sheet::kColumnCount) +
                   " columns";
        }
        if (!field.empty() && sheet != nullptr) {
            cells.push_back(
                {{static_cast<uint16_t>(row), static_cast<uint8_t>(column)}, std::move(field)});
        }
        if (text.Peek() == ',') {
            text.Next();
            column++;
            // A comma at the very end still opens one more, empty field.
            continue;
        }
        if (text.Peek() == '\r') {
            text.Next();
        }
        if (text.Peek() == '\n') {
            text.Next();
        }
        line++;
        row++;
        column = 0;
    }
    if (!text.Error().empty()) {
        return text.Error();
    }
    for (auto &[cell, value] : cells) {
        sheet->SetValue(cell, std::move(value));
    }
    return "";
}

std::string ReadCsvFile(const std::filesystem::path &path, sheet::Sheet *sheet)
{
    auto opened = RegularFile::Open(path, kMaxCsvFileBytesHeld, kCsvFileBound);
    if (auto *refusal = std::get_if<FileRefusal>(&opened)) {
        return path.string() + ": " + refusal->reason;
    }
    FileSource source(std::get<RegularFile>(opened));
    std::string error = ReadCsv(source, sheet);
    return error.empty() ? "" : path.string() + ": " + error;
}

} // namespace

std::string LoadCsv(std::string text, sheet::Sheet &sheet)
{
    TextSource source(text);
    return ReadCsv(source, &sheet);
}

std::string LoadCsvFile(const std::filesystem::path &path, sheet::Sheet &sheet)
{
    return ReadCsvFile(path, &sheet);
}

std::string CheckCsvFile(const std::filesystem::path &path)
{
    return ReadCsvFile(path, nullptr);
}

std::string OpenWorkbook(const std::optional<std::filesystem::path> &csvFile, sheet::Sheet &sheet)
{
    if (csvFile) {
        return LoadCsvFile(*csvFile, sheet);
    }
    LoadSample(sheet);
    return "";
}

void LoadSample(sheet::Sheet &sheet)
{
    static const char *const kHeadings[] = {"Region", "Q1", "Q2", "Q3", "Q4", "Year", "Share"};
    static const char *const kRegions[] = {"North", "South", "East", "West", "Centre"};
    constexpr uint16_t kTop = 1; // row 2
    constexpr uint8_t kLeft = 1; // column B
    constexpr int kRows = 38;    // data rows, so the table ends on row 40

    for (uint8_t i = 0; i < 7; i++) {
        sheet.SetValue({kTop, static_cast<uint8_t>(kLeft + i)}, kHeadings[i]);
    }
    // The shares need the total of all rows, so they are written in a second pass from the years
    // kept here.
    long total = 0;
    std::vector<long> years;
    for (int r = 0; r < kRows; r++) {
        uint16_t row = static_cast<uint16_t>(kTop + 1 + r);
        // Row index 7 gives "East 2": region 7 % 5 = 2, number 7 / 5 + 1 = 2.
        sheet.SetValue({row, kLeft},
                       std::string(kRegions[r % 5]) + " " + std::to_string(r / 5 + 1));
        long year = 0;
        for (uint8_t q = 0; q < 4; q++) {
            // A fixed, varied pattern: the same sample every time.
            long value = 100 + (r * 37 + q * 53) % 400;
            year += value;
            sheet.SetValue({row, static_cast<uint8_t>(kLeft + 1 + q)}, std::to_string(value));
        }
        sheet.SetValue({row, static_cast<uint8_t>(kLeft + 5)}, std::to_string(year));
        years.push_back(year);
        total += year;
    }
    for (int r = 0; r < kRows; r++) {
        uint16_t row = static_cast<uint16_t>(kTop + 1 + r);
        // Whole thousandths, rounded down, give one decimal without floating point: 26 becomes
        // "2.6%". The total cannot be zero, as each value is at least 100.
        long permille = years[static_cast<size_t>(r)] * 1000 / total;
        sheet.SetValue({row, static_cast<uint8_t>(kLeft + 6)},
                       std::to_string(permille / 10) + "." + std::to_string(permille % 10) + "%");
    }
}

} // namespace sheethost
