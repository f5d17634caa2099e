// Texts through each way into the machine: typed from the page's input
// JSON, read from a CSV file, given by a script. The machine holds them as
// Windows-1252 bytes; the snapshot and the script's output show them as
// UTF-8; a character the code page lacks is a beep from the page and an
// error naming its line and column from a file.
#include "machine/event_queue.h"
#include "machine/machine_fixture.h"
#include "machine/script_mode.h"
#include "resources/resource_ids.h"
#include "server/page_requests.h"
#include "support/page_snapshot_json.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kind = win16::InputEvent::Kind;
using nlohmann::json;

struct TextCase {
    const char *what;
    std::string utf8;                // the text as the page, a file or a script gives it
    std::optional<std::string> held; // its Windows-1252 bytes; none where some character lacks one
    // From the page, a character at a time into the emptied zoom field:
    // what it then holds and shows, the beeps, and whether the page's
    // bodies are refused.
    std::string pageHeld;
    std::string pageShows;
    int pageBeeps;
    bool pageRefused;
    // Where a CSV line `"TEXT",end` and a script line `type TEXT` name the
    // first character the code page lacks.
    int csvColumn;
    int scriptColumn;
};

const std::string kDefinedHigh =
    "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99"
    "\x9A\x9B\x9C\x9E\x9F";

const TextCase kTexts[] = {
    {"ASCII", "Region 150%", "Region 150%", "Region 150%", "Region 150%", 0, false, 0, 0},
    {"Café", "Café", "Caf\xE9", "Caf\xE9", "Café", 0, false, 0, 0},
    {"£ 1.50", "£ 1.50", "\xA3 1.50", "\xA3 1.50", "£ 1.50", 0, false, 0, 0},
    {"what Windows-1252 puts at 0x80 to 0x9F", "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ", kDefinedHigh,
     kDefinedHigh, "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ", 0, false, 0, 0},
    // The bytes it leaves undefined are the C1 controls of their numbers,
    // which no key of the page types.
    {"the undefined 0x81, 0x8D, 0x8F, 0x90, 0x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D",
     "\x81\x8D\x8F\x90\x9D", "", "", 0, true, 0, 0},
    {"an emoji", "😀", std::nullopt, "", "", 1, false, 2, 6},
    {"an emoji among letters", "Caf😀é", std::nullopt, "Caf\xE9", "Café", 1, false, 5, 9},
    {"letters beyond the code page", "Łódź", std::nullopt,
     "\xF3"
     "d",
     "ód", 2, false, 2, 6},
};

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(const std::string &utf8)
{
    std::vector<std::string> characters;
    for (size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        characters.push_back(utf8.substr(at, length));
        at += length;
    }
    return characters;
}

// The zoom field does not scroll (no ES_AUTOHSCROLL), and so takes of a
// typed text only what its width shows: 4 characters of 6 pixels in its
// 33 less the border and the margins. Its first characters, in UTF-8 or
// in the code page, where each takes a byte.
constexpr size_t kZoomFieldShows = 4;

std::string Shown(const std::string &utf8)
{
    std::string shown;
    std::vector<std::string> characters = Characters(utf8);
    for (size_t i = 0; i < characters.size() && i < kZoomFieldShows; ++i) {
        shown += characters[i];
    }
    return shown;
}

std::string Held(const std::string &codePage)
{
    return codePage.substr(0, kZoomFieldShows);
}

const json *ChildWithId(const json &window, int id)
{
    for (const json &child : window["children"]) {
        if (child["id"] == id) {
            return &child;
        }
    }
    return nullptr;
}

class TextEncoding : public MachineTest {
protected:
    // What the zoom field holds after the page typed into it.
    struct Typed {
        std::string held;  // the field's bytes
        std::string shown; // its text in the snapshot's JSON
        int beeps = 0;
        std::vector<std::string> refusals; // of the page's bodies
        bool seen = false;                 // the snapshot answering the last input came
    };

