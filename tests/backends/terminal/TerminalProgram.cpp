/*
 * Runs the program as a job of a shell inside a tmux pane and compares the pane with dumps of the
 * headless host. startProgram() writes the shell script, and from then on test and shell talk
 * through small files in the pane's folder: the test creates "recording" and "resume", the shell
 * leaves "pid", "status" and the terminal settings from before and after. The signalling and state
 * calls need the process id that startProgram() stores.
 */
#include "TerminalProgram.h"

#include <csignal>

#include "pc/Cp437.h"
#include "support/ProcessState.h"
#include "support/TextFiles.h"

namespace bigdeal {

using support::readFile;
using support::waitForFile;

namespace {

std::u32string toCharacters(const std::string& utf8) {
    std::u32string characters;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        characters.push_back(decodeUtf8(utf8, pos).value_or(U'?'));
    }
    return characters;
}

}  // namespace

std::vector<Dump> headlessDumps(const std::filesystem::path& folder, const std::string& keys) {
    return support::playHeadless(keys, kTime, folder / "dumps");
}

Dump firstDump(const std::vector<Dump>& dumps, const std::string& headerStart) {
    for (const Dump& dump : dumps) {
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        if (dump.header.rfind(headerStart, 0) == 0) {
            return dump;
        }
    }
    ADD_FAILURE() << "no dump starts with " << headerStart;
    // ADD_FAILURE marks the test as failed but does not leave it, so the caller goes on with an
    // empty dump.
    return {};
}

Dump lastDump(const std::vector<Dump>& dumps, const std::string& headerStart) {
    for (auto it = dumps.rbegin(); it != dumps.rend(); ++it) {
        if (it->header.rfind(headerStart, 0) == 0) {
            return *it;
        }
    }
    ADD_FAILURE() << "no dump starts with " << headerStart;
    return {};
}

bool showsDump(const std::vector<std::string>& screen, const Dump& dump) {
    if (dump.rows.size() != 25 || screen.size() < 25) {
        return false;
    }
    const auto [cursorRow, cursorColumn] = dump.cursor();
    // A screen of 30 rows leaves (30 - 25) / 2 = 2 above the grid.
    const int top = (static_cast<int>(screen.size()) - 25) / 2;
    for (std::size_t row = 0; row < dump.rows.size(); ++row) {
        const std::u32string wanted = toCharacters(dump.rows[row]);
        const std::u32string shown = toCharacters(screen[static_cast<std::size_t>(top) + row]);
        if (shown.size() < wanted.size()) {
            return false;
        }
        // Counted in characters, not in UTF-8 bytes, which would shift rows with box drawing: 100
        // shown and 80 wanted leave 10 at the left.
        const std::size_t left = (shown.size() - wanted.size()) / 2;
        for (std::size_t column = 0; column < wanted.size(); ++column) {
            // The dump counts its cursor from 1, the loops from 0.
            const bool atCursor = static_cast<int>(row) + 1 == cursorRow &&
                                  static_cast<int>(column) + 1 == cursorColumn;
            // The terminal shows the full block glyph as a blank in its colour, the upper half
            // as the lower half in swapped colours.
            char32_t character = wanted[column] == U'\u2588' ? U' ' : wanted[column];
            character = character == U'\u2580' ? U'\u2584' : character;
            // U+FFFD in the dump stands for a cell with a drawing, which no character can be
            // compared with.
            if (!atCursor && character != U'\uFFFD' && shown[left + column] != character) {
                return false;
            }
        }
    }
    return true;
}

std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

void TerminalProgramTest::SetUp() {
    if (!tmuxAvailable()) {
        GTEST_SKIP() << "tmux or bash is not installed";
    }
}

void TerminalProgramTest::TearDown() {
    // TearDown also runs after a skipped or failed start, when pid_ is still 0, and kill() with 0
    // would signal the test's own process group. A blank state is a process that is gone, and Z
    // one that is dead but not yet collected by its parent.
    if (pid_ > 0 && std::string(" Z").find(processState()) == std::string::npos) {
        ::kill(pid_, SIGKILL);
        EXPECT_TRUE(waitForProcessState(" Z")) << "the program outlives its SIGKILL";
    }
}

