// The program played in a tmux pane with the terminal host: it shows what the headless host
// shows for the same keys, and every way out leaves the terminal's settings as they were; a
// game recorded there replays headless to the screens that were seen, a replay watched there
// goes on by itself under a note, waits at its end, and ends at once when asked to, even while
// it waits for a pipe, and a show continued there goes on at once where its record ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "TerminalProgram.h"
#include "files/Descriptor.h"
#include "relay/ReplayFormat.h"
#include "support/RecordedKeys.h"
#include "support/RunProgram.h"
#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;
using support::readFile;
using support::settleLimit;
using support::waitForFile;

/// The headless replay's dumps of a record, in order.
std::vector<Dump> replayDumps(const std::filesystem::path& folder,
                              const std::filesystem::path& record) {
    const std::filesystem::path dumps = folder / "replay-dumps";
    support::runBigdeal({"--headless", "--replay", record.string(), "--dump", dumps.string()}, "");
    return support::readDumps(dumps);
}

/// The dump with a watched replay's note over the end of its bottom row.
Dump withNote(Dump dump, const std::string& note) {
    std::string& bottom = dump.rows.back();
    // Rows and note are UTF-8: the note covers as many characters as it has, not bytes.
    auto isCharacterStart = [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    };
    const auto characters = std::count_if(note.begin(), note.end(), isCharacterStart) + 2;
    std::size_t start = bottom.size();
    for (long counted = 0; counted < characters && start > 0;) {
        --start;
        counted += isCharacterStart(bottom[start]) ? 1 : 0;
    }
    bottom.replace(start, std::string::npos, " " + note + " ");
    return dump;
}

class TerminalPlay : public TerminalProgramTest {
  protected:
    /// Breaks the line input with Ctrl+C and answers the key request after it.
    void breakAndEnd() {
        pane_.sendKeys({"C-c"});
        ASSERT_TRUE(pane_.waitForText("*Unterbrochen*")) << joined(pane_.screen());
        ASSERT_TRUE(pane_.waitForText("Beliebige Taste zum Fortsetzen dr\u00fccken"))
            << joined(pane_.screen());
        endWithAKey();
    }

    /// Answers the key request after a break. Keys typed before the program empties the
    /// keyboard queue are lost, so the key is typed until the program ends.
    void endWithAKey() {
        const auto deadline = steady_clock::now() + settleLimit();
        std::string status;
        while (status.empty() && steady_clock::now() < deadline) {
            pane_.typeText("x");
            status = waitForFile(pane_.folder() / "status", milliseconds(200));
        }
        EXPECT_EQ(status, "0\n");
    }

    /// The screen once the record holds `keys` keys and the pane has settled: the wait that
    /// the program went on to.
    std::vector<std::string> seenOnceRecorded(const std::filesystem::path& record,
                                              std::size_t keys) const {
        const auto deadline = std::chrono::steady_clock::now() + settleLimit();
        while (support::keysRecorded(record) < keys &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::vector<std::string> last = pane_.screen();
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            std::vector<std::string> shown = pane_.screen();
            if (shown == last || std::chrono::steady_clock::now() >= deadline) {
                return shown;
            }
            last = std::move(shown);
        }
    }

    /// Starts the program with these options besides --terminal.
    void startWithOptions(const std::string& options) {
        ProgramStart start;
        start.options = options;
        startProgram(start);
    }
};

TEST_F(TerminalPlay, AGameRecordedInTheTerminalReplaysHeadlessToTheScreensThatWereSeen) {
    const std::filesystem::path record = pane_.folder() / "game.replay";
    startWithOptions(std::string(" --time ") + kTime + " --record " + record.string());
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    std::vector<std::vector<std::string>> seen{seenOnceRecorded(record, 0)};
    // The heading's key, a name typed as one burst, a box typed key by key.
    pane_.typeText("a");
    seen.push_back(seenOnceRecorded(record, 1));
    pane_.typeText("J\u00fcrgen");
    pane_.sendKeys({"Enter"});
    seen.push_back(seenOnceRecorded(record, 8));
    pane_.typeText("1");
    seenOnceRecorded(record, 9);
    pane_.sendKeys({"Enter"});
    seen.push_back(seenOnceRecorded(record, 10));
    // A break in the second box question, and the key it asks for.
    pane_.sendKeys({"C-c"});
    seen.push_back(seenOnceRecorded(record, 11));
    endWithAKey();
    expectSettingsAsFound();

    const std::vector<Dump> dumps = replayDumps(pane_.folder(), record);
    ASSERT_EQ(dumps.size(), seen.size() + 1) << "a screen for every wait, then the end";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(showsDump(seen[i], dumps[i]))
            << "screen " << i + 1 << " " << dumps[i].header << "\n"
            << joined(seen[i]);
    }
    EXPECT_TRUE(dumps.back().header.starts_with("mode=9 wait=end")) << dumps.back().header;
}

