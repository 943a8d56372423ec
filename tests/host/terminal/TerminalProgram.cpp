/*
 * Runs the program in a tmux pane under a generated bash script and compares what the pane shows
 * with text dumps that a headless run of the same binary writes. headlessDumps feeds a key script
 * to that run and reads the dumps back, firstDump and lastDump pick one by its header, and
 * showsDump matches it against a captured screen. The fixture and its script talk through small
 * files in the pane's folder, such as pid, resume, status and after. The methods that look at or
 * signal the process need the pid_ that startProgram sets.
 */
#include "TerminalProgram.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/Cp437.h"

namespace bigdeal {

namespace {

std::u32string toCharacters(const std::string& utf8) {
    std::u32string characters;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // The loop ends only because decoding moves pos forward. Bytes that give no character
        // count as one '?', so the columns after them still line up.
        characters.push_back(decodeUtf8(utf8, pos).value_or(U'?'));
    }
    return characters;
}

/// The 0-based row and column of the text cursor in the dump's header.
std::pair<std::size_t, std::size_t> cursorOf(const Dump& dump) {
    int row = 0;
    int column = 0;
    const std::size_t at = dump.header.find("cursor=");
    if (at == std::string::npos ||
        std::sscanf(dump.header.c_str() + at, "cursor=%d,%d", &row, &column) != 2) {
        // Without a readable position the top left cell counts as the cursor.
        return {0, 0};
    }
    // The header counts from 1: "cursor=3,10" becomes {2, 9}.
    return {static_cast<std::size_t>(row - 1), static_cast<std::size_t>(column - 1)};
}

}  // namespace

/// The headless host's dumps for the key script, in order.
std::vector<Dump> readDumps(const std::filesystem::path& dumps) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dumps)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    // A directory is listed in no particular order, so the order of the dumps rests on their file
    // names sorting that way.
    std::sort(files.begin(), files.end());
    std::vector<Dump> result;
    for (const auto& file : files) {
        std::istringstream lines(readFile(file));
        Dump dump;
        std::getline(lines, dump.header);
        std::string row;
        while (std::getline(lines, row)) {
            dump.rows.push_back(row);
        }
        result.push_back(dump);
    }
    return result;
}

std::vector<Dump> headlessDumps(const std::filesystem::path& folder, const std::string& keys) {
    const std::filesystem::path script = folder / "script";
    const std::filesystem::path dumps = folder / "dumps";
    // The temporary stream closes at the end of this statement, so the keys are on disk before the
    // command opens the file as its input.
    std::ofstream(script, std::ios::binary) << keys;
    runCommand({kBinary, "--headless", "--time", kTime, "--dump", dumps.string()}, script);
    return readDumps(dumps);
}

