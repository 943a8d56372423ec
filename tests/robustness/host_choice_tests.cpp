// Started with no host option, bigdeal plays where a person can see it: in the terminal when
// standard input and output are terminals, and otherwise it says so and exits with status 1,
// never playing unseen. (A desktop that is there is the window tests' case.)
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>

#include "files/Descriptor.h"
#include "support/SpawnedProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

/// The enter sequence of the alternate screen, which the terminal host writes first.
constexpr char kAlternateScreen[] = "\x1b[?1049h";

/// A pseudo-terminal of 80 × 25 cells: the test holds the controlling side, the program gets
/// the terminal side.
struct PseudoTerminal {
    PseudoTerminal() : control(::posix_openpt(O_RDWR | O_NOCTTY)) {
        if (control.get() < 0 || ::grantpt(control.get()) != 0 || ::unlockpt(control.get()) != 0) {
            return;
        }
        terminal =
            std::make_unique<Descriptor>(::open(::ptsname(control.get()), O_RDWR | O_NOCTTY));
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        ::ioctl(terminal->get(), TIOCSWINSZ, &size);
    }
    bool ok() const { return terminal && terminal->get() >= 0; }

    /// Reads what the program writes until `wanted` appears or the time is up.
    bool awaitOutput(const std::string& wanted, milliseconds limit) {
        const auto deadline = steady_clock::now() + limit;
        while (written.find(wanted) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd ready{control.get(), POLLIN, 0};
            if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = ::read(control.get(), buffer, sizeof buffer);
            if (count <= 0) {
                return false;
            }
            written.append(buffer, static_cast<std::size_t>(count));
        }
        return true;
    }

    Descriptor control;
    std::unique_ptr<Descriptor> terminal;
    std::string written;
};

struct Situation {
    const char* name;
    bool inputIsTerminal;
    bool outputIsTerminal;
    const char* display;  ///< nullptr: no desktop announced
    bool playsInTerminal;
};

class AutomaticHost : public ::testing::TestWithParam<Situation> {};

TEST_P(AutomaticHost, PlaysInTheTerminalOrSaysWhyItCannotPlay) {
    const Situation& situation = GetParam();
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok()) << "no pseudo-terminal";
    TemporaryFolder folder;
    Descriptor nothing(::open("/dev/null", O_RDONLY));
    Descriptor output(::open((folder.path() / "output").c_str(), O_WRONLY | O_CREAT, 0600));
    Descriptor errors(::open((folder.path() / "errors").c_str(), O_WRONLY | O_CREAT, 0600));

    std::vector<std::string> environment =
        environmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "TERM"});
    environment.push_back("TERM=xterm-256color");
    if (situation.display != nullptr) {
        environment.push_back(std::string("DISPLAY=") + situation.display);
    }
    const int terminal = pty.terminal->get();
    SpawnedProgram program({"--time", "12:00:00.00"}, environment,
                           {situation.inputIsTerminal ? terminal : nothing.get(),
                            situation.outputIsTerminal ? terminal : output.get(), errors.get()});
    ASSERT_TRUE(program.started());

    if (situation.playsInTerminal) {
        EXPECT_TRUE(pty.awaitOutput(kAlternateScreen, settleLimit()))
            << "the terminal host did not start; standard error: "
            << readFile(folder.path() / "errors");
        ::kill(program.pid(), SIGTERM);
        // Keep reading, so that the program's last writes never block on a full terminal.
        pty.awaitOutput("\x1b[?1049l", settleLimit());
        EXPECT_TRUE(program.exitWithin(settleLimit()));
        EXPECT_EQ(program.endingSignal(), SIGTERM);
        return;
    }
    EXPECT_EQ(program.exitWithin(settleLimit()), 1);
    const std::string message = readFile(folder.path() / "errors");
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    EXPECT_EQ(message.rfind("bigdeal: no window or terminal could be opened", 0), 0) << message;
    EXPECT_NE(message.find("--headless plays from standard input"), std::string::npos) << message;
    EXPECT_EQ(readFile(folder.path() / "output"), "") << "nothing is played unseen";
    EXPECT_EQ(pty.written.find(kAlternateScreen), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Situations, AutomaticHost,
    ::testing::Values(Situation{"NeitherIsATerminal", false, false, nullptr, false},
                      Situation{"OnlyInputIsATerminal", true, false, nullptr, false},
                      Situation{"OnlyOutputIsATerminal", false, true, nullptr, false},
                      Situation{"BothAreTerminals", true, true, nullptr, true},
                      Situation{"UnreachableDesktopAndTerminals", true, true, ":9999", true},
                      Situation{"UnreachableDesktopNoTerminal", false, false, ":9999", false}),
    [](const ::testing::TestParamInfo<Situation>& param) { return param.param.name; });

}  // namespace
}  // namespace bigdeal::support
