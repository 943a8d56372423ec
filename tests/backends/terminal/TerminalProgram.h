// The program played in a tmux pane, for the tests of the terminal host: started as a job of
// a shell with job control, as a person would, with the headless host's dumps of the same keys
// to compare with; the shell writes down the terminal's settings before and after, and the
// program's exit status.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "TmuxPane.h"
#include "support/HeadlessDumps.h"

namespace bigdeal {

using support::Dump;

inline constexpr const char* kBinary = BIGDEAL_BINARY;
/// The time of day every test plays at.
inline constexpr const char* kTime = "12:00:00.00";

/// The headless host's dumps for the key script, in order, written into `folder`/dumps.
std::vector<Dump> headlessDumps(const std::filesystem::path& folder, const std::string& keys);

/// The first dump whose header starts with the text; fails the test when there is none.
Dump firstDump(const std::vector<Dump>& dumps, const std::string& headerStart);

/// The last dump whose header starts with the text.
Dump lastDump(const std::vector<Dump>& dumps, const std::string& headerStart);

/// True when the screen shows the dump's grid centred: every cell that the dump reads as a
/// blank or a glyph shows that character (the others are drawings; the full block is a blank
/// in its colour, the upper half block the lower half). The cell at the cursor is left out: the
/// line editor draws its cursor there only when it has to wait for a key, which a script never lets
/// it do.
bool showsDump(const std::vector<std::string>& screen, const Dump& dump);

/// The rows as one text, for messages.
std::string joined(const std::vector<std::string>& rows);

/// How the program is started.
struct ProgramStart {
    std::string prefix;    ///< shell commands in the program's own shell before it
    std::string redirect;  ///< redirections of the program
    std::string options = std::string(" --time ") + kTime;  ///< besides --terminal
    /// Shell commands that set up the environment.
    std::string environment = "export COLORTERM=truecolor\n";
    bool recordOutput = false;  ///< keep every byte the program writes, in the file "output"
    /// False for a test that takes the terminal away: the sanitizers' leak check, which stops
    /// the program's threads at its exit, can be caught spinning by a terminal that went.
    bool leakCheck = true;
    int columns = 100;
    int rows = 30;
};

class TerminalProgramTest : public ::testing::Test {
  protected:
    void SetUp() override;
    /// Kills a program still running and waits until it is gone; the pane's server goes after.
    void TearDown() override;

    /// Starts the program in the pane. The shell brings a stopped program back to the
    /// foreground when the file "resume" appears.
    void startProgram(const ProgramStart& start = {});

    /// Lets the shell bring the stopped program back to the foreground.
    void resumeInForeground() const;

    /// Waits for the program's exit status.
    std::string exitStatus() const;

    void expectSettingsAsFound();

    /// The program's state letter from /proc (R, S, T, Z…); ' ' once it is gone.
    char processState() const;

    bool waitForProcessState(const std::string& states,
                             std::chrono::milliseconds timeout = support::settleLimit()) const;

    void signalProgram(int signal) const;

    bool waitForDump(const Dump& dump) const;

    /// Types the keys of a script, Enter for each carriage return.
    void typeKeys(const std::string& keys) const;

    TmuxPane pane_;
    int pid_ = 0;
};

}  // namespace bigdeal
