// sheethost: the host program a person uses. It runs the machine on the
// main thread and the web server on its own thread, or runs a script.
#include "machine/event_queue.h"
#include "machine/machine.h"
#include "machine/script_mode.h"
#include "server/published_snapshot.h"
#include "server/web_server.h"

#include <win16/profile.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace {

// The exit status for a bad command line, and also for a server or a machine that fails to start.
constexpr int kUsageError = 2;

// The defaults named here are prose only. The values come from ParseCommandLine and the option
// structs, so a changed default has to be changed in both places.
constexpr const char *kUsage = R"(usage: sheethost [options]
  --port N            the port to serve the page on (default 8470; 0: any free port)
  --listen ADDRESS    the address to listen on (default 127.0.0.1, this machine only)
  --windows-dir DIR   the Windows directory, where the settings file lives
                      (default: a per-user configuration directory)
  --module PATH       the add-in module to load (default: the one the build made)
  --csv FILE          a CSV file to open as the sheet, UTF-8 or Windows-1252
                      (default: a sample workbook)
  --script FILE       run a script instead of serving the page; its output goes
                      to standard output
  --web-dir DIR       the page's files (default: the source tree's web/)
  --css-dir DIR       98.css's dist folder (default: node_modules/98.css/dist)
  --help              show this text
)";

// What the arguments add up to. A script, when set, makes main run it instead of serving, and help
// outranks both.
struct CommandLine {
    sheethost::WebServerOptions web;
    sheethost::MachineOptions machine;
    std::optional<std::filesystem::path> script;
    bool help = false;
};

// Returns the options, or the reason they were refused, to which main adds the program's name. An
// option given twice keeps its last value. A value is the argument that follows, so "--port=80" is
// an unknown option.
std::variant<CommandLine, std::string> ParseCommandLine(int argc, char **argv)
{
    CommandLine line;
    // Defaults go in first, so that the loop only has to overwrite what the user names.
    line.web.webDirectory = TAVIXL_WEB_DIR;
    line.web.cssDirectory = TAVIXL_CSS_DIR;
    line.machine.modulePath = TAVIXL_MODULE_PATH;
    line.machine.windowsDirectory = win16::DefaultWindowsDirectory();

    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            line.help = true;
            continue;
        }
        if (!option.starts_with("--")) {
            return "unexpected argument " + std::string(option);
        }
        // At most one of these three is set, and it says where the value goes and as what type.
        // All three stay null for --port alone, whose value needs checking first.
        std::string *text = nullptr;
        std::filesystem::path *path = nullptr;
        std::optional<std::filesystem::path> *optionalPath = nullptr;
        if (option == "--listen") {
            text = &line.web.listenAddress;
        } else if (option == "--windows-dir") {
            path = &line.machine.windowsDirectory;
        } else if (option == "--module") {
            path = &line.machine.modulePath;
        } else if (option == "--web-dir") {
            path = &line.web.webDirectory;
        } else if (option == "--css-dir") {
            path = &line.web.cssDirectory;
        } else if (option == "--csv") {
            optionalPath = &line.machine.csvFile;
        } else if (option == "--script") {
            optionalPath = &line.script;
        } else if (option != "--port") {
            return "unknown option " + std::string(option);
        }
        // Tested before the index moves on, so that an option in last place is refused instead of
        // reading past the arguments.
        if (i + 1 >= argc) {
            return std::string(option) + " needs a value";
        }
        const std::string value = argv[++i];
        if (text) {
            *text = value;
        } else if (path) {
            *path = value;
        } else if (optionalPath) {
            *optionalPath = value;
        } else {
            // strtol leaves end at the first character it could not use: "80x" stops at the x and
            // is refused. Empty text also ends at a NUL, hence its own test, and a number too
            // large for a long comes back as the largest one, which the range check refuses.
            char *end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || port < 0 || port > 65535) {
                return "--port takes a number from 0 to 65535, not \"" + value + "\"";
            }
            line.web.port = static_cast<int>(port);
        }
    }
    return line;
}