// Searching backwards from position 0 can match only at the very start, which makes it a prefix
// test. A miss fails the test without stopping it, and the empty dump returned then matches no
// screen in showsDump.
Dump firstDump(const std::vector<Dump>& dumps, const std::string& headerStart) {
    for (const Dump& dump : dumps) {
        if (dump.header.rfind(headerStart, 0) == 0) {
            return dump;
        }
    }
    ADD_FAILURE() << "no dump starts with " << headerStart;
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
    const auto cursor = cursorOf(dump);
    // The picture is expected in the middle of a larger screen: with 30 rows it starts at row (30
    // - 25) / 2 = 2.
    const int top = (static_cast<int>(screen.size()) - 25) / 2;
    for (std::size_t row = 0; row < dump.rows.size(); ++row) {
        // Both sides are compared as characters, since one column can take several bytes of UTF-8.
        const std::u32string wanted = toCharacters(dump.rows[row]);
        const std::u32string shown = toCharacters(screen[static_cast<std::size_t>(top) + row]);
        if (shown.size() < wanted.size()) {
            return false;
        }
        // The same centring across: 80 wanted columns on a screen of 100 start at column 10.
        const std::size_t left = (shown.size() - wanted.size()) / 2;
        for (std::size_t column = 0; column < wanted.size(); ++column) {
            const bool atCursor = row == cursor.first && column == cursor.second;
            // The terminal shows the full block glyph as a blank in its colour.
            const char32_t character = wanted[column] == U'\u2588' ? U' ' : wanted[column];
            // The cell under the cursor is left out, and U+FFFD in the dump accepts whatever the
            // terminal shows there.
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
    if (!tmuxAvailable() || runCommand({"bash", "-c", "true"}).status != 0) {
        GTEST_SKIP() << "tmux or bash is not installed";
    }
}

void TerminalProgramTest::TearDown() {
    // The blank means gone and Z a zombie; in other states the program still has to be killed. A
    // pid_ of 0 must not get through, because kill would then signal the test's own process group.
    if (pid_ > 0 && std::string(" Z").find(processState()) == std::string::npos) {
        ::kill(pid_, SIGKILL);
        waitForProcessState(" Z");
    }
}

void TerminalProgramTest::startProgram(const ProgramStart& start) {
    const std::string folder = pane_.folder().string();
    std::string script;
    // No core file is left behind when a signal such as SIGQUIT ends the program.
    script += "ulimit -c 0\n";
    // Job control gives the program a process group of its own and makes the jobs and fg below
    // work.
    script += "set -m\n";
    script += start.environment;
    script += "stty -g > " + folder + "/before\n";
    if (start.recordOutput) {
        // Holds the program back until recording has begun, so that its first output is not lost.
        script += "while [ ! -e " + folder + "/recording ]; do sleep 0.02; done\n";
    }
    // exec keeps the process id, so the number the inner shell writes is the program's own. The
    // single quotes leave $$ to that inner shell; prefix, options and redirect must therefore hold
    // no single quote.
    script += "sh -c '" + start.prefix + "echo $$ > " + folder + "/pid; exec " + kBinary +
              " --terminal" + start.options + start.redirect + "'\n";
    script += "status=$?\n";
    // A stopped program also returns control to the script. Each round waits for the resume file,
    // removes it so that the next stop waits again, and takes the status anew from fg.
    script += "while [ -n \"$(jobs -s)\" ]; do\n";
    script += "  while [ ! -e " + folder + "/resume ]; do sleep 0.02; done\n";
    script += "  rm " + folder + "/resume\n";
    script += "  fg > /dev/null\n";
    script += "  status=$?\n";
    script += "done\n";
    script += "echo $status > " + folder + "/status\n";
    script += "stty -g > " + folder + "/after\n";
    // Keeps the pane open after the program has ended, so that its screen and state can still be
    // asked for.
    script += "exec sleep 60\n";
    pane_.start(script, start.columns, start.rows);
    if (start.recordOutput) {
        // The pipe has to be in place before the file that releases the script appears.
        pane_.recordOutput(pane_.folder() / "output");
        std::ofstream(pane_.folder() / "recording") << "\n";
    }
    const std::string pid = waitForFile(pane_.folder() / "pid");
    ASSERT_FALSE(pid.empty()) << "the program did not start";
    pid_ = std::stoi(pid);
}

void TerminalProgramTest::resumeInForeground() const {
    std::ofstream(pane_.folder() / "resume") << "\n";
}

std::string TerminalProgramTest::exitStatus() const {
    return waitForFile(pane_.folder() / "status");
}

// The settings before are complete once the program runs, but those after are written only when it
// has ended, hence the wait. An alternate_on of 0 shows that the alternate screen has been left.
void TerminalProgramTest::expectSettingsAsFound() {
    const std::string before = readFile(pane_.folder() / "before");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(waitForFile(pane_.folder() / "after"), before);
    EXPECT_EQ(pane_.format("#{alternate_on}"), "0");
}

char TerminalProgramTest::processState() const {
    const std::string stat = readFile("/proc/" + std::to_string(pid_) + "/stat");
    // The command name stands in parentheses and may hold a ')' itself, so the last one counts. In
    // "123 (name) S 1" the state is two characters further on. A process that is gone has no such
    // file, which reads as empty and gives ' '.
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? ' ' : stat[close + 2];
}

bool TerminalProgramTest::waitForProcessState(const std::string& states,
                                              std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The state is read before the clock, so even a timeout of zero looks once.
    while (states.find(processState()) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void TerminalProgramTest::signalProgram(int signal) const {
    ASSERT_EQ(::kill(pid_, signal), 0);
}

bool TerminalProgramTest::waitForDump(const Dump& dump) const {
    return pane_.waitForScreen(
        [&](const std::vector<std::string>& screen) { return showsDump(screen, dump); });
}

}  // namespace bigdeal
