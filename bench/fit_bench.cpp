// What fitting costs the host on a full 16384 x 256 sheet: ZOOM(TRUE) on
// selections of several sizes, and the add-in's whole fit-used-area sequence
// (SELECTION, SELECT.LAST.CELL, ACTIVE.CELL, SELECT, ZOOM, SELECT and the
// frees), made by the add-in's own ApplyZoom through Excel4. Each runs on
// sheets with 1%, 10% and 100% of their cells filled, so that a cost that
// grows with the values shows; one pass over the values runs beside them as
// the yardstick. Afterwards the memory each sheet took, and whether both fits
// stay under their goal of 10 ms.
//
//     fit_bench TABLE [--benchmark_... flags]
//
// prints the table and writes it to TABLE too; exits 1 when a goal is missed.
// Debian builds Google Benchmark without NDEBUG, and the library says so in
// the table's head: that is its own checks, not the code measured.
#include "host/window_zoom.h"
#include "settings/zoom_settings.h"
#include "sheet/call_library.h"
#include "sheet/host.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kGoalMilliseconds = 10;
constexpr int kCellCount = sheet::kRowCount * sheet::kColumnCount;

// The process's resident memory now, or at its peak, in KiB, from the
// kernel's status lines ("VmRSS:  123 kB").
long StatusKib(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return 0;
}

// A sheet filled for a run, with what its filling cost in memory.
struct Filled {
    std::unique_ptr<sheet::Host> host;
    size_t cells = 0;
    long kib = 0;
};

// A host whose sheet has a value in every cell whose place, counted row by
// row, is a multiple of 100 / percent, and one in the far corner, so that the
// used area is the whole sheet whatever the fill. Built once per fill and
// kept, as sheets this size take seconds to fill.
using Fills = std::map<int, Filled>;

Fills &Built()
{
    static Fills built;
    return built;
}

Filled &SheetFilled(int percent)
{
    Filled &filled = Built()[percent];
    if (filled.host) {
        return filled;
    }
    long before = StatusKib("VmRSS");
    filled.host = std::make_unique<sheet::Host>();
    sheet::Sheet &sheet = filled.host->ActiveSheet();
    const int stride = 100 / percent;
    for (int place = 0; place < kCellCount; place += stride) {
        sheet.SetValue({static_cast<uint16_t>(place / sheet::kColumnCount),
                        static_cast<uint8_t>(place % sheet::kColumnCount)},
                       std::to_string(place));
    }
    sheet.SetValue({sheet::kRowCount - 1, sheet::kColumnCount - 1}, "corner");
    filled.cells = sheet.Values().size();
    filled.kib = StatusKib("VmRSS") - before;
    return filled;
}

// Gives every column and row of the sheet a width or height of its own kind
// for the life of the run, and the defaults back afterwards.
class VariedSizes {
public:
    VariedSizes(sheet::Sheet &sheet, bool varied) : sheet_(sheet), varied_(varied)
    {
        if (varied_) {
            Set([](int column) { return 20 + column % 90; }, [](int row) { return 10 + row % 23; });
        }
    }
    ~VariedSizes()
    {
        if (varied_) {
            Set([](int) { return sheet::kDefaultColumnWidth; },
                [](int) { return sheet::kDefaultRowHeight; });
        }
    }
    VariedSizes(const VariedSizes &) = delete;
    VariedSizes &operator=(const VariedSizes &) = delete;

private:
    template <typename Width, typename Height>
    void Set(Width width, Height height)
    {
        for (int column = 0; column < sheet::kColumnCount; column++) {
            sheet_.SetColumnWidth(static_cast<uint8_t>(column), width(column));
        }
        for (int row = 0; row < sheet::kRowCount; row++) {
            sheet_.SetRowHeight(static_cast<uint16_t>(row), height(row));
        }
    }

    sheet::Sheet &sheet_;
    bool varied_;
};

std::string SheetLabel(int percent, bool variedSizes)
{
    return "fill:" + std::to_string(percent) + "%" + (variedSizes ? "/sizes:varied" : "");
}

