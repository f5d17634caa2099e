// The script as a file a person names and as lines: a regular file of a
// bounded size, and lines of a bounded length.
#include "script_runner.h"

#include "support/temp_windows_directory.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

// Checks the two steps that turn a script named by path into lines to run. ReadScriptFile gives
// back either the text or an error through its second argument, and ParseLines splits text into
// numbered lines with a verb and a rest. The files are made in the fixture's directory, apart from
// the device, which is the system's own.
class ScriptFile : public TempWindowsDirectory {};

TEST_F(ScriptFile, IsReadWhenARegularFileOfBoundedSizeAndRefusedNamingItsKindOtherwise)
{
    Write("ok.script", "print zoom\n");
    Write("at_bound.script", std::string(script::kMaxScriptBytes, '#'));
    Write("too_large.script", "");
    // Resizing sets the length without writing content, one byte past the bound that
    // at_bound.script meets exactly.
    std::filesystem::resize_file(File("too_large.script"), script::kMaxScriptBytes + 1);
    // Nothing ever writes to this pipe, so a reader that opened it in blocking mode would hang the
    // test.
    ASSERT_EQ(::mkfifo(File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(File("folder"));

    const struct {
        std::string path;
        std::optional<std::string> text; // or the error, with the path in front
        std::string error;
    } cases[] = {
        {File("ok.script").string(), "print zoom\n", ""},
        {File("at_bound.script").string(), std::string(script::kMaxScriptBytes, '#'), ""},
        {File("too_large.script").string(), std::nullopt,
         ": is larger than the largest script (1048577 bytes, at most 1048576)"},
        {File("fifo").string(), std::nullopt, ": is a pipe, not a regular file"},
        {File("folder").string(), std::nullopt, ": is a folder, not a regular file"},
        {"/dev/zero", std::nullopt, ": is a device, not a regular file"},
        {File("missing.script").string(), std::nullopt,
         ": cannot be read: No such file or directory"},
    };
    for (const auto &c : cases) {
        std::string error;
        const std::optional<std::string> text = script::ReadScriptFile(c.path, error);
        EXPECT_EQ(text, c.text) << c.path;
        EXPECT_EQ(error, c.text ? "" : "script " + c.path + c.error) << c.path;
    }
}

TEST(ScriptLines, ALineOverTheBoundIsMarkedAndKeepsOnlyItsStart)
{
    // "type " takes five bytes, so this line is exactly kMaxLineBytes long; the CR LF that ends it
    // does not count.
    const std::string longest = "type " + std::string(script::kMaxLineBytes - 5, '7');
    const std::string over = longest + "7";
    const auto lines = script::ParseLines("print zoom\r\n" + longest + "\r\n" + over + "\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_FALSE(lines[1].overlong);
    EXPECT_EQ(lines[1].verb, "type");
    EXPECT_EQ(lines[1].rest.size(), script::kMaxLineBytes - 5);
    EXPECT_TRUE(lines[2].overlong);
    EXPECT_EQ(lines[2].number, 3u);
    // An overlong line is not split: its rest is the start of the whole line, verb included.
    EXPECT_EQ(lines[2].rest, over.substr(0, script::kQuotedStartBytes));
}

} // namespace
