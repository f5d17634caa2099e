// sheethost: the host program a person uses. It runs the machine on the
// main thread and the web server on its own thread, or runs a script.
#include "command_line.h"
#include "machine/event_queue.h"
#include "machine/machine.h"
#include "machine/script_mode.h"
#include "server/published_snapshot.h"
#include "server/web_server.h"

#include <win16/profile.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

// A start-up error of the server or the machine; a script's start-up
// error is RunScript's to answer.
constexpr int kStartError = 2;

// The default port and the next ones, so that a second run beside the first
// needs no option.
constexpr int kDefaultPortsToTry = 10;

struct Options {
    sheethost::WebServerOptions web;
    sheethost::MachineOptions machine;
};

// The command line's options over sheethost's defaults.
Options WithDefaults(const sheethost::CommandLine &line)
{
    Options options;
    options.machine.modulePath = line.modulePath.value_or(TAVIXL_MODULE_PATH);
    options.machine.windowsDirectory = line.windowsDirectory
                                           ? std::filesystem::path(*line.windowsDirectory)
                                           : win16::DefaultWindowsDirectory();
    if (line.csvFile) {
        options.machine.csvFile = *line.csvFile;
    }
    options.web.port = line.port.value_or(options.web.port);
    if (!line.port) {
        options.web.portsToTry = kDefaultPortsToTry;
    }
    options.web.listenAddress = line.listenAddress.value_or(options.web.listenAddress);
    options.web.webDirectory = line.webDirectory.value_or(TAVIXL_WEB_DIR);
    options.web.cssDirectory = line.cssDirectory.value_or(TAVIXL_CSS_DIR);
    return options;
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

int Serve(const Options &options)
{
    const sigset_t signals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    sheethost::EventQueue queue;
    sheethost::PublishedSnapshot snapshots;
    sheethost::WebServer server(
        options.web,
        sheethost::MachineSide{
            [&queue](const std::vector<sheethost::PageInput> &inputs) { queue.PushAll(inputs); },
            [&queue](int16_t width, int16_t height) { queue.PushScreenSize(width, height); },
            &snapshots});
    if (std::string error = server.Start(); !error.empty()) {
        std::cerr << "sheethost: " << error << "\n";
        return kStartError;
    }

    sheethost::Machine machine;
    uint64_t published = 0;
    bool publishedAny = false;
    auto publish = [&] {
        const uint64_t version = machine.Version();
        if (!publishedAny || version != published) {
            snapshots.Publish(machine.TakePageSnapshot());
            published = version;
            publishedAny = true;
        }
    };
    if (std::string error = machine.Start(options.machine); !error.empty()) {
        std::cerr << "sheethost: " << error << "\n";
        return kStartError;
    }
    // After Start, which sets the platform up afresh.
    machine.SetEventQueue(&queue);
    machine.SetPublisher(publish);
    machine.Publish();

    std::thread serving([&server] { server.Run(); });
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
    if (server.Port() != options.web.port && options.web.port != 0) {
        std::cerr << "sheethost: port " << options.web.port << " is in use; took " << server.Port()
                  << " instead" << std::endl;
    }
    std::cout << "sheethost: open " << server.Address() << std::endl;

    while (true) {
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
    server.Stop();
    serving.join();
    std::cout << "sheethost: stopped" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    auto read = sheethost::ReadCommandLine(sheethost::HostProgram::Sheethost, argc, argv, std::cout,
                                           std::cerr);
    if (const int *exitCode = std::get_if<int>(&read)) {
        return *exitCode;
    }
    const sheethost::CommandLine &line = std::get<sheethost::CommandLine>(read);
    const Options options = WithDefaults(line);
    if (line.script) {
        return sheethost::RunScript(*line.script, options.machine, std::cout, std::cerr);
    }
    return Serve(options);
}