/// A short game recorded headless, the heading's "a" and the name begun, and its screens.
struct ShortRecord {
    std::filesystem::path record;
    Dump heading;
    Dump end;
};

ShortRecord shortRecord(const std::filesystem::path& folder) {
    ShortRecord made{folder / "game.replay", {}, {}};
    support::runBigdeal({"--headless", "--time", kTime, "--record", made.record.string()}, "aJo");
    const std::vector<Dump> dumps = replayDumps(folder, made.record);
    made.heading = firstDump(dumps, "mode=1 wait=key:a");
    made.end = firstDump(dumps, "mode=9 wait=end");
    return made;
}

TEST_F(TerminalPlay, AReplayGoesOnByItselfUnderANoteAndWaitsAtItsEnd) {
    const ShortRecord made = shortRecord(pane_.folder());
    startWithOptions(" --replay " + made.record.string());
    ASSERT_TRUE(waitForDump(withNote(made.heading, "WIEDERHOLUNG"))) << joined(pane_.screen());
    ASSERT_TRUE(pane_.waitForScreen([&](const std::vector<std::string>& screen) {
        return showsDump(screen, withNote(made.end, "ENDE DER WIEDERHOLUNG: TASTE DRÜCKEN"));
    })) << joined(pane_.screen());
    EXPECT_EQ(waitForFile(pane_.folder() / "status", std::chrono::milliseconds(1000)), "");
    pane_.typeText("x");
    EXPECT_EQ(exitStatus(), "0\n");
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, CtrlCEndsAReplayAtOnce) {
    const ShortRecord made = shortRecord(pane_.folder());
    startWithOptions(" --replay " + made.record.string());
    ASSERT_TRUE(waitForDump(withNote(made.heading, "WIEDERHOLUNG"))) << joined(pane_.screen());
    pane_.sendKeys({"C-c"});
    EXPECT_EQ(waitForFile(pane_.folder() / "status", support::endLimit()), "0\n");
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, AShowContinuedGoesOnInTheTerminalWhereItsRecordEnds) {
    const ShortRecord made = shortRecord(pane_.folder());
    const std::string recorded = readFile(made.record);
    const Dump typedName = lastDump(headlessDumps(pane_.folder(), "aJohann"), "mode=9");
    startWithOptions(" --continue " + made.record.string());
    // At once where the record ends: the name begun, without the note of a replay.
    ASSERT_TRUE(waitForDump(made.end)) << joined(pane_.screen());
    pane_.typeText("hann");
    ASSERT_TRUE(waitForDump(typedName)) << joined(pane_.screen());
    // A break ends the show at once, as where the record was begun: a script played it.
    pane_.sendKeys({"C-c"});
    EXPECT_EQ(waitForFile(pane_.folder() / "status", support::endLimit()), "0\n");
    expectSettingsAsFound();
    const std::string continued = readFile(made.record);
    EXPECT_TRUE(continued.starts_with(recorded));
    EXPECT_NE(continued.find("hann", recorded.size()), std::string::npos);
}

/// A way to end a watched replay, and how the shell sees the program end.
struct ReplayStop {
    const char* name;
    int signal;  ///< 0: Ctrl+C typed
    const char* status;
};

void PrintTo(const ReplayStop& stop, std::ostream* os) {
    *os << stop.name;
}

class QuietReplay : public TerminalPlay, public ::testing::WithParamInterface<ReplayStop> {};

