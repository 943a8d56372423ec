// What the program writes to a terminal for each thing that happens, in a pseudo-terminal of
// 80 × 25 cells of 10 × 20 pixels, in every way of drawing: the 16 standard colours, true
// colour, kitty's images and sixels, and the text alone (--text). A golden game is typed key by
// key; the counters give the bytes written for the name prompt, a letter typed, an arrow key in the
// line, the door screen, and "2" and Enter typed there; and 4 MB typed while the terminal is too
// small. Each run plays once: the figures are byte counts. BIGDEAL_PROGRAM=path measures another
// build of the program, for the figures from before a change.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/GoldenGames.h"
#include "support/HeadlessDumps.h"
#include "support/TemporaryFolder.h"

namespace bigdeal {
namespace {

/// The program in a pseudo-terminal that answers no query, as a terminal far away might.
class PtyProgram {
  public:
    PtyProgram(const std::vector<std::string>& environment, const std::string& time,
               winsize size = {25, 80, 800, 500}, const std::vector<std::string>& options = {}) {
        const char* other = std::getenv("BIGDEAL_PROGRAM");
        const char* program = other != nullptr ? other : BIGDEAL_BINARY;
        std::vector<std::string> words{program, "--terminal", "--time", time};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> arguments;
        for (std::string& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            ::unsetenv("COLORTERM");
            for (const std::string& setting : environment) {
                ::putenv(const_cast<char*>(setting.c_str()));
            }
            ::execv(program, arguments.data());
            ::_exit(127);
        }
    }
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;
    ~PtyProgram() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        ::close(master_);
    }

    /// The bytes written until the program has been quiet for a while.
    std::size_t bytesUntilQuiet() const {
        std::size_t total = 0;
        std::vector<char> buffer(65536);
        pollfd request{master_, POLLIN, 0};
        while (::poll(&request, 1, 200) > 0) {
            const ssize_t count = ::read(master_, buffer.data(), buffer.size());
            if (count <= 0) {
                break;
            }
            total += static_cast<std::size_t>(count);
        }
        return total;
    }

    /// Types the keys, one by one, each when the program has answered the one before; the
    /// bytes written for the last.
    std::size_t type(const std::string& keys) const {
        std::size_t bytes = 0;
        for (const char key : keys) {
            [[maybe_unused]] const ssize_t written = ::write(master_, &key, 1);
            bytes = bytesUntilQuiet();
        }
        return bytes;
    }

    std::size_t typeSequence(const std::string& sequence) const {
        [[maybe_unused]] const ssize_t written = ::write(master_, sequence.data(), sequence.size());
        return bytesUntilQuiet();
    }

    /// Writes the bytes, waiting while the terminal's input is full.
    void feed(const std::string& bytes) const {
        for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t written = ::write(master_, bytes.data() + at, bytes.size() - at);
            if (written < 0 && errno != EINTR && errno != EAGAIN) {
                return;
            }
            if (written <= 0) {
                pollfd request{master_, POLLOUT, 0};
                ::poll(&request, 1, 10);
                continue;
            }
            at += static_cast<std::size_t>(written);
        }
    }

    /// The program's resident memory in KiB.
    long residentKiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.starts_with("VmRSS:")) {
                return std::stol(line.substr(6));
            }
        }
        return 0;
    }

    /// True when the program ends within a second.
    bool endsSoon() const {
        for (int tries = 0; tries < 100; ++tries) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

  private:
    pid_t pid_ = -1;
    int master_ = -1;
};

/// The length of the golden game's keys that reach the final's doors.
std::size_t keysToTheDoors(const support::GoldenGame& game) {
    support::TemporaryFolder folder;
    const auto screens = [&](std::size_t length) {
        return support::playHeadless(game.keys.substr(0, length), game.time,
                                     folder.path() / std::to_string(length));
    };
    const std::vector<support::Dump> whole = screens(game.keys.size());
    std::size_t wanted = 0;
    while (wanted < whole.size()) {
        std::string text;
        for (const std::string& row : whole[wanted].rows) {
            text += row;
        }
        ++wanted;
        if (text.find("TOR 1") != std::string::npos) {
            break;
        }
    }
    std::size_t shorter = 0;
    std::size_t longer = game.keys.size();
    while (shorter + 1 < longer) {
        const std::size_t middle = (shorter + longer) / 2;
        (screens(middle).size() - 1 >= wanted ? longer : shorter) = middle;
    }
    return longer;
}

void bytesPerThing(benchmark::State& state, std::vector<std::string> environment,
                   std::vector<std::string> options = {}) {
    const support::GoldenGame game = support::goldenGame("cash-refused-n");
    const std::size_t toName = game.keys.find('\r');
    static const std::size_t toDoors = keysToTheDoors(game);
    for (auto _ : state) {
        const PtyProgram program(environment, game.time, {25, 80, 800, 500}, options);
        program.bytesUntilQuiet();
        state.counters["namePrompt"] = static_cast<double>(program.type(game.keys.substr(0, 1)));
        state.counters["letter"] =
            static_cast<double>(program.type(game.keys.substr(1, toName - 1)));
        state.counters["arrowKey"] = static_cast<double>(program.typeSequence("\x1b[D"));
        program.typeSequence("\x1b[C");
        state.counters["doorScreen"] =
            static_cast<double>(program.type(game.keys.substr(toName, toDoors - toName)));
        state.counters["digit"] = static_cast<double>(program.type("2"));
        state.counters["enter"] = static_cast<double>(program.type("\r"));
    }
}

/// 4 MB typed while the terminal is too small (60 × 20): the time until the terminal has taken
/// them all, how much the program's memory grew, and whether Ctrl+C then still ends it.
void keysWhileTooSmall(benchmark::State& state) {
    const std::string typed(4 << 20, 'x');
    for (auto _ : state) {
        const PtyProgram program({"TERM=xterm"}, "12:00:00.00", {20, 60, 600, 400});
        program.bytesUntilQuiet();
        const long before = program.residentKiB();
        const auto start = std::chrono::steady_clock::now();
        program.feed(typed);
        state.counters["seconds"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        program.bytesUntilQuiet();
        state.counters["growthKiB"] = static_cast<double>(program.residentKiB() - before);
        program.feed("\x03");
        state.counters["endsAtCtrlC"] = program.endsSoon() ? 1 : 0;
    }
}
BENCHMARK(keysWhileTooSmall)->Iterations(1);

BENCHMARK_CAPTURE(bytesPerThing, standard16, {"TERM=xterm"})->Iterations(1);
BENCHMARK_CAPTURE(bytesPerThing, trueColour, {"TERM=xterm", "COLORTERM=truecolor"})->Iterations(1);
BENCHMARK_CAPTURE(bytesPerThing, kitty, {"TERM=xterm-kitty"})->Iterations(1);
BENCHMARK_CAPTURE(bytesPerThing, sixel, {"TERM=mlterm"})->Iterations(1);
BENCHMARK_CAPTURE(bytesPerThing, textAlone, {"TERM=xterm"}, {"--text"})->Iterations(1);

}  // namespace
}  // namespace bigdeal
