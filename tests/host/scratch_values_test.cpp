// The scratch pool's arithmetic, the value builders and CallHost, against
// the host stand-in.
#include "host/scratch_values.h"

#include "sheet/host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Drives the scratch pool through its counter and address, then through a host object that logs
// what reaches it. The pool and scratchUsed are global, so the fixture empties them around each of
// its tests. ScratchAlloc is called directly for the arithmetic, while the Make functions take
// their records from the same pool. CallHost hands such records to the host and leaves the pool
// empty, whatever the host answers.
constexpr int16_t kRecord = sizeof(XLOPER);

class ScratchValues : public ::testing::Test {
protected:
    void SetUp() override { ScratchReset(); }
    void TearDown() override { ScratchReset(); }

    // Takes pool bytes until exactly `left` are free.
    void FillLeaving(int16_t left)
    {
        // One request takes all but the last bytes, so the pool must be empty before. The amount
        // taken must be a multiple of the alignment, or rounding it up would make the next check
        // fail.
        ASSERT_NE(ScratchAlloc(static_cast<int16_t>(XL_SCRATCH_SIZE - left)), nullptr);
        ASSERT_EQ(scratchUsed, XL_SCRATCH_SIZE - left);
    }

    sheet::Host host;
    // Declared after host because it is built from it and has to be destroyed before it.
    sheet::Host::Scope scope{host};
};

TEST_F(ScratchValues, RequestEndingExactlyAtTheEndFits)
{
    FillLeaving(kRecord);
    // The last record starts exactly its own size before the end, so the limit test must accept a
    // fill equal to the capacity.
    EXPECT_EQ(ScratchAlloc(kRecord), scratchPool + XL_SCRATCH_SIZE - kRecord);
    EXPECT_EQ(scratchUsed, XL_SCRATCH_SIZE);
    EXPECT_EQ(ScratchAlloc(1), nullptr);
    EXPECT_EQ(scratchUsed, XL_SCRATCH_SIZE);
}

TEST_F(ScratchValues, RequestThatDoesNotFitChangesNothing)
{
    // One alignment step short of a record: in the ten-byte layout 8 bytes are free and 10 are
    // asked for.
    FillLeaving(kRecord - XL_SCRATCH_ALIGN);
    EXPECT_EQ(ScratchAlloc(kRecord), nullptr);
    EXPECT_EQ(scratchUsed, XL_SCRATCH_SIZE - kRecord + XL_SCRATCH_ALIGN);
    // A negative size must be refused too; accepted, it would lower the counter and hand out bytes
    // already in use.
    EXPECT_EQ(ScratchAlloc(-2), nullptr);
    EXPECT_EQ(scratchUsed, XL_SCRATCH_SIZE - kRecord + XL_SCRATCH_ALIGN);
}

TEST_F(ScratchValues, OddRequestsKeepTheNextRecordAligned)
{
    ASSERT_EQ(ScratchAlloc(3), scratchPool);
    // Rounds 3 up to a multiple of the alignment: with 2 it is 4 / 2 * 2 = 4, with 8 it is 10 / 8
    // * 8 = 8.
    const int16_t rounded = (3 + XL_SCRATCH_ALIGN - 1) / XL_SCRATCH_ALIGN * XL_SCRATCH_ALIGN;
    EXPECT_EQ(scratchUsed, rounded);
#ifdef XL_HISTORIC_LAYOUT
    EXPECT_EQ(scratchUsed, 4); // even after every piece
#endif
    XLOPER *next = MakeMissingValue();
    EXPECT_EQ(reinterpret_cast<uint8_t *>(next) - scratchPool, rounded);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(next) % alignof(XLOPER), 0u);
}

TEST_F(ScratchValues, PoolHoldsWhatItsSizeAllows)
{
    int records = 0;
    // The loop ends only because a builder returns null once a whole record no longer fits.
    while (MakeMissingValue() != nullptr) {
        records++;
    }
    EXPECT_EQ(records, XL_SCRATCH_SIZE / kRecord);
#ifdef XL_HISTORIC_LAYOUT
    EXPECT_EQ(records, 102); // the 103rd ten-byte record fails
#endif
}

