// Opening a workbook: CSV text as a person's file holds it, and the sample.
#include "workbook_files.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Values = std::map<sheet::Cell, std::string>;

// Cells are zero-based {row, column}. A line break inside quotes stays in its cell, so "next"
// lands in row 1, not row 2.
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
        // Comparing the whole map also catches stray entries: in ",,x\n\n,y," the blank line still
        // counts as a row, putting y at {2, 1}, yet adds no value.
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
        // Shortened because one case is 301 characters long.
        SCOPED_TRACE(c.text.substr(0, 20));
        sheet::Sheet sheet("Sheet1", 1);
        sheet.SetValue({5, 5}, "kept");
        EXPECT_EQ(sheethost::LoadCsv(c.text, sheet), c.error);
        // The extra parentheses keep the macro from splitting its argument at the commas within
        // the braces.
        EXPECT_EQ(sheet.Values(), (Values{{{5, 5}, "kept"}}));
    }
}

TEST(LoadCsv, MissingFileIsNamed)
{
    sheet::Sheet sheet("Sheet1", 1);
    EXPECT_EQ(sheethost::LoadCsvFile("/nonexistent/book.csv", sheet),
              "/nonexistent/book.csv: cannot be read");
}

TEST(LoadSample, FillsATableWhoseUsedAreaIsWorthFitting)
{
    sheet::Sheet sheet("Sheet1", 1);
    sheethost::LoadSample(sheet);
    // The table starts at B2, leaving A1 empty.
    EXPECT_EQ(sheet.Value({1, 1}), "Region");
    EXPECT_EQ(sheet.LastCell(), (sheet::Cell{39, 7})); // H40
    EXPECT_TRUE(sheet.Value({0, 0}).empty());
}

} // namespace
