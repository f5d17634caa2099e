// Where the add-in's value records meet the host's. The two sides declare
// the record each in its own header; they agree byte for byte (the interface
// test holds their layouts side by side), so a record one side made is one
// the other can read, as it is where the add-in and the host meet.
#pragma once

#include "host/xlcall.h"
#include "sheet/call_interface.h"

// An add-in's record, read as the host reads it.
inline const sheet::ValueRecord *HostView(const XLOPER *record)
{
    return reinterpret_cast<const sheet::ValueRecord *>(record);
}