void TerminalProgramTest::startProgram(const ProgramStart& start) {
    const std::string folder = pane_.folder().string();
    std::string script;
    script += "ulimit -c 0\n";
    // Job control gives the program a process group of its own and lets the shell notice a stop
    // and use `fg` later.
    script += "set -m\n";
    script += start.environment;
    if (!start.leakCheck) {
        // Options already set are kept in front: "a=1" becomes "a=1:detect_leaks=0", and an unset
        // variable just "detect_leaks=0".
        script += "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n";
    }
    script += "stty -g > " + folder + "/before\n";
    if (start.recordOutput) {
        // The shell holds the program back until the recording runs; otherwise its first bytes
        // could be missed.
        script += "while [ ! -e " + folder + "/recording ]; do sleep 0.02; done\n";
    }
    // `exec` keeps the process id, so the `$$` written by the inner shell is the program's own.
    // The prefix is joined on directly and has to end with its own separator, and a single quote
    // in any of the inserted parts would end the quoted script.
    script += "sh -c '" + start.prefix + "echo $$ > " + folder + "/pid; exec " + kBinary +
              " --terminal" + start.options + start.redirect + "'\n";
    script += "status=$?\n";
    // A stopped job makes the shell go on here as well as a finished one. While one is stopped,
    // the loop waits for "resume", removes it so that the next stop needs a new one, and takes the
    // status from `fg`, which replaces that of the stop.
    script += "while [ -n \"$(jobs -s)\" ]; do\n";
    script += "  while [ ! -e " + folder + "/resume ]; do sleep 0.02; done\n";
    script += "  rm " + folder + "/resume\n";
    script += "  fg > /dev/null\n";
    script += "  status=$?\n";
    script += "done\n";
    script += "echo $status > " + folder + "/status\n";
    script += "stty -g > " + folder + "/after\n";
    // Keeps the pane alive after the program has ended, so that its screen and state can still be
    // asked for.
    script += "exec sleep 60\n";
    pane_.start(script, start.columns, start.rows);
    if (start.recordOutput) {
        pane_.recordOutput(pane_.folder() / "output");
        support::writeFile(pane_.folder() / "recording", "\n");
    }
    const std::string pid = waitForFile(pane_.folder() / "pid", support::settleLimit());
    // A failed ASSERT returns from this method only, with pid_ still 0; the calling test goes on.
    ASSERT_FALSE(pid.empty()) << "the program did not start";
    pid_ = std::stoi(pid);
}

void TerminalProgramTest::resumeInForeground() const {
    support::writeFile(pane_.folder() / "resume", "\n");
}

std::string TerminalProgramTest::exitStatus() const {
    return waitForFile(pane_.folder() / "status", support::settleLimit());
}

void TerminalProgramTest::expectSettingsAsFound() {
    const std::string before = readFile(pane_.folder() / "before");
    // Two failed `stty` calls would leave two empty files that compare as equal.
    ASSERT_FALSE(before.empty());
    // "after" is written only once the program has ended, so the test has to bring it to its end
    // first.
    EXPECT_EQ(waitForFile(pane_.folder() / "after", support::settleLimit()), before);
    EXPECT_EQ(pane_.format("#{alternate_on}"), "0");
}

char TerminalProgramTest::processState() const {
    return support::processState(pid_);
}

bool TerminalProgramTest::waitForProcessState(const std::string& states,
                                              std::chrono::milliseconds timeout) const {
    return support::awaitProcessState(pid_, states, timeout);
}

void TerminalProgramTest::signalProgram(int signal) const {
    ASSERT_EQ(::kill(pid_, signal), 0);
}

bool TerminalProgramTest::waitForDump(const Dump& dump) const {
    return pane_.waitForScreen(
        [&](const std::vector<std::string>& screen) { return showsDump(screen, dump); });
}

void TerminalProgramTest::typeKeys(const std::string& keys) const {
    std::size_t start = 0;
    while (start < keys.size()) {
        const std::size_t end = keys.find('\r', start);
        // Without a further carriage return `end` is npos, the count is huge and substr takes the
        // rest. "ab\rcd" is typed as "ab", Enter, "cd"; two returns in a row send Enter twice with
        // no empty text between.
        const std::string text = keys.substr(start, end - start);
        if (!text.empty()) {
            pane_.typeText(text);
        }
        if (end == std::string::npos) {
            break;
        }
        pane_.sendKeys({"Enter"});
        start = end + 1;
    }
}

}  // namespace bigdeal
