// Reads the command line, picks a host, runs the show.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "StandardDescriptors.h"
#include "backends/headless/HeadlessHost.h"
#include "console/Console.h"
#include "console/Font.h"
#include "relay/FixedClockHost.h"
#include "relay/RecordFile.h"
#include "relay/RecordingHost.h"
#include "relay/ReplayFile.h"
#include "relay/ReplayHost.h"
// The hosts' options are read whether or not the hosts are built in.
#include "backends/terminal/TerminalHost.h"
#include "backends/window/WindowHost.h"
#if BIGDEAL_WITH_WINDOW
#include "backends/window/DesktopPresence.h"
#endif
#include "show/Show.h"

namespace {

using namespace bigdeal;

constexpr const char* kUsage =
    "usage: bigdeal [--window | --terminal | --headless] [--time HH:MM:SS.cc] [--dump DIR]\n"
    "               [--record FILE | --replay FILE] [--speak] [--text]\n"
    "  --window      play in a window\n"
    "  --terminal    play in this terminal\n"
    "  --headless    no picture: keys from standard input, for scripts and tests\n"
    "  --time T      the clock reads the time of day T (it seeds the game)\n"
    "  --dump DIR    with --headless: write the screen at every wait into DIR\n"
    "  --record FILE write the game into FILE as it goes, to be replayed\n"
    "  --replay FILE play the game recorded in FILE again: at full speed with --headless,\n"
    "                else at a pace to watch (a key skips ahead, Ctrl+C ends it)\n"
    "  --speak       with the window: say each screen aloud through speech-dispatcher (the\n"
    "                window does so by itself while the desktop's screen reader runs)\n"
    "  --text        with the terminal: draw the text alone, pictures as blanks, for a\n"
    "                screen reader or a braille display\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "Without --window, --terminal or --headless, bigdeal plays in a window when a desktop is\n"
    "there, else in the terminal when standard input and output are terminals; else it stops\n"
    "with a message and status 1.\n";

enum class HostChoice { Automatic, Window, Terminal, Headless };

struct Options {
    HostChoice host = HostChoice::Automatic;
    std::optional<TimeOfDay> time;
    std::optional<std::string> dumpFolder;
    std::optional<std::string> recordFile;
    std::optional<std::string> replayFile;
    WindowSpeech speech = WindowSpeech::WhileScreenReaderRuns;
    TerminalDrawing drawing = TerminalDrawing::Picture;
};

[[noreturn]] void usageError(const std::string& message) {
    std::fprintf(stderr, "bigdeal: %s\n%s", message.c_str(), kUsage);
    std::exit(2);
}

/// Prints the text on standard output and exits; a text that could not be written all (a full
/// disk, a closed pipe, standard output closed at start) is reported and the status is 1, so
/// that no script takes it as read.
[[noreturn]] void printAndExit(const char* text, bool outputClosed) {
    if (outputClosed || std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        const int writeErrno = outputClosed ? EBADF : errno;
        std::fprintf(stderr, "bigdeal: cannot write to standard output: %s\n",
                     std::strerror(writeErrno));
        std::exit(1);
    }
    std::exit(0);
}

/// The command line read; `outputClosed` tells that standard output was closed at start.
Options parseOptions(int argc, char** argv, bool outputClosed) {
    Options options;
    auto chooseHost = [&options](HostChoice choice) {
        if (options.host != HostChoice::Automatic && options.host != choice) {
            usageError("choose only one of --window, --terminal and --headless");
        }
        options.host = choice;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                usageError(std::string(argument) + " needs a value");
            }
            return argv[++i];
        };
        if (argument == "--help") {
            printAndExit(kUsage, outputClosed);
        } else if (argument == "--version") {
            printAndExit("bigdeal " BIGDEAL_VERSION "\n", outputClosed);
        } else if (argument == "--window") {
            chooseHost(HostChoice::Window);
        } else if (argument == "--terminal") {
            chooseHost(HostChoice::Terminal);
        } else if (argument == "--headless") {
            chooseHost(HostChoice::Headless);
        } else if (argument == "--time") {
            const std::string_view text = value();
            options.time = parseTimeOfDay(text);
            if (!options.time) {
                usageError("--time wants a time of day as HH:MM:SS.cc, not '" + std::string(text) +
                           "'");
            }
        } else if (argument == "--dump") {
            options.dumpFolder = std::string(value());
        } else if (argument == "--record") {
            options.recordFile = std::string(value());
        } else if (argument == "--replay") {
            options.replayFile = std::string(value());
        } else if (argument == "--speak") {
            options.speech = WindowSpeech::Asked;
        } else if (argument == "--text") {
            options.drawing = TerminalDrawing::TextOnly;
        } else {
            usageError("unknown option '" + std::string(argument) + "'");
        }
    }
    if (options.dumpFolder && options.host != HostChoice::Headless) {
        usageError("--dump works with --headless only");
    }
    // Each asks for one host, which it chooses when none is named.
    if (options.speech == WindowSpeech::Asked) {
        if (options.host != HostChoice::Automatic && options.host != HostChoice::Window) {
            usageError("--speak works with --window only");
        }
        options.host = HostChoice::Window;
    }
    if (options.drawing == TerminalDrawing::TextOnly) {
        if (options.host != HostChoice::Automatic && options.host != HostChoice::Terminal) {
            usageError("--text works with --terminal only");
        }
        options.host = HostChoice::Terminal;
    }
    if (options.recordFile && options.replayFile) {
        usageError("choose only one of --record and --replay");
    }
    if (options.replayFile && options.time) {
        usageError("--replay plays at the time of day it was recorded at, without --time");
    }
    return options;
}