void CountCells(benchmark::State &state, const Filled &filled)
{
    state.counters["cells"] = static_cast<double>(filled.cells);
}

// ZOOM(TRUE) through Excel4 with the area selected.
void FitSelection(benchmark::State &state, int percent, bool variedSizes, sheet::Area area)
{
    Filled &filled = SheetFilled(percent);
    sheet::Host &host = *filled.host;
    sheet::Host::Scope scope(host);
    VariedSizes sizes(host.ActiveSheet(), variedSizes);
    host.ActiveWindow().selection = {area};
    host.ActiveWindow().active = area.TopLeft();
    sheet::ValueRecord fit{};
    fit.type = sheet::kTypeBool;
    fit.value.boolean = 1;
    sheet::ValueRecord result{};
    for (auto _ : state) {
        result.type = sheet::kTypeMissing;
        if (Excel4(sheet::kCmdZoom, &result, 1, &fit) != sheet::kRetSuccess) {
            state.SkipWithError("ZOOM(TRUE) failed");
            break;
        }
        benchmark::DoNotOptimize(host.ActiveWindow().zoom);
    }
    if (host.ActiveWindow().zoom != host.FitZoom(area)) {
        state.SkipWithError("ZOOM(TRUE) answered another zoom than FitZoom");
    }
    CountCells(state, filled);
}

// The add-in's fit-used-area sequence, nine host calls, with the user's
// selection a block that must come back each time.
void FitUsedArea(benchmark::State &state, int percent, bool variedSizes)
{
    Filled &filled = SheetFilled(percent);
    sheet::Host &host = *filled.host;
    sheet::Host::Scope scope(host);
    VariedSizes sizes(host.ActiveSheet(), variedSizes);
    const sheet::Area users{2, 3, 2, 3};
    host.ActiveWindow().selection = {users};
    host.ActiveWindow().active = users.TopLeft();
    host.ActiveWindow().zoom = 100;
    for (auto _ : state) {
        ApplyZoom(ZOOM_FIT_USED_AREA);
        benchmark::DoNotOptimize(host.ActiveWindow().zoom);
    }
    const sheet::Area whole{0, sheet::kRowCount - 1, 0, sheet::kColumnCount - 1};
    if (host.ActiveWindow().zoom != host.FitZoom(whole) ||
        host.ActiveWindow().selection != std::vector<sheet::Area>{users} ||
        host.LiveAnswers() != 0) {
        state.SkipWithError("the sequence did not fit the whole sheet and give the selection back");
    }
    CountCells(state, filled);
}

// One walk over every value of the sheet: what a cost of one pass is.
void OnePassOverValues(benchmark::State &state, int percent)
{
    Filled &filled = SheetFilled(percent);
    for (auto _ : state) {
        size_t characters = 0;
        for (const auto &[cell, text] : filled.host->ActiveSheet().Values()) {
            characters += text.size();
        }
        benchmark::DoNotOptimize(characters);
    }
    CountCells(state, filled);
}

struct Selection {
    const char *label;
    sheet::Area area;
};

constexpr Selection kSelections[] = {
    {"one cell", {0, 0, 0, 0}},
    {"100x10", {0, 99, 0, 9}},
    {"1000x100", {500, 1499, 20, 119}},
    {"whole sheet", {0, sheet::kRowCount - 1, 0, sheet::kColumnCount - 1}},
};

constexpr int kFills[] = {1, 10, 100};

