// The compiled resource file (.res) that the platform's resource compiler
// writes, read as the platform documents it: a row of resources, each a
// header (data size, header size, type and name as an ordinal or a UTF-16
// name, then version, memory flags, language and characteristics) and its
// data, both padded to 4 bytes. Dialog templates (the DIALOG form, not
// DIALOGEX) and string table blocks are read into plain records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace res {

// Resource types by ordinal.
constexpr uint16_t kTypeDialog = 5;
constexpr uint16_t kTypeString = 6;

// A type, a name, a dialog's menu or class, or a control's class or text:
// either an ordinal or a name.
struct NameOrOrdinal {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::string name; // when it is no ordinal
};

struct Resource {
    NameOrOrdinal type;
    NameOrOrdinal name;
    uint16_t language = 0;
    std::vector<uint8_t> data;
};

struct Control {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;
    int16_t id = 0;
    // The platform's controls as their names ("button", "edit", "static",
    // "listbox", "scrollbar", "combobox"), others as written.
    std::string className;
    NameOrOrdinal text;
    uint16_t extraBytes = 0;
};

struct Dialog {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, width = 0, height = 0;
    NameOrOrdinal menu;      // the empty name when there is none
    NameOrOrdinal className; // the empty name for the platform's dialog class
    std::string caption;
    uint16_t pointSize = 0; // with DS_SETFONT
    std::string faceName;
    std::vector<Control> controls;
};

// Every resource of the file in file order, the empty one that opens it
// left out. A file that is not of this form throws std::runtime_error,
// saying where.
std::vector<Resource> ReadFile(const std::string &path);

// A DIALOG template's data; malformed data throws std::runtime_error.
Dialog ReadDialog(const std::vector<uint8_t> &data);

// A string table block's data: the block of ordinal n holds the strings
// with ids (n - 1) * 16 to (n - 1) * 16 + 15, each a length and that many
// UTF-16 characters. Answers the non-empty ones by id.
std::map<uint16_t, std::string> ReadStringBlock(uint16_t block, const std::vector<uint8_t> &data);

} // namespace res
