// Opening a workbook: CSV text as a person's file holds it, and the sample.
#include "workbook_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using Values = std::map<sheet::Cell, std::string>;

// Each case loads into a fresh sheet and compares the whole map, so a cell filled by mistake fails
// as surely as a missing one. Cells are zero-based {row, column}. In ",,x\n\n,y," x is the third
// field of row 0, giving {0, 2}; the blank line still takes up row 1, so y lands in row 2 at {2,
// 1}, and the empty field after it stores nothing.
TEST(LoadCsv, ReadsFieldsIntoCellsFromA1)
{
    const struct {
        std::string text;
        Values expected;
    } cases[] = {
        {"a,b\n1,2\n", {{{0, 0}, "a"}, {{0, 1}, "b"}, {{1, 0}, "1"}, {{1, 1}, "2"}}},
        {"a,b\r\n1,2", {{{0, 0}, "a"}, {{0, 1}, "b"}, {{1, 0}, "1"}, {{1, 1}, "2"}}},
        {",,x\n\n,y,", {{{0, 2}, "x"}, {{2, 1}, "y"}}}, // empty fields and lines leave cells empty
        {"\"a,b\",\"say \"\"hi\"\"\"\n", {{{0, 0}, "a,b"}, {{0, 1}, "say \"hi\""}}},
        {"\"two\nlines\",z\nnext", {{{0, 0}, "two\nlines"}, {{0, 1}, "z"}, {{1, 0}, "next"}}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        sheet::Sheet sheet("Sheet1", 1);
        EXPECT_EQ(sheethost::LoadCsv(c.text, sheet), "");
        EXPECT_EQ(sheet.Values(), c.expected);
    }
}

TEST(LoadCsv, MalformedTextNamesItsLineAndChangesNothing)
{
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"a\n\"open,b\n", "line 2: a quoted field is not closed"},
        {"a\nb\"c\n", "line 2: a quote inside an unquoted field"},
        {"\"q\"x\n", "line 1: text follows a quoted field"},
        {std::string(300, ',') + "x", "line 1: more than 256 columns"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20));
        sheet::Sheet sheet("Sheet1", 1);
        // The value stands in for a sheet already in use. A refused load must neither clear it nor
        // leave behind the good fields read before the error, such as the "a" of the first line.
        sheet.SetValue({5, 5}, "kept");
        EXPECT_EQ(sheethost::LoadCsv(c.text, sheet), c.error);
        EXPECT_EQ(sheet.Values(), (Values{{{5, 5}, "kept"}}));
    }
}

TEST(LoadCsv, ReadsUtf8OrWindows1252IntoTheSheetsCodePage)
{
    // What the sheet holds is Windows-1252: "Café £ 1.50 €" is these bytes.
    const std::string held = "Caf\xE9 \xA3 1.50 \x80";
    // The expected A1 is given in the sheet's bytes, one per character. A byte order mark must
    // leave no trace there, or "Region" would begin with three stray characters.
    const struct {
        const char *what;
        std::string text;
        std::string a1;
    } cases[] = {
        {"UTF-8", "Caf\xC3\xA9 \xC2\xA3 1.50 \xE2\x82\xAC,x\n", held},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9 \xC2\xA3 1.50 \xE2\x82\xAC,x\n",
         held},
        {"Windows-1252", held + ",x\n", held},
        {"ASCII with a byte order mark", "\xEF\xBB\xBFRegion,x\n", "Region"},
        // The C1 controls of the bytes Windows-1252 leaves undefined are
        // those bytes; in a Windows-1252 file the bytes are themselves.
        {"UTF-8, undefined bytes", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D,x",
         "\x81\x8D\x8F\x90\x9D"},
        {"Windows-1252, undefined bytes", "\x81\x8D\x8F\x90\x9D,x", "\x81\x8D\x8F\x90\x9D"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sheet::Sheet sheet("Sheet1", 1);
        EXPECT_EQ(sheethost::LoadCsv(c.text, sheet), "");
        EXPECT_EQ(sheet.Value({0, 0}), c.a1);
        // The second field shows that the comma after the converted text still separates fields.
        EXPECT_EQ(sheet.Value({0, 1}), "x");
    }
}

// Columns count characters, not bytes, and start at 1. In "Café,Łódź" the é is column 4 and the
// comma 5, so Ł is column 6, though it is the seventh byte. In the second case the byte order mark
// is not counted but the opening quote is: o, k, comma and quote come first, and the emoji is
// column 5.
TEST(LoadCsv, ACharacterWindows1252LacksNamesItsLineAndColumn)
{
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"a,b\nCaf\xC3\xA9,\xC5\x81\xC3\xB3"
         "d\xC5\xBA\n",
         "line 2, column 6: \"\xC5\x81\" (U+0141) is not in Windows-1252, the sheet's code page"},
        {"\xEF\xBB\xBFok,\"\xF0\x9F\x98\x80\"\n",
         "line 1, column 5: \"\xF0\x9F\x98\x80\" (U+1F600) is not in Windows-1252, the sheet's "
         "code page"},
        {"x\n\xC2\x85",
         "line 2, column 1: the control character U+0085 is not in Windows-1252, the sheet's code "
         "page"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        sheet::Sheet sheet("Sheet1", 1);
        EXPECT_EQ(sheethost::LoadCsv(c.text, sheet), c.error);
        // Nothing is stored even when earlier lines or fields could be converted.
        EXPECT_TRUE(sheet.Values().empty());
    }
}

TEST(LoadCsv, AFieldHoldsAtMost255Characters)
{
    sheet::Sheet sheet("Sheet1", 1);
    // 255 characters of two UTF-8 bytes each still fit.
    std::string longest;
    for (int i = 0; i < sheethost::kMaxCellText; ++i) {
        longest += "\xC3\xA9";
    }
    // The text is 510 bytes of UTF-8, so the limit has to be applied to characters and not to the
    // bytes of the file.
    EXPECT_EQ(sheethost::LoadCsv("\"" + longest + "\"", sheet), "");
    EXPECT_EQ(sheet.Value({0, 0}), std::string(255, '\xE9'));
    // A doubled quote is one character.
    EXPECT_EQ(sheethost::LoadCsv("\"" + std::string(254, 'q') + "\"\"\"", sheet), "");
    // The file holds 256 characters between the outer quotes, but the doubled quote counts once:
    // 254 + 1 = 255.
    EXPECT_EQ(sheet.Value({0, 0}), std::string(254, 'q') + "\"");
    EXPECT_EQ(sheethost::LoadCsv("a\nb," + std::string(256, 'x'), sheet),
              "line 2: a field of more than 255 characters");
    // One more é makes 256 characters, so a quoted field meets the same limit as the unquoted one
    // above.
    EXPECT_EQ(sheethost::LoadCsv("a\n\"" + longest + "\xC3\xA9\"", sheet),
              "line 2: a field of more than 255 characters");
}

// The table starts at B2, leaving A1 empty, and its last used cell is {39, 7}, so a fit to the
// used area has a margin to skip and a real extent to measure.
TEST(LoadSample, FillsATableWhoseUsedAreaIsWorthFitting)
{
    sheet::Sheet sheet("Sheet1", 1);
    sheethost::LoadSample(sheet);
    EXPECT_EQ(sheet.Value({1, 1}), "Region");
    EXPECT_EQ(sheet.LastCell(), (sheet::Cell{39, 7})); // H40
    EXPECT_TRUE(sheet.Value({0, 0}).empty());
}

} // namespace