/// A replay read from a pipe whose writer sent a game's first keys and then goes quiet: the
/// program waits for more, and each way to end it ends it at once.
TEST_P(QuietReplay, EndsAtOnce) {
    const ShortRecord made = shortRecord(pane_.folder());
    const std::filesystem::path pipe = pane_.folder() / "replay.fifo";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Open for writing until the test ends, so that the replay never comes to its end.
    const Descriptor writer(::open(pipe.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(writer);
    // The name typed, then the mark of a poll that found no key, so that the name is shown
    // before the replay waits for more.
    const std::string bytes = readFile(made.record) + std::string(emptyQueueMark());
    ASSERT_EQ(::write(writer.get(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
    startWithOptions(" --replay " + pipe.string());
    ASSERT_TRUE(pane_.waitForText("Ihr Name? Jo")) << joined(pane_.screen());
    ASSERT_TRUE(waitForProcessState("S"));
    if (GetParam().signal == 0) {
        pane_.sendKeys({"C-c"});
    } else {
        signalProgram(GetParam().signal);
    }
    EXPECT_EQ(waitForFile(pane_.folder() / "status", support::endLimit()),
              std::string(GetParam().status) + "\n");
    expectSettingsAsFound();
}

INSTANTIATE_TEST_SUITE_P(Stops, QuietReplay,
                         ::testing::Values(ReplayStop{"CtrlC", 0, "0"},
                                           ReplayStop{"Interrupt", SIGINT, "0"},
                                           ReplayStop{"Terminate", SIGTERM, "143"},
                                           ReplayStop{"HangUp", SIGHUP, "129"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TerminalPlay, ShowsWhatTheHeadlessHostShowsForTheSameKeys) {
    const std::vector<Dump> dumps = headlessDumps(pane_.folder(), "aHans");
    const Dump heading = firstDump(dumps, "mode=1 wait=key:a");
    const Dump namePrompt = firstDump(dumps, "mode=9 wait=line");
    const Dump typedName = lastDump(dumps, "mode=9");
    startProgram();
    ASSERT_TRUE(waitForDump(heading)) << joined(pane_.screen());
    EXPECT_EQ(pane_.format("#{alternate_on}"), "1");
    EXPECT_EQ(pane_.format("#{cursor_flag}"), "0");
    // Wrong keys and keys without a character are dropped by the key-wait.
    pane_.sendKeys({"A", "Escape", "Up", "F1"});
    pane_.typeText("a");
    ASSERT_TRUE(waitForDump(namePrompt)) << joined(pane_.screen());
    pane_.typeText("Hans");
    ASSERT_TRUE(waitForDump(typedName)) << joined(pane_.screen());
    breakAndEnd();
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, EditingKeysAndUmlautsArriveAsTheirKeyTexts) {
    startProgram();
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    pane_.typeText("a");
    ASSERT_TRUE(pane_.waitForText("Ihr Name? ")) << joined(pane_.screen());
    pane_.typeText("M\u00fcxler");
    pane_.sendKeys({"Home", "Right", "Right", "Delete", "End", "Left", "BSpace", "End"});
    // Müxler → Müler after Delete → Mülr after Backspace before the last letter.
    ASSERT_TRUE(pane_.waitForText("Ihr Name? M\u00fclr")) << joined(pane_.screen());
    // A lone Esc, once the terminal is quiet, is the Esc key: it empties the line.
    pane_.sendKeys({"Escape"});
    ASSERT_TRUE(pane_.waitForText("Ihr Name?       ")) << joined(pane_.screen());
    pane_.typeText("Jo");
    ASSERT_TRUE(pane_.waitForText("Ihr Name? Jo    ")) << joined(pane_.screen());
    breakAndEnd();
    expectSettingsAsFound();
}

struct SignalCase {
    const char* name;
    int signal;
    const char* status;  ///< as the shell reports it
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalSignals : public TerminalPlay, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(TerminalSignals, LeaveTheTerminalAsFound) {
    startProgram();
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    signalProgram(GetParam().signal);
    EXPECT_EQ(exitStatus(), std::string(GetParam().status) + "\n");
    expectSettingsAsFound();
}

/// The signals from outside that end a program by themselves, and how the shell sees the
/// program end: by that signal, after the terminal is given back. The requests to end and
/// SIGQUIT are the fault matrix's, at every kind of wait. AddressSanitizer takes SIGSEGV
/// itself, reporting and exiting with 1, so that case is for plain builds.
const SignalCase kSignalCases[] = {
    {"abort", SIGABRT, "134"},
    {"illegalInstruction", SIGILL, "132"},
    {"user1", SIGUSR1, "138"},
    {"user2", SIGUSR2, "140"},
    {"alarm", SIGALRM, "142"},
    {"virtualAlarm", SIGVTALRM, "154"},
    {"profilingTimer", SIGPROF, "155"},
    {"processorTimeLimit", SIGXCPU, "152"},
    {"realTime", 40, "168"},
#ifndef __SANITIZE_ADDRESS__
    {"segmentationFault", SIGSEGV, "139"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignals, ::testing::ValuesIn(kSignalCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(TerminalPlay, SuspendGivesTheShellItsTerminalAndResumeRedraws) {
    startProgram();
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    const std::string tty = pane_.format("#{pane_tty}");
    signalProgram(SIGTSTP);
    ASSERT_TRUE(waitForProcessState("T")) << "state " << processState();
    EXPECT_EQ(support::runCommand({"stty", "-g", "-F", tty}).standardOutput,
              readFile(pane_.folder() / "before"));
    EXPECT_EQ(pane_.format("#{alternate_on}"), "0");
    EXPECT_EQ(pane_.format("#{cursor_flag}"), "1");
    resumeInForeground();
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    EXPECT_EQ(pane_.format("#{alternate_on}"), "1");
    // Raw mode again: one key without Enter is read.
    pane_.typeText("a");
    ASSERT_TRUE(pane_.waitForText("Ihr Name? ")) << joined(pane_.screen());
    breakAndEnd();
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, SmallTerminalAsksToEnlargeAndRedrawsWhenLargeEnough) {
    const Dump heading = firstDump(headlessDumps(pane_.folder(), "a"), "mode=1 wait=key:a");
    startProgram();
    ASSERT_TRUE(waitForDump(heading)) << joined(pane_.screen());
    pane_.resize(70, 20);
    ASSERT_TRUE(pane_.waitForText("Bitte vergr\u00f6\u00dfern Sie das Fenster"))
        << joined(pane_.screen());
    ASSERT_TRUE(pane_.waitForText("70 \u00d7 20")) << joined(pane_.screen());
    pane_.resize(100, 30);
    ASSERT_TRUE(waitForDump(heading)) << joined(pane_.screen());
    signalProgram(SIGTERM);
    // Ended by the signal, after the terminal is given back.
    EXPECT_EQ(exitStatus(), "143\n");
    expectSettingsAsFound();
}

// A terminal that shrinks keeps the row of the cursor on the screen: resting in the row where the
// shell left it, the hidden cursor makes it scroll the shell's lines no more than the shell's own
// cursor would.
TEST_F(TerminalPlay, TheHiddenCursorRestsInTheShellsRowBetweenPictures) {
    const std::vector<Dump> dumps = headlessDumps(pane_.folder(), "a");
    const Dump heading = firstDump(dumps, "mode=1 wait=key:a");
    const Dump namePrompt = lastDump(dumps, "mode=9");
    ProgramStart start;
    start.prefix = "printf \"one\\ntwo\\nthree\\n\"; ";
    startProgram(start);
    const auto cursor = [&] { return pane_.format("#{cursor_x},#{cursor_y}"); };
    ASSERT_TRUE(waitForDump(heading)) << joined(pane_.screen());
    EXPECT_EQ(cursor(), "0,3") << "at the first picture";
    pane_.typeText("a");
    ASSERT_TRUE(waitForDump(namePrompt)) << joined(pane_.screen());
    EXPECT_EQ(cursor(), "0,3") << "after a change";
    pane_.resize(90, 27);
    ASSERT_TRUE(waitForDump(namePrompt)) << joined(pane_.screen());
    EXPECT_EQ(cursor(), "0,3") << "after a resize";
    signalProgram(SIGTERM);
    EXPECT_EQ(exitStatus(), "143\n");
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, FileSizeLimitSignalLeavesThePlayAlone) {
    // The program ignores it, so that a write past the limit fails and is reported instead.
    startProgram();
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    signalProgram(SIGXFSZ);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(std::string(" Z").find(processState()), std::string::npos) << "it ended";
    EXPECT_EQ(pane_.format("#{alternate_on}"), "1");
    pane_.typeText("a");
    ASSERT_TRUE(pane_.waitForText("Ihr Name? ")) << joined(pane_.screen());
    signalProgram(SIGTERM);
    // Ended by the signal, after the terminal is given back.
    EXPECT_EQ(exitStatus(), "143\n");
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, CtrlCAtAKeyWaitEndsTheProgram) {
    startProgram();
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    pane_.sendKeys({"C-c"});
    EXPECT_EQ(exitStatus(), "0\n");
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, AKeyPressedWhileTheTerminalIsTooSmallIsReadOnceItIsLargeEnough) {
    ProgramStart start;
    start.recordOutput = true;
    startProgram(start);
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    pane_.resize(60, 20);
    ASSERT_TRUE(pane_.waitForText("(jetzt 60 \u00d7 20).")) << joined(pane_.screen());
    pane_.typeText("a");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pane_.resize(100, 30);
    ASSERT_TRUE(pane_.waitForText("Ihr Name? ")) << joined(pane_.screen());
    // Enlarged, the terminal shows the key-wait again before the key is read.
    const std::string output = readFile(pane_.folder() / "output");
    const std::size_t request = output.rfind("(jetzt 60 \u00d7 20).");
    ASSERT_NE(request, std::string::npos);
    EXPECT_NE(output.find("Runde 1", request), std::string::npos);
    signalProgram(SIGTERM);
    // Ended by the signal, after the terminal is given back.
    EXPECT_EQ(exitStatus(), "143\n");
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, CtrlCWhileTheTerminalIsTooSmallEndsTheProgram) {
    startProgram();
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    pane_.typeText("a");
    ASSERT_TRUE(pane_.waitForText("Ihr Name? ")) << joined(pane_.screen());
    pane_.resize(60, 20);
    ASSERT_TRUE(pane_.waitForText("(jetzt 60 \u00d7 20).")) << joined(pane_.screen());
    pane_.typeText("Jo");
    pane_.sendKeys({"C-c"});
    EXPECT_EQ(exitStatus(), "0\n");
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, EscDelayGivesASlowSequenceItsTime) {
    ProgramStart start;
    start.environment += "export ESCDELAY=3000\n";
    startProgram(start);
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    pane_.typeText("aJo");
    ASSERT_TRUE(pane_.waitForText("Ihr Name? Jo")) << joined(pane_.screen());
    // Esc and, 400 ms later but within ESCDELAY, "[D": one key, ←, that moves onto the 'o'.
    pane_.sendKeys({"Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    pane_.typeText("[D");
    pane_.typeText("X");
    ASSERT_TRUE(pane_.waitForText("Ihr Name? JX ")) << joined(pane_.screen());
    breakAndEnd();
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, ClosedStandardInputReadsAsEmpty) {
    ProgramStart start;
    start.redirect = " <&-";
    startProgram(start);
    EXPECT_EQ(exitStatus(), "0\n");
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, KeysThatCannotBeReadFailTheRun) {
    ProgramStart start;
    start.redirect = " < /tmp 2> " + (pane_.folder() / "errors").string();
    startProgram(start);
    EXPECT_EQ(exitStatus(), "1\n");
    EXPECT_EQ(readFile(pane_.folder() / "errors"),
              "bigdeal: cannot read the keys from standard input: Is a directory\n");
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, KeysFromAPipeWhileThePictureGoesToTheTerminal) {
    const std::filesystem::path keys = pane_.folder() / "keys";
    ASSERT_EQ(::mkfifo(keys.c_str(), 0600), 0);
    ProgramStart start;
    start.redirect = " < " + keys.string();
    startProgram(start);
    int writer = -1;
    const auto deadline = std::chrono::steady_clock::now() + settleLimit();
    while (writer < 0 && std::chrono::steady_clock::now() < deadline) {
        writer = ::open(keys.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(writer, 0);
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    ASSERT_EQ(::write(writer, "a", 1), 1);
    ASSERT_TRUE(pane_.waitForText("Ihr Name? ")) << joined(pane_.screen());
    ASSERT_EQ(::write(writer, "Jo", 2), 2);
    ASSERT_TRUE(pane_.waitForText("Ihr Name? Jo")) << joined(pane_.screen());
    // Ctrl+C on the terminal, which is not in raw mode, is the interrupt signal.
    pane_.sendKeys({"C-c"});
    EXPECT_EQ(exitStatus(), "0\n");
    ::close(writer);
    expectSettingsAsFound();
}

TEST_F(TerminalPlay, EndOfPipedKeysEndsTheProgram) {
    const std::filesystem::path keys = pane_.folder() / "keys";
    support::writeFile(keys, "a");
    ProgramStart start;
    start.redirect = " < " + keys.string();
    startProgram(start);
    EXPECT_EQ(exitStatus(), "0\n");
    expectSettingsAsFound();
}

// Which depth the environment announces is the unit tests' table; end to end, in a tmux pane,
// whose terminal is "tmux-256color", the depth without COLORTERM is the 256-colour palette's.
TEST_F(TerminalPlay, WithoutAnAnnouncedDepthThePalettesColoursAreSent) {
    ProgramStart start;
    start.environment = "unset COLORTERM\n";
    startProgram(start);
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    EXPECT_NE(pane_.screenWithColours().find("38;5;231"), std::string::npos)
        << "the heading's white";
    signalProgram(SIGTERM);
    // Ended by the signal, after the terminal is given back.
    EXPECT_EQ(exitStatus(), "143\n");
}

}  // namespace
}  // namespace bigdeal