    // Runs the zoom command, clicks the dialog's field, empties it and
    // types utf8 into it a character a body, as the page sends them.
    Typed TypeFromPage(const std::string &utf8)
    {
        Typed typed;
        std::vector<sheethost::PageInput> characters;
        uint64_t seq = 1; // the emptying key's number
        for (const std::string &character : Characters(utf8)) {
            const json body = {{"kind", "char"}, {"char", character}, {"seq", ++seq}};
            auto parsed = sheethost::ParsePageInputs(body.dump());
            if (auto *reason = std::get_if<std::string>(&parsed)) {
                typed.refusals.push_back(*reason);
                --seq;
                continue;
            }
            for (const sheethost::PageInput &input : std::get<0>(parsed)) {
                characters.push_back(input);
            }
        }
        const uint64_t last = seq;

        sheethost::EventQueue queue;
        machine_->SetEventQueue(&queue);
        bool fed = false;
        int beepsBefore = 0;
        machine_->SetPublisher([&] {
            if (win16::ActiveModalWindow() == 0) {
                return;
            }
            // As the server publishes: the whole snapshot made into JSON.
            // Whatever goes wrong ends the dialog, so that the test fails
            // instead of waiting.
            json snapshot;
            try {
                snapshot = json::parse(machine_->TakePageSnapshot().json);
            } catch (const std::exception &error) {
                ADD_FAILURE() << "no snapshot: " << error.what();
                queue.Push(Key(VK_ESCAPE));
                return;
            }
            const json &dialog = snapshot["windows"].back();
            const json *field = ChildWithId(dialog, IDC_ZOOM_EDIT);
            if (field == nullptr) {
                ADD_FAILURE() << "the zoom dialog has no zoom field";
                queue.Push(Key(VK_ESCAPE));
                return;
            }
            if (!fed) {
                fed = true;
                beepsBefore = snapshot["beeps"];
                const auto [x, y] = Centre((*field)["rect"]);
                queue.Push(At(Kind::PointerMove, x, y));
                queue.Push(At(Kind::ButtonDown, x, y));
                queue.Push(At(Kind::ButtonUp, x, y));
                queue.Push(Key(VK_HOME));
                win16::Modifiers shift;
                shift.shift = true;
                queue.Push(Key(VK_END, shift));
                queue.Push(Key(VK_DELETE), 1);
                queue.PushAll(characters);
            } else if (snapshot["inputSeq"] == last) {
                char held[256] = "";
                GetWindowText(GetDlgItem(win16::ActiveModalWindow(), IDC_ZOOM_EDIT), held,
                              sizeof held);
                typed.seen = true;
                typed.held = held;
                typed.shown = (*field)["text"];
                typed.beeps = snapshot["beeps"].get<int>() - beepsBefore;
                queue.Push(Key(VK_ESCAPE));
            } else {
                // Nothing waits, yet the last input is not answered.
                ADD_FAILURE() << "inputSeq " << snapshot["inputSeq"] << ", not " << last;
                queue.Push(Key(VK_ESCAPE));
            }
        });
        EXPECT_EQ(machine_->FirstFrame().RunCommand("KORVIVistelXLL"), "");
        machine_->SetPublisher(nullptr);
        machine_->SetEventQueue(nullptr);
        return typed;
    }

    // A1's text in the snapshot's grid.
    std::string GridA1()
    {
        const json snapshot = tavixl_test::AssembledSnapshot(machine_->TakePageSnapshot());
        EXPECT_EQ(snapshot["windows"].size(), 1u);
        for (const json &cell : snapshot["windows"][0]["host"]["grid"]["cells"]) {
            if (cell[0] == 0 && cell[1] == 0) {
                return cell[2];
            }
        }
        return "(no A1)";
    }