TEST_F(ScratchValues, BuildersWriteTypeAndValue)
{
    XLOPER *number = MakeNumValue(99.5);
    XLOPER *integer = MakeIntValue(-32768);
    XLOPER *error = MakeErrValue(xlerrValue);
    XLOPER *missing = MakeMissingValue();
    ASSERT_TRUE(number && integer && error && missing);
    EXPECT_EQ(number->type, xltypeNum);
    EXPECT_EQ(number->value.number, 99.5);
    EXPECT_EQ(integer->type, xltypeInt);
    EXPECT_EQ(integer->value.integer, -32768);
    EXPECT_EQ(error->type, xltypeErr);
    EXPECT_EQ(error->value.error, xlerrValue);
    EXPECT_EQ(missing->type, xltypeMissing);
    // A missing value carries nothing but its type, yet still takes a full record.
    EXPECT_EQ(scratchUsed, 4 * kRecord);
}

TEST_F(ScratchValues, BoolIsOneForAnyFlagButZero)
{
    const struct {
        int16_t flag;
        uint16_t expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}, {-32768, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        XLOPER *value = MakeBoolValue(c.flag);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, xltypeBool);
        EXPECT_EQ(value->value.boolean, c.expected);
    }
}

TEST_F(ScratchValues, StrValuePointsAtTheBufferAndWritesItsLength)
{
    const struct {
        std::string text;
        uint8_t length;
    } cases[] = {{"1", 1},
                 {"", 0},
                 {"KORVIVistelXLL", 14},
                 {std::string(255, 'x'), 255},
                 {std::string(300, 'y'), 255}}; // a longer text is read by its first 255
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.size());
        // The text starts at the second byte; the '?' holds the place of the length byte, which
        // MakeStrValue overwrites.
        std::string buffer = "?" + c.text;
        XLOPER *value = MakeStrValue(buffer.data());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, xltypeStr);
        // The record points into the caller's buffer, so the buffer must live as long as the
        // record is used.
        EXPECT_EQ(value->value.text, reinterpret_cast<uint8_t *>(buffer.data()));
        EXPECT_EQ(static_cast<uint8_t>(buffer[0]), c.length);
        EXPECT_EQ(buffer.substr(1), c.text); // the text itself is untouched
        // The same buffer may be given again.
        EXPECT_EQ(static_cast<uint8_t>(MakeStrValue(buffer.data())->value.text[0]), c.length);
    }
}

TEST_F(ScratchValues, FullPoolBuildsNothingAndWritesNothing)
{
    FillLeaving(0);
    char buffer[] = "?text";
    EXPECT_EQ(MakeStrValue(buffer), nullptr);
    // The length byte is written only once a record has been obtained.
    EXPECT_EQ(buffer[0], '?');
    EXPECT_EQ(MakeNumValue(1), nullptr);
    EXPECT_EQ(MakeBoolValue(1), nullptr);
    EXPECT_EQ(MakeIntValue(1), nullptr);
    EXPECT_EQ(MakeErrValue(1), nullptr);
    EXPECT_EQ(MakeMissingValue(), nullptr);
    EXPECT_EQ(MakeCellRef(0, 0), nullptr);
    EXPECT_TRUE(host.Log().empty()); // no sheet id was asked for
    EXPECT_EQ(scratchUsed, XL_SCRATCH_SIZE);
}

