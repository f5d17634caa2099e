// The CSV loader: the file a person names, read when it is a regular file
// of a size the program can hold, and refused with the reason otherwise.
#include "workbook_files.h"

#include "support/temp_windows_directory.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

class LoadCsvFile : public TempWindowsDirectory {};

TEST_F(LoadCsvFile, ReadsARegularFileAndSaysWhyItReadsNoOther)
{
    Write("book.csv", "Caf\xE9,1\n");
    ASSERT_EQ(::mkfifo(File("pipe.csv").c_str(), 0600), 0);
    std::filesystem::create_directory(File("folder.csv"));
    std::filesystem::create_symlink("/dev/zero", File("zero.csv"));
    // A socket bound to a name in the directory.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = File("socket.csv").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);

    const struct {
        std::string path;
        std::string error; // "" for a file that loads
    } cases[] = {
        {File("book.csv"), ""},
        {File("folder.csv"), File("folder.csv").string() + ": is a folder, not a regular file"},
        {File("pipe.csv"), File("pipe.csv").string() + ": is a pipe, not a regular file"},
        {"/dev/zero", "/dev/zero: is a device, not a regular file"},
        {File("zero.csv"), File("zero.csv").string() + ": is a device, not a regular file"},
        {File("socket.csv"), File("socket.csv").string() + ": is a socket, not a regular file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        sheet::Sheet sheet("Sheet1", 1);
        EXPECT_EQ(sheethost::LoadCsvFile(c.path, sheet), c.error);
        EXPECT_EQ(sheet.Values().empty(), !c.error.empty());
    }
    ::close(sock);
}

TEST_F(LoadCsvFile, AFileLargerThanASheetCanHoldIsRefusedUnread)
{
    // The bound is that of rows at their longest: 256 quoted fields of 255
    // characters of 3 UTF-8 bytes, with commas and CR LF. Such a row loads.
    std::string field = "\"";
    for (int i = 0; i < sheethost::kMaxCellText; ++i) {
        field += "\xE2\x82\xAC"; // €
    }
    field += "\"";
    std::string row = field;
    for (int i = 1; i < sheet::kColumnCount; ++i) {
        row += "," + field;
    }
    row += "\r\n";
    EXPECT_EQ(row.size(), sheethost::kMaxCsvRowBytes);
    EXPECT_EQ(sheethost::kMaxCsvFileBytes, 3 + sheet::kRowCount * sheethost::kMaxCsvRowBytes);
    sheet::Sheet full("Sheet1", 1);
    EXPECT_EQ(sheethost::LoadCsv("\xEF\xBB\xBF" + row, full), "");
    EXPECT_EQ(full.Value({0, 255}), std::string(255, '\x80'));
    // A sparse file one byte over what the program holds: refused from its
    // size, without reading it. A 32-bit program holds 128 MiB.
    const bool small = sizeof(void *) == 4;
    const uint64_t bound = small ? uint64_t{128} * 1024 * 1024 : sheethost::kMaxCsvFileBytes;
    Write("huge.csv", "");
    std::filesystem::resize_file(File("huge.csv"), bound + 1);
    sheet::Sheet sheet("Sheet1", 1);
    EXPECT_EQ(sheethost::LoadCsvFile(File("huge.csv"), sheet),
              File("huge.csv").string() + ": is larger than the largest CSV file " +
                  (small ? "a 32-bit program holds" : "a sheet holds") + " (" +
                  std::to_string(bound + 1) + " bytes, at most " + std::to_string(bound) + ")");
    EXPECT_TRUE(sheet.Values().empty());
}

// The file is read a buffer of 64 KiB at a time: what straddles two
// buffers (a character of several bytes, a doubled quote, a line's CR LF)
// reads as it does anywhere else, and so does a character the code page
// lacks, named at its place.
TEST_F(LoadCsvFile, WhatStraddlesTwoBuffersReadsAsAnywhereElse)
{
    constexpr size_t kBuffer = 65536;
    const struct {
        const char *what;
        std::string lead, straddling, rest;
        size_t firstBytes;             // of straddling, in the first buffer
        std::string error;             // "" when it loads
        std::vector<std::string> rows; // the first column of the rows after the padding
    } cases[] = {
        {"two bytes", "\"x", "\xC3\xA9", "y\"", 1, "", {"x\xE9y"}},
        {"three bytes", "\"x", "\xE2\x82\xAC", "y\"", 1, "", {"x\x80y"}},
        {"three bytes, two first", "\"x", "\xE2\x82\xAC", "y\"", 2, "", {"x\x80y"}},
        {"a doubled quote", "\"x", "\"\"", "y\"", 1, "", {"x\"y"}},
        {"CR LF", "last", "\r\n", "next", 1, "", {"last", "next"}},
        {"a character the code page lacks",
         "ab",
         "\xC5\x81",
         "",
         1,
         "is not in Windows-1252, the sheet's code page",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Lines of q's, 100 bytes each but the last, then the line of the
        // case, whose straddling bytes begin firstBytes before the first
        // buffer's end.
        const size_t padding = kBuffer - c.firstBytes - c.lead.size();
        std::string text;
        uint16_t paddingRows = 0;
        while (text.size() < padding) {
            const size_t line = std::min<size_t>(100, padding - text.size());
            text += std::string(line - 1, 'q') + "\n";
            ++paddingRows;
        }
        ASSERT_EQ(text.size(), padding);
        text += c.lead + c.straddling + c.rest;
        Write("straddling.csv", text);
        sheet::Sheet sheet("Sheet1", 1);
        const std::string error = sheethost::LoadCsvFile(File("straddling.csv"), sheet);
        if (!c.error.empty()) {
            EXPECT_EQ(error, File("straddling.csv").string() + ": line " +
                                 std::to_string(paddingRows + 1) + ", column " +
                                 std::to_string(c.lead.size() + 1) + ": \"" + c.straddling +
                                 "\" (U+0141) " + c.error);
            continue;
        }
        ASSERT_EQ(error, "");
        EXPECT_EQ(sheet.Value({0, 0}), std::string(99, 'q'));
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(sheet.Value({static_cast<uint16_t>(paddingRows + i), 0}), c.rows[i]) << i;
        }
        EXPECT_EQ(sheet.LastCell().row, paddingRows + c.rows.size() - 1);
    }
}

TEST(LoadCsv, MissingFileIsNamed)
{
    sheet::Sheet sheet("Sheet1", 1);
    EXPECT_EQ(sheethost::LoadCsvFile("/nonexistent/book.csv", sheet),
              "/nonexistent/book.csv: cannot be read: No such file or directory");
}

} // namespace