[[noreturn]] void fail(int status, const std::string& message) {
    std::fprintf(stderr, "bigdeal: %s\n", message.c_str());
    std::exit(status);
}

/// The window host, or nullptr and why not; a build without it says so.
std::unique_ptr<Host> windowHost(const Options& options, std::string& error) {
#if BIGDEAL_WITH_WINDOW
    return openWindowHost({options.speech}, error);
#else
    static_cast<void>(options);
    error = "cannot open a window: this bigdeal is built without the window host";
    return nullptr;
#endif
}

/// The terminal host, or nullptr and why not; a build without it says so.
std::unique_ptr<Host> terminalHost(const Options& options, std::string& error) {
#if BIGDEAL_WITH_TERMINAL
    return openTerminalHost(options.drawing, error);
#else
    static_cast<void>(options);
    error = "cannot play in the terminal: this bigdeal is built without the terminal host";
    return nullptr;
#endif
}

/// Whether a desktop may be there, told from the environment alone.
bool mayReachDesktop() {
#if BIGDEAL_WITH_WINDOW
    return window::mayReachDesktop();
#else
    return false;
#endif
}

std::unique_ptr<Host> openHost(const Options& options) {
    std::string error;
    switch (options.host) {
        case HostChoice::Headless: {
            std::optional<DumpWriter> dumps;
            if (options.dumpFolder) {
                dumps = DumpWriter::open(*options.dumpFolder, error);
                if (!dumps) {
                    fail(2, error);
                }
            }
            return std::make_unique<HeadlessHost>(std::move(dumps));
        }
        case HostChoice::Window:
            if (auto host = windowHost(options, error)) {
                return host;
            }
            fail(1, error);
        case HostChoice::Terminal:
            if (auto host = terminalHost(options, error)) {
                return host;
            }
            fail(1, error);
        case HostChoice::Automatic:
            break;
    }
    // A window is tried only where a desktop is there, so that a terminal run never loads the
    // window's libraries; and nothing plays unseen: without a window or a terminal the person
    // is told, instead of a game that reads keys from nowhere.
    if (mayReachDesktop()) {
        if (auto host = windowHost(options, error)) {
            return host;
        }
    }
    if (::isatty(STDIN_FILENO) != 0 && ::isatty(STDOUT_FILENO) != 0) {
        if (auto host = terminalHost(options, error)) {
            return host;
        }
    }
    fail(1, "no window or terminal could be opened" + (error.empty() ? "" : " (" + error + ")") +
                "; --headless plays from standard input");
}

/// The replay to play, read and checked, and the record checked for being writable, before
/// anything is shown; exit 2 when either is unusable.
std::optional<ReplayFile> openReplayFiles(const Options& options) {
    std::string error;
    std::optional<ReplayFile> replay;
    if (options.replayFile) {
        replay = ReplayFile::open(*options.replayFile, error);
        if (!replay) {
            fail(2, error);
        }
    }
    if (options.recordFile && !RecordFile::check(*options.recordFile, error)) {
        fail(2, error);
    }
    return replay;
}

/// The host that the console talks to: the chosen one, playing the replay or recording.
std::unique_ptr<Host> wrapHost(std::unique_ptr<Host> host, const Options& options,
                               std::optional<ReplayFile> replay) {
    if (replay && options.host == HostChoice::Headless) {
        return std::make_unique<ReplayHost>(std::move(host),
                                            std::make_unique<ReplayFile>(std::move(*replay)));
    }
    if (replay) {
        return std::make_unique<ReplayHost>(
            std::move(host), std::make_unique<ReplayFile>(std::move(*replay)), &glyphRows);
    }
    if (options.recordFile) {
        const ReplayHeader header = RecordingHost::headerFor(*host);
        std::string error;
        std::optional<RecordFile> file =
            RecordFile::create(*options.recordFile, formatHeader(header), error);
        if (!file) {
            host->restore();
            fail(2, error);
        }
        return std::make_unique<RecordingHost>(
            std::move(host), std::make_unique<RecordFile>(std::move(*file)), header);
    }
    return host;
}

/// Ends the program by the signal, as if its default action had struck while the game ran.
[[noreturn]] void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);
}

}  // namespace

int main(int argc, char** argv) {
    const bool outputClosed = openClosedStandardDescriptors();
    // A file size limit makes a write of a dump or a screenshot fail with EFBIG, which is
    // reported like any other failed write, instead of killing the program with no word.
    std::signal(SIGXFSZ, SIG_IGN);
    const Options options = parseOptions(argc, argv, outputClosed);
    std::optional<ReplayFile> replay = openReplayFiles(options);
    std::unique_ptr<Host> host = openHost(options);
    if (options.time) {
        host = std::make_unique<FixedClockHost>(std::move(host), *options.time);
    }
    host = wrapHost(std::move(host), options, std::move(replay));
    Console console{*host};
    ShowState state;
    try {
        runShow(state, console);
    } catch (const ProgramEnd& end) {
        host->restore();
        if (!end.report.empty()) {
            std::fprintf(stderr, "%s\n", end.report.c_str());
        }
        return end.exitStatus;
    } catch (const HostError& error) {
        host->restore();
        if (error.endingSignal() != 0) {
            endBySignal(error.endingSignal());
        }
        fail(error.exitStatus(), error.what());
    } catch (const std::exception& error) {
        host->restore();
        fail(1, std::string("internal error: ") + error.what());
    }
    return 0;
}
