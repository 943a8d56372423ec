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
#include "backends/terminal/loader/LoadTerminalHost.h"
#include "backends/window/DesktopPresence.h"
#include "backends/window/loader/LoadWindowHost.h"
#include "console/Console.h"
#include "console/Font.h"
#include "files/QuotedText.h"
#include "relay/ContinuingHost.h"
#include "relay/FilmFile.h"
#include "relay/FilmHost.h"
#include "relay/FixedClockHost.h"
#include "relay/MutedBellHost.h"
#include "relay/RecordFile.h"
#include "relay/RecordToContinue.h"
#include "relay/RecordingHost.h"
#include "relay/ReplayBytes.h"
#include "relay/ReplayFile.h"
#include "relay/ReplayHost.h"
#include "show/Show.h"

namespace {

using namespace bigdeal;

constexpr const char* kUsage =
    "usage: bigdeal [--window | --terminal | --headless] [--time HH:MM:SS.cc] [--dump DIR]\n"
    "               [--record FILE | --replay FILE [--film OUT.gif] [--pace P] |\n"
    "                --continue FILE] [--mute] [--speak] [--text]\n"
    "  --window      play in a window\n"
    "  --terminal    play in this terminal\n"
    "  --headless    no picture: keys from standard input, for scripts and tests\n"
    "  --time T      the clock reads the time of day T (it seeds the game)\n"
    "  --dump DIR    with --headless: write the screen at every wait into DIR\n"
    "  --record FILE write the game into FILE as it goes, to be replayed\n"
    "  --replay FILE play the game recorded in FILE again: at full speed with --headless,\n"
    "                else at a pace to watch (a key skips ahead, Ctrl+C ends it)\n"
    "  --continue FILE\n"
    "                go on with the show recorded in FILE: its keys are played at once up to\n"
    "                where it was left, then the game goes on and is recorded on into FILE\n"
    "  --film OUT.gif with --replay: write the replay, as it is watched, into OUT.gif as an\n"
    "                animated picture, headless and at full speed\n"
    "  --pace P      the pace of a replay watched or filmed: 0.5, 1, 2 or 4 times the usual\n"
    "  --mute        no bell\n"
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
    std::optional<std::string> continueFile;
    std::optional<std::string> filmFile;
    std::optional<Pace> pace;
    bool muted = false;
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
                usageError("--time wants a time of day as HH:MM:SS.cc, not " + startInQuotes(text));
            }
        } else if (argument == "--dump") {
            options.dumpFolder = std::string(value());
        } else if (argument == "--record") {
            options.recordFile = std::string(value());
        } else if (argument == "--replay") {
            options.replayFile = std::string(value());
        } else if (argument == "--continue") {
            options.continueFile = std::string(value());
        } else if (argument == "--film") {
            options.filmFile = std::string(value());
        } else if (argument == "--pace") {
            const std::string_view text = value();
            options.pace = parsePace(text);
            if (!options.pace) {
                usageError("--pace wants 0.5, 1, 2 or 4, not " + startInQuotes(text));
            }
        } else if (argument == "--mute") {
            options.muted = true;
        } else if (argument == "--speak") {
            options.speech = WindowSpeech::Asked;
        } else if (argument == "--text") {
            options.drawing = TerminalDrawing::TextOnly;
        } else {
            usageError("unknown option " + startInQuotes(argument));
        }
    }
    if (options.filmFile && !options.replayFile) {
        usageError("--film makes a film of a replay: it needs --replay");
    }
    if (options.filmFile && options.host != HostChoice::Automatic &&
        options.host != HostChoice::Headless) {
        usageError("--film is made headless, without --window or --terminal");
    }
    if (options.filmFile) {
        options.host = HostChoice::Headless;
    }
    if (options.pace &&
        (!options.replayFile || (options.host == HostChoice::Headless && !options.filmFile))) {
        usageError("--pace is the pace of a replay that is watched or filmed");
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
    if ((options.recordFile ? 1 : 0) + (options.replayFile ? 1 : 0) +
            (options.continueFile ? 1 : 0) >
        1) {
        usageError("choose only one of --record, --replay and --continue");
    }
    if (options.replayFile && options.time) {
        usageError("--replay plays at the time of day it was recorded at, without --time");
    }
    if (options.continueFile && options.time) {
        usageError("--continue plays at the time of day it was recorded at, without --time");
    }
    return options;
}

[[noreturn]] void fail(int status, const std::string& message) {
    std::fprintf(stderr, "bigdeal: %s\n", message.c_str());
    std::exit(status);
}

// A build may leave out the window or the terminal backend; their loaders are then not linked,
// which the discarded branches below allow.
constexpr bool kBuiltWithWindow = BIGDEAL_WITH_WINDOW;
constexpr bool kBuiltWithTerminal = BIGDEAL_WITH_TERMINAL;

/// The window host, or nullptr and why not; a build without it says so.
std::unique_ptr<Host> windowHost(const Options& options, std::string& error) {
    if constexpr (kBuiltWithWindow) {
        return loadWindowHost({options.speech}, error);
    } else {
        error = "cannot open a window: this bigdeal is built without the window host";
        return nullptr;
    }
}

