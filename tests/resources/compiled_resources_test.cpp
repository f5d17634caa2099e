// The resource script as the platform's own resource compiler compiled it
// (the .res that is linked into the Win32 DLL), held against what the
// stand-in's DialogBox and LoadString find through the instance that the
// add-in's initialisation entry registered: every dialog, every control in
// order with its class, id, text, position, size and style, and every
// string, in both directions.
#include "support/addin_fixture.h"
#include "support/res_file.h"

#include "resources/resources.h"

#include <win16/module_resources.h>

#include <cctype>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Each test loads the compiled file afresh, picks out the entries of one type and looks each up
// through the registered instance. Dialog controls from both sides are reduced to a line of text
// by the two Describe overloads, so one string comparison covers every field and a failure prints
// both controls whole. Looking up what was compiled shows only one direction; the counts at the
// end of each test cover the other.
const char *kCompiled = TAVIXL_COMPILED_RESOURCES;

// Window class names match without regard to case on the platform; the
// resource compiler keeps a class it does not know in capitals.
std::string Lower(std::string text)
{
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // which bytes above 127 are where char is signed.
    for (char &c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

// Only the class name is lowered, so a difference of case in the text still fails. A default
// button might read: button 1 style 50010001 at 127,6 54x14 "OK".
std::string Line(const std::string &className, int id, uint32_t style, int x, int y, int width,
                 int height, const std::string &text)
{
    return Lower(className) + " " + std::to_string(id) + " style " + Hex(style) + " at " +
           std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" +
           std::to_string(height) + " \"" + text + "\"";
}

std::string Describe(const DialogItem &item)
{
    return Line(item.className, item.id, item.style, item.x, item.y, item.width, item.height,
                item.text);
}

std::string Describe(const res::Control &control)
{
    std::string text =
        control.text.isOrdinal ? "#" + std::to_string(control.text.ordinal) : control.text.name;
    std::string line = Line(control.className, control.id, control.style, control.x, control.y,
                            control.width, control.height, text);
    // The template's lines never carry these two suffixes, so any extended style or creation data
    // makes the comparison fail.
    if (control.exStyle != 0) {
        line += " extended style " + Hex(control.exStyle);
    }
    if (control.extraBytes != 0) {
        line += " with " + std::to_string(control.extraBytes) + " bytes of creation data";
    }
    return line;
}

class CompiledResources : public AddIn {
protected:
    void SetUp() override
    {
        // This override replaces the fixture's own set-up, which therefore has to be called here.
        AddIn::SetUp();
        resources = res::ReadFile(kCompiled);
    }

    std::vector<res::Resource> resources;
};

TEST_F(CompiledResources, EveryDialogIsTheTemplateDialogBoxUsesControlByControl)
{
    int dialogs = 0;
    for (const res::Resource &resource : resources) {
        if (!resource.type.isOrdinal || resource.type.ordinal != res::kTypeDialog) {
            continue;
        }
        dialogs++;
        // ASSERT leaves the test at once, so the text name is used below only when there is one.
        ASSERT_FALSE(resource.name.isOrdinal) << "a dialog named by a number";
        SCOPED_TRACE(resource.name.name);
        res::Dialog compiled = res::ReadDialog(resource.data);
        const DialogTemplate *used =
            win16::FindDialogTemplate(instance, resource.name.name.c_str());
        ASSERT_NE(used, nullptr) << "the stand-in has no such template";
        EXPECT_EQ(Hex(used->style), Hex(compiled.style));
        EXPECT_EQ(compiled.exStyle, 0u);
        EXPECT_EQ(used->x, compiled.x);
        EXPECT_EQ(used->y, compiled.y);
        EXPECT_EQ(used->width, compiled.width);
        EXPECT_EQ(used->height, compiled.height);
        EXPECT_EQ(used->caption, compiled.caption);
        EXPECT_TRUE(!compiled.menu.isOrdinal && compiled.menu.name.empty()) << "a menu";
        EXPECT_TRUE(!compiled.className.isOrdinal && compiled.className.name.empty())
            << "a class of its own";
        EXPECT_EQ(used->pointSize, compiled.pointSize);
        EXPECT_EQ(used->faceName, compiled.faceName);
        // The loop indexes the template's items by the compiled count, so unequal counts must stop
        // the test first.
        ASSERT_EQ(static_cast<size_t>(used->itemCount), compiled.controls.size());
        for (size_t i = 0; i < compiled.controls.size(); i++) {
            EXPECT_EQ(Describe(used->items[i]), Describe(compiled.controls[i]))
                << "control " << i + 1;
        }
    }
    // Each compiled dialog was found by name above, so an equal count leaves no template over, as
    // long as names do not repeat.
    EXPECT_EQ(dialogs, tavixlResources.dialogCount) << "dialogs the stand-in has and the DLL lacks";
    EXPECT_GT(dialogs, 0);
}

TEST_F(CompiledResources, EveryStringIsTheTextLoadStringAnswers)
{
    std::map<uint16_t, std::string> compiled;
    for (const res::Resource &resource : resources) {
        if (resource.type.isOrdinal && resource.type.ordinal == res::kTypeString) {
            ASSERT_TRUE(resource.name.isOrdinal) << "a string block named by a text";
            // merge keeps the entry already present when an id comes twice, so the first text read
            // stays.
            compiled.merge(res::ReadStringBlock(resource.name.ordinal, resource.data));
        }
    }
    for (const auto &[id, text] : compiled) {
        SCOPED_TRACE(id);
        // The filler shows up in the comparison if LoadString leaves the buffer alone.
        char loaded[256] = "unread";
        EXPECT_EQ(LoadString(instance, id, loaded, sizeof loaded),
                  static_cast<int16_t>(text.size()));
        EXPECT_EQ(loaded, text);
    }
    for (int16_t i = 0; i < tavixlResources.stringCount; i++) {
        EXPECT_EQ(compiled.count(static_cast<uint16_t>(tavixlResources.strings[i].id)), 1u)
            << "string " << tavixlResources.strings[i].id << " is not in the DLL";
    }
    // The size also catches an id listed twice in the module's table, which the loop above would
    // let pass.
    EXPECT_EQ(compiled.size(), static_cast<size_t>(tavixlResources.stringCount));
}

} // namespace