void RegisterAll()
{
    struct Kind {
        int percent;
        bool variedSizes;
    };
    std::vector<Kind> kinds;
    for (int percent : kFills) {
        kinds.push_back({percent, false});
    }
    kinds.push_back({100, true});
    for (const Kind &kind : kinds) {
        for (const Selection &selection : kSelections) {
            benchmark::RegisterBenchmark(
                ("FitSelection/" + SheetLabel(kind.percent, kind.variedSizes) +
                 "/area:" + selection.label)
                    .c_str(),
                FitSelection, kind.percent, kind.variedSizes, selection.area)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    for (const Kind &kind : kinds) {
        benchmark::RegisterBenchmark(
            ("FitUsedArea/" + SheetLabel(kind.percent, kind.variedSizes)).c_str(), FitUsedArea,
            kind.percent, kind.variedSizes)
            ->Unit(benchmark::kMicrosecond);
    }
    for (int percent : kFills) {
        benchmark::RegisterBenchmark(("OnePassOverValues/" + SheetLabel(percent, false)).c_str(),
                                     OnePassOverValues, percent)
            ->Unit(benchmark::kMicrosecond);
    }
}

// Writes what it is given to two streams, so that the table shows as it
// grows and lands in its file too.
class TeeBuffer : public std::streambuf {
public:
    TeeBuffer(std::streambuf *first, std::streambuf *second) : first_(first), second_(second) {}

protected:
    int overflow(int c) override
    {
        if (c == traits_type::eof()) {
            return traits_type::not_eof(c);
        }
        bool wrote = first_->sputc(static_cast<char>(c)) != traits_type::eof() &&
                     second_->sputc(static_cast<char>(c)) != traits_type::eof();
        return wrote ? c : traits_type::eof();
    }
    int sync() override { return first_->pubsync() == 0 && second_->pubsync() == 0 ? 0 : -1; }

private:
    std::streambuf *first_;
    std::streambuf *second_;
};

// The console table, and each run's time kept for the goals.
class Reporter : public benchmark::ConsoleReporter {
public:
    Reporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred) {
                milliseconds_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                    1e3;
            } else {
                failed_.push_back(run.benchmark_name() + ": " + run.error_message);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    const std::map<std::string, double> &Milliseconds() const { return milliseconds_; }
    const std::vector<std::string> &Failed() const { return failed_; }

private:
    std::map<std::string, double> milliseconds_;
    std::vector<std::string> failed_;
};

// Memory per sheet, then each fit against its goal. Answers whether every
// goal was met and every run worked.
bool ReportSummary(std::ostream &out, const Reporter &reporter)
{
    out << "\nMemory: resident growth while filling each sheet\n";
    for (const auto &[percent, filled] : Built()) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-10s %9zu cells  %8.1f MiB  %6.1f bytes a cell\n",
                      SheetLabel(percent, false).c_str(), filled.cells, filled.kib / 1024.0,
                      filled.cells == 0 ? 0.0 : filled.kib * 1024.0 / filled.cells);
        out << line;
    }
    out << "  peak resident memory of the run: " << StatusKib("VmHWM") / 1024 << " MiB\n";

    bool met = reporter.Failed().empty();
    out << "\nGoals: Fit Selection of the whole sheet and Fit Used Area under " << kGoalMilliseconds
        << " ms\n";
    for (const auto &[name, milliseconds] : reporter.Milliseconds()) {
        bool goal = name.rfind("FitUsedArea/", 0) == 0 ||
                    (name.rfind("FitSelection/", 0) == 0 &&
                     name.find("area:whole sheet") != std::string::npos);
        if (!goal) {
            continue;
        }
        bool under = milliseconds < kGoalMilliseconds;
        met = met && under;
        char line[160];
        std::snprintf(line, sizeof line, "  %-52s %9.4f ms  %s\n", name.c_str(), milliseconds,
                      under ? "met" : "MISSED");
        out << line;
    }
    for (const std::string &failure : reporter.Failed()) {
        out << "  failed: " << failure << "\n";
    }
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " TABLE [--benchmark_... flags]\n"
                  << "  runs the fit benchmarks, prints the table and writes it to TABLE\n";
        return 2;
    }
    std::ofstream file(argv[1]);
    if (!file) {
        std::cerr << argv[0] << ": cannot write " << argv[1] << "\n";
        return 2;
    }
    TeeBuffer tee(std::cout.rdbuf(), file.rdbuf());
    std::ostream out(&tee);

    RegisterAll();
    Reporter reporter;
    reporter.SetOutputStream(&out);
    reporter.SetErrorStream(&out);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bool met = ReportSummary(out, reporter);
    benchmark::Shutdown();
    out.flush();
    return met ? 0 : 1;
}