/// The terminal host, or nullptr and why not; a build without it says so.
std::unique_ptr<Host> terminalHost(const Options& options, std::string& error) {
    if constexpr (kBuiltWithTerminal) {
        return loadTerminalHost(options.drawing, error);
    } else {
        error = "cannot play in the terminal: this bigdeal is built without the terminal host";
        return nullptr;
    }
}

/// Whether a desktop may be there, told from the environment alone.
bool mayReachDesktop() {
    return kBuiltWithWindow && window::mayReachDesktop();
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

/// The files of the game, read and checked before anything is shown.
struct GameFiles {
    std::optional<ReplayFile> replay;
    /// The record to continue, up to its last whole key.
    std::optional<std::string> continued;
};

/// The replay to play or the record to continue, read and checked, and the record checked for
/// being writable, before anything is shown; exit 2 when one is unusable.
GameFiles openGameFiles(const Options& options) {
    std::string error;
    GameFiles files;
    if (options.replayFile) {
        files.replay = ReplayFile::open(*options.replayFile, error);
        if (!files.replay) {
            fail(2, error);
        }
    }
    if (options.continueFile) {
        files.continued = readRecordToContinue(*options.continueFile, error);
        if (!files.continued) {
            fail(2, error);
        }
    }
    const std::optional<std::string>& record =
        options.continueFile ? options.continueFile : options.recordFile;
    if (record && !RecordFile::check(*record, error)) {
        fail(2, error);
    }
    return files;
}

/// The record at `path` begun with `firstBytes`, or the program ends with exit status 2 and the
/// host restored.
std::unique_ptr<RecordFile> createRecord(Host& host, const std::string& path,
                                         std::string_view firstBytes) {
    std::string error;
    std::optional<RecordFile> file = RecordFile::create(path, firstBytes, error);
    if (!file) {
        host.restore();
        fail(2, error);
    }
    return std::make_unique<RecordFile>(std::move(*file));
}

/// The show of the record continued on `host`: its keys first, then `host`'s, recorded behind
/// them into a new file at the record's name, which a run killed meanwhile leaves whole.
std::unique_ptr<Host> continueShow(std::unique_ptr<Host> host, const std::string& path,
                                   const std::string& continued) {
    std::string reason;
    std::optional<ReplayBytes> keys = ReplayBytes::read(continued, reason);
    const ReplayHeader header = keys->header();
    std::unique_ptr<RecordFile> file = createRecord(*host, path, continued);
    auto recording = std::make_unique<RecordingHost>(std::move(host), std::move(file), header);
    return std::make_unique<ContinuingHost>(std::move(recording),
                                            std::make_unique<ReplayBytes>(std::move(*keys)));
}

/// The film's file, checked before anything is shown; exit 2 when it cannot be written.
std::unique_ptr<FilmFile> openFilmFile(const Options& options) {
    if (!options.filmFile) {
        return nullptr;
    }
    std::string error;
    std::optional<FilmFile> film = FilmFile::open(*options.filmFile, *options.replayFile, error);
    if (!film) {
        fail(2, error);
    }
    return std::make_unique<FilmFile>(std::move(*film));
}

/// The host that the console talks to: the chosen one, playing the replay or recording.
std::unique_ptr<Host> wrapHost(std::unique_ptr<Host> host, const Options& options, GameFiles files,
                               std::unique_ptr<FilmFile> film) {
    std::optional<ReplayFile>& replay = files.replay;
    const Pace pace = options.pace.value_or(Pace::Normal);
    if (replay && options.host == HostChoice::Headless) {
        host = std::make_unique<ReplayHost>(std::move(host),
                                            std::make_unique<ReplayFile>(std::move(*replay)));
        if (film) {
            host = std::make_unique<FilmHost>(std::move(host), pace, std::move(film));
        }
        return host;
    }
    if (replay) {
        return std::make_unique<ReplayHost>(
            std::move(host), std::make_unique<ReplayFile>(std::move(*replay)), &glyphRows, pace);
    }
    if (files.continued) {
        return continueShow(std::move(host), *options.continueFile, *files.continued);
    }
    if (options.recordFile) {
        const ReplayHeader header = RecordingHost::headerFor(*host);
        std::unique_ptr<RecordFile> file =
            createRecord(*host, *options.recordFile, formatHeader(header));
        return std::make_unique<RecordingHost>(std::move(host), std::move(file), header);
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
    GameFiles files = openGameFiles(options);
    std::unique_ptr<FilmFile> film = openFilmFile(options);
    std::unique_ptr<Host> host = openHost(options);
    if (options.muted) {
        host = std::make_unique<MutedBellHost>(std::move(host));
    }
    if (options.time) {
        host = std::make_unique<FixedClockHost>(std::move(host), *options.time);
    }
    host = wrapHost(std::move(host), options, std::move(files), std::move(film));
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
