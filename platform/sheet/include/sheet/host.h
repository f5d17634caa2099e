// The spreadsheet host, as far as an add-in meets it: a workbook of sheets
// with cells, the active window with its zoom, size, scroll position,
// selection and active cell, the status bar, defined names, registered
// commands and the add-in manager's list, and the two call entries Excel4
// and Excel4v through which an add-in reaches all of them.
//
// Several hosts can live in one process, as several copies of the host ran
// side by side on the old platform; the one an add-in's call reaches is the
// current host (Host::Scope). Every answer a host allocates is tracked until
// the add-in gives it back through xlFree, every call is logged, and a test
// can make the host refuse calls.
#pragma once

#include "sheet/call_interface.h"
#include "sheet/call_log.h"
#include "sheet/sheet.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sheet {

struct Value;

constexpr int16_t kZoomMin = 10;
constexpr int16_t kZoomMax = 400;

// The one workbook's name, as in "[Book1]Sheet1"; its window has that title.
constexpr char kWorkbookName[] = "Book1";

// The active window onto the active sheet.
struct Window {
    int16_t zoom = 100;
    int width = 640; // the sheet's part of the window, in pixels: headings and cells
    int height = 400;
    // The row headings' width and the column headings' height at 100%. The
    // host scales them with the zoom as it does the cells, which get what
    // the headings leave of the window.
    int headingWidth = 0;
    int headingHeight = 0;
    int CellWidth(int atZoom) const;
    int CellHeight(int atZoom) const;
    Cell scroll;                         // the top left cell shown
    std::vector<Area> selection{Area{}}; // never empty
    Cell active;                         // always inside the selection
};

// What REGISTER recorded. Macro type and category given as numbers are kept
// as their text ("1"); an omitted operand is an empty text.
struct Registration {
    std::string module;
    std::string procedure;
    std::string typeText;
    std::string functionText;
    std::string argumentText;
    std::string macroType;
    std::string category;
    std::string shortcut;
    double id = 0;
    int uses = 1; // registering the same procedure of a module again counts up
};

// Orders texts without regard to ASCII case, as the host matches names.
struct NoCase {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using NameMap = std::map<std::string, std::string, NoCase>;

class Host {
public:
    Host();
    ~Host();
    Host(const Host &) = delete;
    Host &operator=(const Host &) = delete;

    // The host that Excel4 and Excel4v reach while the scope lives; scopes nest.
    class Scope {
    public:
        explicit Scope(Host &host);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        Host *previous_;
    };
    static Host *Current();

    // The workbook. There is always at least one sheet ("Sheet1" to begin
    // with); the active window shows the active one. Sheets stay where they
    // are as others are added, so a reference to one stays good. AddSheet
    // gives the sheet the next free id; a name the workbook already has
    // (without regard to case) throws std::invalid_argument, an index beyond
    // the workbook std::out_of_range.
    const std::deque<Sheet> &Sheets() const { return sheets_; }
    Sheet &SheetAt(size_t index) { return sheets_.at(index); }
    Sheet &AddSheet(std::string name);
    Sheet &ActiveSheet() { return sheets_[activeSheet_]; }
    const Sheet &ActiveSheet() const { return sheets_[activeSheet_]; }
    // The window keeps its zoom, selection and scroll position.
    void ActivateSheet(size_t index);
    Window &ActiveWindow() { return window_; }
    const Window &ActiveWindow() const { return window_; }

    // The status bar: a message, or nothing for the normal display ("Ready").
    const std::optional<std::string> &StatusMessage() const { return statusMessage_; }

    // Names defined in the host (REGISTER's function texts among them),
    // matched without regard to case, each with its value as a person reads
    // it: 1, text, TRUE, #VALUE!, Sheet1!R1C1:R2C2.
    const NameMap &Names() const { return names_; }
    bool HasName(std::string_view name) const;

    const std::vector<Registration> &Registrations() const { return registrations_; }

    // The add-in manager's list: each add-in's module path and the name its
    // add-in manager entry answered (empty until asked).
    struct AddIn {
        std::string path;
        std::string name;
    };
    std::vector<AddIn> &AddIns() { return addIns_; }

    // What xlGetName answers: the file name of the add-in that is calling.
    // Until one is set, xlGetName fails: no add-in is calling.
    void SetCallingModule(std::string path) { callingModule_ = std::move(path); }
    // What xlGetHwnd answers: the host's main window handle.
    void SetMainWindow(uint16_t handle) { mainWindow_ = handle; }

