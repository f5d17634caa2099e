// What the host stand-in's tests share: operand records that live as long
// as the test, a host made current for the test, and a snapshot of what the
// host shows, to prove that a call changed nothing.
#pragma once

#include "sheet/call_library.h"
#include "sheet/host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace sheet_test {

// The host's tests speak the host's own names.
using namespace sheet;

// Operand records, with the texts and area lists they point at, kept until
// the builder goes.
class Values {
public:
    ValueRecord *Num(double number)
    {
        ValueRecord *value = New(kTypeNum);
        value->value.number = number;
        return value;
    }
    ValueRecord *Int(int16_t integer)
    {
        ValueRecord *value = New(kTypeInt);
        value->value.integer = integer;
        return value;
    }
    ValueRecord *Bool(uint16_t flag)
    {
        ValueRecord *value = New(kTypeBool);
        value->value.boolean = flag;
        return value;
    }
    ValueRecord *Err(uint16_t code)
    {
        ValueRecord *value = New(kTypeErr);
        value->value.error = code;
        return value;
    }
    ValueRecord *Missing() { return New(kTypeMissing); }
    ValueRecord *Nil() { return New(sheet::kTypeNil); }
    // A length-byte text of at most 255 characters.
    ValueRecord *Str(const std::string &text)
    {
        auto &bytes = texts_.emplace_back(text.size() + 1);
        bytes[0] = static_cast<uint8_t>(text.size());
        std::memcpy(bytes.data() + 1, text.data(), text.size());
        ValueRecord *value = New(kTypeStr);
        value->value.text = bytes.data();
        return value;
    }
    ValueRecord *SRef(Area area, uint16_t count = 1)
    {
        ValueRecord *value = New(kTypeSRef);
        value->value.localRef.count = count;
        value->value.localRef.area = {area.firstRow, area.lastRow, area.firstColumn,
                                      area.lastColumn};
        return value;
    }
    ValueRecord *Ref(uint32_t sheetId, const std::vector<Area> &areas)
    {
        ValueRecord *value = New(kTypeRef);
        value->value.sheetRef.sheetId = sheetId;
        value->value.sheetRef.areas = List(areas);
        return value;
    }
    // A record of any type code, its value part zero.
    ValueRecord *Raw(uint16_t type) { return New(type); }

    // An area list as an add-in builds one: a count, then the areas.
    RecordAreaList *List(const std::vector<Area> &areas)
    {
        size_t size = sizeof(RecordAreaList) + areas.size() * sizeof(RecordArea);
        auto &bytes = lists_.emplace_back(std::make_unique<unsigned char[]>(size));
        auto *list = reinterpret_cast<RecordAreaList *>(bytes.get());
        list->count = static_cast<uint16_t>(areas.size());
        RecordArea *out = list->areas;
        for (size_t i = 0; i < areas.size(); i++) {
            out[i] = {areas[i].firstRow, areas[i].lastRow, areas[i].firstColumn,
                      areas[i].lastColumn};
        }
        return list;
    }

private:
    ValueRecord *New(uint16_t type)
    {
        ValueRecord &value = records_.emplace_back();
        std::memset(&value, 0, sizeof value);
        value.type = type;
        return &value;
    }

    std::deque<ValueRecord> records_;
    std::deque<std::vector<uint8_t>> texts_;
    std::vector<std::unique_ptr<unsigned char[]>> lists_;
};

// A result record that holds nothing yet.
inline ValueRecord Fresh()
{
    ValueRecord value;
    std::memset(&value, 0, sizeof value);
    value.type = kTypeMissing;
    return value;
}

// An area from rows and columns counted from 0.
inline Area Rows(uint16_t firstRow, uint16_t lastRow, uint8_t firstColumn, uint8_t lastColumn)
{
    return Area{firstRow, lastRow, firstColumn, lastColumn};
}

// Everything a call could change, as one text that a failing comparison
// prints in full.
inline std::string Snapshot(const sheet::Host &host)
{
    const sheet::Window &window = host.ActiveWindow();
    std::string text = "zoom " + std::to_string(window.zoom) + " size " +
                       std::to_string(window.width) + "x" + std::to_string(window.height) +
                       " scroll R" + std::to_string(window.scroll.row + 1) + "C" +
                       std::to_string(window.scroll.column + 1) + " active R" +
                       std::to_string(window.active.row + 1) + "C" +
                       std::to_string(window.active.column + 1) + " selection";
    for (const Area &area : window.selection) {
        text += " " + std::to_string(area.firstRow) + ":" + std::to_string(area.lastRow) + "/" +
                std::to_string(area.firstColumn) + ":" + std::to_string(area.lastColumn);
    }
    text += " status " + host.StatusMessage().value_or("(normal)") + " names";
    for (const auto &[name, value] : host.Names()) {
        text += " " + name + "=" + value;
    }
    text += " registrations " + std::to_string(host.Registrations().size());
    text += " live " + std::to_string(host.LiveAnswers());
    text += " free errors " + std::to_string(host.FreeErrors().size());
    return text;
}

// A host made current for the test, and operand records.
class HostTest : public ::testing::Test {
protected:
    // Calls the host through the array entry, as the add-in's CallHost does.
    int16_t Call(uint16_t function, ValueRecord *result, std::vector<ValueRecord *> operands = {})
    {
        return Excel4v(function, result, static_cast<int16_t>(operands.size()), operands.data());
    }

    // The record of the most recent call, as a line of the log.
    std::string LastLine() const
    {
        return host.Log().empty() ? "(no call)" : sheet::FormatCall(host.Log().back());
    }

    // Gives an answer back to the host.
    void Free(ValueRecord &answer)
    {
        ValueRecord *operand = &answer;
        ASSERT_EQ(Excel4v(kFnFree, nullptr, 1, &operand), kRetSuccess);
    }

    sheet::Host host;
    sheet::Host::Scope scope{host};
    Values values;
};

} // namespace sheet_test