TEST_F(ScratchValues, SheetReferencesCoverTheirAreaOnTheCurrentSheet)
{
    const struct {
        const char *name;
        XLOPER *(*make)();
        XLAREA area;
    } cases[] = {
        {"cell", [] { return MakeCellRef(7, 3); }, {7, 7, 3, 3}},
        {"row", [] { return MakeRowRef(4); }, {4, 4, 0, 255}},
        {"column", [] { return MakeColumnRef(2); }, {0, 16383, 2, 2}},
        {"sheet", [] { return MakeSheetRef(1, 9, 2, 5); }, {1, 9, 2, 5}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that the fill checked below is that of one reference alone.
        ScratchReset();
        XLOPER *value = c.make();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->type, xltypeRef);
        EXPECT_EQ(value->value.sheetRef.sheetId, host.ActiveSheet().Id());
        const XLAREALIST *list = value->value.sheetRef.areas;
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->count, 1);
        EXPECT_EQ(list->areas[0].firstRow, c.area.firstRow);
        EXPECT_EQ(list->areas[0].lastRow, c.area.lastRow);
        EXPECT_EQ(list->areas[0].firstColumn, c.area.firstColumn);
        EXPECT_EQ(list->areas[0].lastColumn, c.area.lastColumn);
        // Both pieces come from the pool; the id call empties nothing.
        EXPECT_EQ(scratchUsed, kRecord + static_cast<int16_t>(sizeof(XLAREALIST)));
    }
}

TEST_F(ScratchValues, SheetReferenceIsNullWhenTheHostRefusesTheSheetId)
{
    host.RefuseNext(sheet::kFnSheetId);
    EXPECT_EQ(MakeCellRef(0, 0), nullptr);
    // The record and its area list stay taken after the refusal; only a reset or the next CallHost
    // gives them back.
    EXPECT_EQ(scratchUsed, kRecord + static_cast<int16_t>(sizeof(XLAREALIST)));
    ASSERT_EQ(host.Log().size(), 1u);
    EXPECT_EQ(host.Log()[0].function, xlSheetId);
}

TEST_F(ScratchValues, CallHostPassesOperandsInOrderAndAlwaysEmptiesThePool)
{
    char text[] = "?hello";
    int16_t code =
        CallHost(xlcMessage, MakeMissingValue(), 2, MakeBoolValue(1), MakeStrValue(text));
    EXPECT_EQ(code, xlretSuccess);
    EXPECT_EQ(scratchUsed, 0);
    ASSERT_EQ(host.Log().size(), 1u);
    EXPECT_EQ(host.Log()[0].operands, (std::vector<std::string>{"Bool(TRUE)", "Str(\"hello\")"}));
    EXPECT_EQ(host.StatusMessage(), "hello");

    host.RefuseNext(sheet::kCmdZoom, sheet::kRetFailed);
    EXPECT_EQ(CallHost(xlcZoom, MakeMissingValue(), 1, MakeIntValue(150)), sheet::kRetFailed);
    EXPECT_EQ(scratchUsed, 0);
    EXPECT_EQ(host.ActiveWindow().zoom, 100);

    // Leaves something in the pool, so that the refused call below has something to empty.
    MakeMissingValue();
    // No operands follow the count, so it must be refused before any is read.
    EXPECT_EQ(CallHost(xlcZoom, nullptr, XL_MAX_OPERANDS + 1), xlretInvCount);
    EXPECT_EQ(scratchUsed, 0);
}

// The pool's fill stays within its capacity and on record boundaries; a
// fill that does not is caught at the next request.
TEST(ScratchValuesDeathTest, AFillOutsideThePoolIsCaught)
{
    const int16_t fills[] = {
        static_cast<int16_t>(XL_SCRATCH_SIZE + XL_SCRATCH_ALIGN),
        static_cast<int16_t>(-XL_SCRATCH_ALIGN),
        1, // within the pool, but not on a record boundary
    };
    for (int16_t fill : fills) {
        SCOPED_TRACE("scratchUsed " + std::to_string(fill));
        scratchUsed = fill;
        // The death happens in a child process, so the bad fill stays set here. Even a request for
        // 0 bytes has to check the counter first.
        EXPECT_DEATH(ScratchAlloc(0), "scratchUsed");
    }
    // This test has no fixture to empty the pool for it.
    ScratchReset();
}

} // namespace