    int RunScript(const std::string &text)
    {
        out_.str("");
        err_.str("");
        return sheethost::RunScriptText(text, Options(), out_, err_);
    }
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(TextEncoding, TypedFromThePage)
{
    StartMachine();
    for (const TextCase &c : kTexts) {
        SCOPED_TRACE(c.what);
        Typed typed = TypeFromPage(c.utf8);
        ASSERT_TRUE(typed.seen);
        EXPECT_EQ(typed.held, Held(c.pageHeld));
        EXPECT_EQ(typed.shown, Shown(c.pageShows));
        EXPECT_EQ(typed.beeps, c.pageBeeps);
        EXPECT_EQ(typed.refusals.size(), c.pageRefused ? Characters(c.utf8).size() : 0u);
        for (const std::string &reason : typed.refusals) {
            EXPECT_NE(reason.find("control character"), std::string::npos) << reason;
        }
    }
}

TEST_F(TextEncoding, ReadFromACsvFile)
{
    for (const TextCase &c : kTexts) {
        SCOPED_TRACE(c.what);
        std::string error = StartOnCsv("\"" + c.utf8 + "\",end\r\n");
        if (!c.held) {
            EXPECT_NE(error.find("book.csv: line 1, column " + std::to_string(c.csvColumn) + ": "),
                      std::string::npos)
                << error;
            EXPECT_NE(error.find(" is not in Windows-1252"), std::string::npos) << error;
            EXPECT_EQ(machine_->InstanceCount(), 0);
            continue;
        }
        ASSERT_EQ(error, "");
        EXPECT_EQ(machine_->FirstFrame().Host().ActiveSheet().Value({0, 0}), *c.held);
        EXPECT_EQ(GridA1(), c.utf8);
        // The same text in a Windows-1252 file.
        ASSERT_EQ(StartOnCsv("\"" + *c.held + "\",end\r\n"), "");
        EXPECT_EQ(machine_->FirstFrame().Host().ActiveSheet().Value({0, 0}), *c.held);
        EXPECT_EQ(GridA1(), c.utf8);
    }
}

TEST_F(TextEncoding, GivenByAScript)
{
    for (const TextCase &c : kTexts) {
        SCOPED_TRACE(c.what);
        const std::string script = "open\n"
                                   "run KORVIVistelXLL\n"
                                   "click IDC_ZOOM_EDIT\n"
                                   "key home\n"
                                   "key shift+end\n"
                                   "type " +
                                   c.utf8 +
                                   "\n"
                                   "print controls\n"
                                   "key escape\n";
        if (!c.held) {
            EXPECT_EQ(RunScript(script), 2);
            EXPECT_NE(err_.str().find("script:6: column " + std::to_string(c.scriptColumn) + ": "),
                      std::string::npos)
                << err_.str();
            EXPECT_EQ(RunScript("cell B2 " + c.utf8 + "\n"), 2);
            EXPECT_NE(err_.str().find("script:1: column " + std::to_string(c.scriptColumn + 3)),
                      std::string::npos)
                << err_.str();
            continue;
        }
        // Each byte the field holds prints as its own character, so the
        // printed text tells the bytes.
        const std::string field = "IDC_ZOOM_EDIT edit \"" + Shown(c.utf8) + "\"";
        ASSERT_EQ(RunScript(script), 0) << err_.str();
        EXPECT_NE(out_.str().find(field), std::string::npos) << out_.str();
        // The same script in Windows-1252.
        std::string inCodePage = script;
        inCodePage.replace(inCodePage.find(c.utf8), c.utf8.size(), *c.held);
        ASSERT_EQ(RunScript(inCodePage), 0) << err_.str();
        EXPECT_NE(out_.str().find(field), std::string::npos) << out_.str();
        EXPECT_EQ(RunScript("cell B2 " + c.utf8 + "\n"), 0) << err_.str();
    }
}

TEST_F(TextEncoding, TheSettingsFileKeepsItsBytesAndPrintsAsUtf8)
{
    // Another program's section in the settings file, in Windows-1252.
    const std::string other = "[Notes]\r\nowner=Caf\xE9 \xA3 1.50 \x80\x81\r\n\r\n";
    Write("KORVI5.INI", other);
    const std::string script = "open\n"
                               "run KORVIVistelXLL\n"
                               "click IDC_ZOOM_EDIT\n"
                               "key home\n"
                               "key shift+end\n"
                               "type 150%\n"
                               "click IDOK\n"
                               "print settings\n";
    ASSERT_EQ(RunScript(script), 0) << err_.str();
    EXPECT_NE(out_.str().find("owner=Café £ 1.50 €\xC2\x81\r\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("KORVI5ExcelVistel=10,400,"), std::string::npos) << out_.str();
    // On disk the bytes stay as they were: only the edges convert.
    const std::string file = Read("KORVI5.INI");
    EXPECT_EQ(file.substr(0, other.size()), other);
}

} // namespace