// Ctrl+C and SIGTERM arrive at a thread of their own, which may take the
// queue's lock as a signal handler may not; every other thread blocks them.
sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Runs the machine on the calling thread until a stop signal. Other threads reach it only through
// the queue, and what they read of it is the published snapshot.
int Serve(const CommandLine &line)
{
    // A new thread inherits the signal mask of the one that starts it, so the block has to come
    // before any thread does. Otherwise a signal could end the process without the orderly stop
    // below.
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The server keeps references to these two, so they are declared before it and destroyed after
    // it.
    sheethost::EventQueue queue;
    sheethost::PublishedSnapshot snapshots;
    sheethost::WebServer server(
        line.web,
        sheethost::MachineSide{
            [&queue](const std::vector<sheethost::PageInput> &inputs) { queue.PushAll(inputs); },
            [&queue](int16_t width, int16_t height) { queue.PushScreenSize(width, height); },
            &snapshots});
    if (std::string error = server.Start(); !error.empty()) {
        std::cerr << "sheethost: " << error << "\n";
        return kUsageError;
    }

    sheethost::Machine machine;
    // The flag is kept beside the number because the first version may equal the initial 0 and
    // must still be published.
    uint64_t published = 0;
    bool publishedAny = false;
    // Makes a snapshot only when the version has moved: if 7 was published and an event leaves it
    // at 7, nothing is built and the server's listener is not called.
    auto publish = [&] {
        const uint64_t version = machine.Version();
        if (!publishedAny || version != published) {
            snapshots.Publish(machine.TakePageSnapshot());
            published = version;
            publishedAny = true;
        }
    };
    // A failure can simply return here, as no thread has been started yet. Destroying a
    // std::thread that was not joined would terminate the program.
    if (std::string error = machine.Start(line.machine); !error.empty()) {
        std::cerr << "sheethost: " << error << "\n";
        return kUsageError;
    }
    // After Start, which sets the platform up afresh.
    machine.SetEventQueue(&queue);
    machine.SetPublisher(publish);
    machine.Publish();

    std::thread serving([&server] { server.Run(); });
    // Waits for one of the blocked signals and turns it into a quit event, so that the main loop
    // ends between two events and not in the middle of one.
    std::thread stopping([&queue, signals] {
        int signal = 0;
        sigwait(&signals, &signal);
        queue.Quit();
    });
    // Said aloud in the terminal too: the page's notice may go unseen.
    auto tell = [&machine] {
        for (const std::string &line : machine.TakeNewNotices()) {
            std::cerr << "sheethost: " << line << std::endl;
        }
    };
    tell();
    // The address is asked of the server, since with port 0 the options do not hold the real port.
    std::cout << "sheethost: open " << server.Address() << std::endl;

    while (true) {
        // Declared inside the loop, so that a number from one event cannot carry over to the next.
        std::optional<uint64_t> seq;
        const win16::InputEvent event = queue.Pop(&seq);
        if (event.kind == win16::InputEvent::Kind::Quit) {
            break;
        }
        machine.HandleInput(event, seq);
        machine.Publish();
        tell();
    }
    // The quit event only comes from the signal thread, which has ended.
    stopping.join();
    // Stop comes before the join, which waits for Run to return.
    server.Stop();
    serving.join();
    std::cout << "sheethost: stopped" << std::endl;
    return 0;
}

} // namespace

// A mistake in the arguments is reported even when --help is among them, because parsing stops at
// the mistake.
int main(int argc, char **argv)
{
    auto parsed = ParseCommandLine(argc, argv);
    if (auto *error = std::get_if<std::string>(&parsed)) {
        std::cerr << "sheethost: " << *error << " (see sheethost --help)\n";
        return kUsageError;
    }
    const CommandLine &line = std::get<CommandLine>(parsed);
    if (line.help) {
        std::cout << kUsage;
        return 0;
    }
    // A script gets the machine's options only, so the web options have no effect on it. Its
    // result becomes the exit status.
    if (line.script) {
        return sheethost::RunScript(*line.script, line.machine, std::cout, std::cerr);
    }
    return Serve(line);
}