    // Serves one call; Excel4 and Excel4v come here. A null operand pointer,
    // or a null array, counts as a missing operand.
    int16_t Call(uint16_t function, ValueRecord *result, int16_t count,
                 ValueRecord *const *operands);

    // The calls since the last ClearLog, oldest first: the last kLogLimit
    // of them, so that a host that serves for days keeps its memory. An
    // xlFree operand whose memory is no answer the host has out is logged
    // without being read, as Str(unknown memory) or Ref(1, unknown memory).
    static constexpr size_t kLogLimit = 4096;
    const std::deque<CallRecord> &Log() const { return log_; }
    void ClearLog();
    // Calls since the last ClearLog that the log no longer holds.
    uint64_t CallsDropped() const { return sinceClear_ - log_.size(); }
    // Every call the host has served, counted since it began.
    uint64_t CallCount() const { return callCount_; }

    // Answers the host allocated that the add-in has not given back, and what
    // each one is ("Ref area list from xlfSelection"), oldest first.
    size_t LiveAnswers() const;
    std::vector<std::string> DescribeLiveAnswers() const;
    // Frees of memory the host never gave out or had already taken back,
    // one text each; nothing was freed for them.
    const std::vector<std::string> &FreeErrors() const { return freeErrors_; }

    // Fault injection: refuse the next call of a function, every call of
    // it, or every call but xlFree (as with no sheet window active), with
    // the given return code, which must not be 0 (std::invalid_argument).
    // Several RefuseNext of one function refuse that many calls.
    void RefuseNext(uint16_t function, int16_t code = kRetFailed);
    void RefuseAlways(uint16_t function, int16_t code = kRetFailed);
    void RefuseEverything(int16_t code = kRetFailed);
    // Stops the refusals; answers set with AnswerNext stay.
    void StopRefusing();
    // The next call of a function that passes the host's checks of count and
    // form is answered with a copy of `answer` instead of being served, and
    // changes nothing; the host allocates what a text or an area list needs,
    // as for its own answers. Several queue up; a refusal comes first. A
    // function the host does not serve, xlFree, or a malformed answer throws
    // std::invalid_argument.
    void AnswerNext(uint16_t function, const ValueRecord &answer);

    // The zoom at which the area fits the window: the largest in 10..400 at
    // which its columns and rows, scaled, fit the window's cell area; 10 when
    // it fits at none.
    int16_t FitZoom(const Area &area) const;
    // Zooms the active window as ZOOM does, for the host's own toolbar too: to
    // a percentage from kZoomMin to kZoomMax, or with nothing to the zoom that
    // fits the selection, scrolled to its top left. Answers false, changing
    // nothing, for a percentage out of range.
    bool ZoomWindow(std::optional<int16_t> percent);
    // A size in pixels at 100%, at the window's zoom or at the given one:
    // scaled down to whole pixels, but at least 1 unless the size is 0, so
    // that no column or row vanishes.
    int Scaled(int pixels) const;
    static int Scaled(int pixels, int zoom);
    // Whether the whole cell shows in the window at its scroll position; the
    // top left cell shown always counts as showing.
    bool IsVisible(Cell cell) const;

private:
    friend struct Calls;
    class Answers;

    Sheet *FindSheet(uint32_t id);
    Sheet *FindSheet(std::string_view name);
    void ScrollIntoView(Cell cell);
    std::optional<int16_t> TakeRefusal(uint16_t function);
    int16_t Serve(uint16_t function, ValueRecord *result,
                  const std::vector<ValueRecord *> &operands);

    std::deque<Sheet> sheets_;
    uint32_t nextSheetId_ = 1;
    size_t activeSheet_ = 0;
    Window window_;
    std::optional<std::string> statusMessage_;
    NameMap names_;
    std::vector<Registration> registrations_;
    double nextRegisterId_ = 1;
    std::vector<AddIn> addIns_;
    std::string callingModule_;
    uint16_t mainWindow_ = 0;
    std::deque<CallRecord> log_;
    uint64_t sinceClear_ = 0;
    uint64_t callCount_ = 0;
    std::unique_ptr<Answers> answers_;
    std::vector<std::string> freeErrors_;
    std::vector<std::pair<uint16_t, int16_t>> refuseNext_; // in the order asked
    std::map<uint16_t, int16_t> refuseAlways_;
    std::optional<int16_t> refuseEverything_;
    std::vector<std::pair<uint16_t, std::unique_ptr<Value>>> answerNext_; // in the order asked
};

} // namespace sheet
