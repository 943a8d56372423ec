// The terminal host in real terminal emulators on a virtual X display: mlterm, which draws
// sixels, xterm as a VT340 with a TERM that names no graphics, so that only asking finds its
// sixels, and kitty (on software OpenGL), which takes its images and their patches. Screenshots of
// the name prompt and of the final's doors are the dumps' pictures, from the top row down: nothing
// scrolled, the picture in place.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TerminalProgram.h"
#include "support/GoldenGames.h"
#include "support/Keys.h"
#include "support/PngFiles.h"
#include "support/ProcessState.h"
#include "support/RecordedKeys.h"
#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

extern char** environ;

namespace bigdeal {
namespace {

using support::Launch;
using support::RgbImage;
using support::SpawnedProgram;

/// Where the dump's picture stands in a screenshot, and how well it matches there.
struct Match {
    double share = 0;  ///< of the dump's coloured pixels shown in their colour
    int left = 0;      ///< the terminal's top left pixel in the screenshot
    int top = 0;
};

bool near(const std::uint8_t* a, const std::uint8_t* b) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int{a[i]} - int{b[i]}) > 4) {
            return false;
        }
    }
    return true;
}

/// Looks for the dump's picture as the terminal host draws it (4:3 over 80 × 25 cells of any
/// size, from the terminal's top left corner, each pixel from its nearest one of the dump)
/// near the screenshot's top left corner. A screen scrolled by a row would put it above that
/// corner, out of reach. Only the dump's coloured pixels are compared, so that a black window
/// matches nothing.
Match findDump(const RgbImage& shot, const RgbImage& dump) {
    std::vector<std::pair<int, int>> samples;
    for (int y = 0; y < dump.height; ++y) {
        for (int x = 0; x < dump.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * dump.width + x) * 3;
            if (dump.rgb[at] != 0 || dump.rgb[at + 1] != 0 || dump.rgb[at + 2] != 0) {
                samples.emplace_back(x, y);
            }
        }
    }
    std::shuffle(samples.begin(), samples.end(), std::mt19937(5));
    const auto shareAt = [&](int cellWidth, int cellHeight, int left, int top, int wanted) {
        int pictureWidth = 80 * cellWidth;
        int pictureHeight = 25 * cellHeight;
        if (pictureWidth * 3 >= pictureHeight * 4) {
            pictureWidth = pictureHeight * 4 / 3;
        } else {
            pictureHeight = pictureWidth * 3 / 4;
        }
        const int pictureLeft = left + (80 * cellWidth - pictureWidth) / 2;
        const int pictureTop = top + (25 * cellHeight - pictureHeight) / 2;
        int compared = 0;
        int shown = 0;
        for (const auto& [sourceX, sourceY] : samples) {
            // The first pixel of the picture taken from this one of the dump, if any is.
            const int x = (sourceX * pictureWidth + dump.width - 1) / dump.width;
            const int y = (sourceY * pictureHeight + dump.height - 1) / dump.height;
            if (x * dump.width / pictureWidth != sourceX ||
                y * dump.height / pictureHeight != sourceY) {
                continue;
            }
            const int sx = pictureLeft + x;
            const int sy = pictureTop + y;
            if (sx < shot.width && sy < shot.height &&
                near(&shot.rgb[static_cast<std::size_t>(sy * shot.width + sx) * 3],
                     &dump.rgb[static_cast<std::size_t>(sourceY * dump.width + sourceX) * 3])) {
                ++shown;
            }
            if (++compared == wanted) {
                break;
            }
        }
        return compared == 0 ? 0.0 : static_cast<double>(shown) / compared;
    };
    Match best;
    for (int cellHeight = 10; cellHeight <= 30; ++cellHeight) {
        for (int cellWidth = 5; cellWidth <= 16; ++cellWidth) {
            for (int top = 0; top <= 10; ++top) {
                for (int left = 0; left <= 30; ++left) {
                    if (shareAt(cellWidth, cellHeight, left, top, 30) < 0.8) {
                        continue;
                    }
                    const double share = shareAt(cellWidth, cellHeight, left, top, 3000);
                    if (share > best.share) {
                        best = {share, left, top};
                    }
                }
            }
        }
    }
    return best;
}

/// The program as a terminal's command, at the time of day.
std::vector<std::string> programAt(const std::string& time) {
    return {kBinary, "--terminal", "--time", time};
}

/// One terminal emulator with a command in it, on an X server of its own.
class RealTerminal {
  public:
    RealTerminal(const std::vector<std::string>& terminal, const std::vector<std::string>& extra,
                 const std::vector<std::string>& command) {
        std::array<int, 2> ready{};
        if (::pipe2(ready.data(), O_CLOEXEC) != 0) {
            return;
        }
        Launch server;
        server.program = "Xvfb";
        server.arguments = {"-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
        server.passed = {ready[1]};
        server.ownGroup = true;
        server_ = std::make_unique<SpawnedProgram>(server);
        ::close(ready[1]);
        std::string number;
        char c = 0;
        while (::read(ready[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(ready[0]);
        if (number.empty()) {
            return;
        }
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string entry(*variable);
            if (!entry.starts_with("DISPLAY=") && !entry.starts_with("TERM=") &&
                !entry.starts_with("COLORTERM=")) {
                environment_.push_back(entry);
            }
        }
        environment_.push_back("DISPLAY=:" + number);
        environment_.insert(environment_.end(), extra.begin(), extra.end());
        Launch launch;
        launch.program = terminal[0];
        launch.arguments.assign(terminal.begin() + 1, terminal.end());
        launch.arguments.push_back("-e");
        launch.arguments.insert(launch.arguments.end(), command.begin(), command.end());
        launch.environment = environment_;
        launch.ownGroup = true;
        terminal_ = std::make_unique<SpawnedProgram>(launch);
        const support::ProgramResult window =
            support::runCommand({"xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                 std::to_string(terminal_->pid())},
                                environment_);
        window_ = window.standardOutput.substr(0, window.standardOutput.find('\n'));
    }

    bool ok() const { return !window_.empty(); }

    /// Types the keys of a key script into the terminal's window.
    void type(const std::string& keys) const {
        support::runCommand({"xdotool", "windowfocus", "--sync", window_}, environment_);
        for (std::size_t at = 0; at < keys.size();) {
            const std::size_t enter = std::min(keys.find('\r', at), keys.size());
            if (enter > at) {
                support::runCommand({"xdotool", "type", "--delay", "20", "--window", window_,
                                     keys.substr(at, enter - at)},
                                    environment_);
            }
            if (enter < keys.size()) {
                support::runCommand({"xdotool", "key", "--window", window_, "Return"},
                                    environment_);
            }
            at = enter + 1;
        }
    }

    /// Presses the keys, named as X names them ("Insert", "ctrl+c").
    void press(const std::vector<std::string>& keys) const {
        support::runCommand({"xdotool", "windowfocus", "--sync", window_}, environment_);
        std::vector<std::string> command = {"xdotool", "key", "--delay", "20"};
        command.insert(command.end(), keys.begin(), keys.end());
        support::runCommand(command, environment_);
    }

    /// Resizes the window to the cells, and waits until it has that size.
    void resize(int columns, int rows) const {
        support::runCommand({"xdotool", "windowsize", "--sync", "--usehints", window_,
                             std::to_string(columns), std::to_string(rows)},
                            environment_);
    }

    /// What the window shows.
    RgbImage screenshot(const std::filesystem::path& file) const {
        support::runCommand({"import", "-window", window_, "PNG24:" + file.string()}, environment_);
        return support::readRgbPng(file);
    }

  private:
    std::unique_ptr<SpawnedProgram> server_;
    std::vector<std::string> environment_;
    std::unique_ptr<SpawnedProgram> terminal_;
    std::string window_;
};

struct TerminalCase {
    const char* name;
    std::vector<std::string> command;
    std::vector<std::string> environment;
};

void PrintTo(const TerminalCase& c, std::ostream* os) {
    *os << c.name;
}

class RealTerminals : public ::testing::TestWithParam<TerminalCase> {
  protected:
    /// Waits until the window shows the dump's picture; the best match seen.
    Match waitForDump(const RealTerminal& terminal, const support::Dump& dump) {
        const RgbImage wanted = support::readRgbPng(dump.picture);
        Match best;
        const auto deadline = std::chrono::steady_clock::now() + support::settleLimit();
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const Match match = findDump(terminal.screenshot(folder_.path() / "shot.png"), wanted);

            if (match.share > best.share) {
                best = match;
            }
        } while (best.share < 0.98 && std::chrono::steady_clock::now() < deadline);
        return best;
    }

    support::TemporaryFolder folder_;
};

TEST_P(RealTerminals, ShowTheNamePromptAndTheDoorsAsTheDumpsFromTheTopRow) {
    // A golden game: its first name typed, then its keys up to the doors.
    const support::GoldenGame game = support::goldenGame("cash-refused-n");
    const std::string toName = game.keys.substr(0, game.keys.find('\r'));
    const auto screens = [&](std::size_t length) {
        return support::playHeadless(game.keys.substr(0, length), game.time,
                                     folder_.path() / ("keys" + std::to_string(length)));
    };
    const support::Dump first = screens(0).front();
    const support::Dump namePrompt = screens(toName.size()).back();
    const std::vector<support::Dump> whole = screens(game.keys.size());
    const auto doors = std::ranges::find_if(whole, [](const support::Dump& dump) {
        return joined(dump.rows).find("TOR 1") != std::string::npos;
    });
    ASSERT_NE(doors, whole.end());
    // The screens reached grow with the keys: the shortest beginning that reaches the doors.
    const auto wanted = static_cast<std::size_t>(doors - whole.begin()) + 1;
    std::size_t shorter = toName.size();
    std::size_t toDoors = game.keys.size();
    while (shorter + 1 < toDoors) {
        const std::size_t middle = (shorter + toDoors) / 2;
        (screens(middle).size() - 1 >= wanted ? toDoors : shorter) = middle;
    }

    RealTerminal terminal(GetParam().command, GetParam().environment, programAt(game.time));
    ASSERT_TRUE(terminal.ok()) << "the terminal did not open its window";
    // Keys typed before the show waits would be typed ahead, which it drops.
    EXPECT_GE(waitForDump(terminal, first).share, 0.98) << "the first screen";
    terminal.type(toName);
    const Match prompt = waitForDump(terminal, namePrompt);
    EXPECT_GE(prompt.share, 0.98) << "the name prompt";
    terminal.type(game.keys.substr(toName.size(), toDoors - toName.size()));
    const Match final = waitForDump(terminal, *doors);
    EXPECT_GE(final.share, 0.98) << "the doors";
    // Both where the terminal's first cell is: nothing scrolled in between.
    EXPECT_EQ(final.left, prompt.left);
    EXPECT_EQ(final.top, prompt.top);
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, RealTerminals,
    ::testing::Values(TerminalCase{"mlterm", {"mlterm", "--geometry", "80x25"}, {}},
                      TerminalCase{"xtermAsVt340",
                                   {"xterm", "-ti", "vt340", "-geometry", "80x25"},
                                   {"TERM=xterm-256color"}},
                      TerminalCase{"kitty",
                                   {"kitty", "-o", "initial_window_width=80c", "-o",
                                    "initial_window_height=25c"},
                                   {"LIBGL_ALWAYS_SOFTWARE=1"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

/// The numbers of the rows "line N" at the top of a printed screen, in order.
std::vector<int> numberedLines(const std::string& printed) {
    std::vector<int> numbers;
    std::size_t at = 0;
    while (printed.compare(at, 5, "line ") == 0) {
        const std::size_t end = printed.find('\n', at);
        numbers.push_back(std::stoi(printed.substr(at + 5, end - at - 5)));
        if (end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    return numbers;
}

class RealTerminalResize : public ::testing::TestWithParam<int> {};

// xterm scrolls the saved main screen with the alternate one to keep the cursor's row when its
// window shrinks, and drops what goes past either edge: the program's hidden cursor at rest must
// cost the shell none of its lines where they fit the smaller window, and never the newest
// where they do not. The shell prints numbered lines, a few or more than the window holds, and
// prints the screen through xterm's printer command once the program has ended.
TEST_P(RealTerminalResize, XtermKeepsTheShellsLinesThroughAResize) {
    const int lines = GetParam();
    support::TemporaryFolder folder;
    const std::string path = folder.path().string();
    std::string script = "i=1; while [ $i -le " + std::to_string(lines) +
                         " ]; do echo \"line $i\"; i=$((i+1)); done\n";
    script += "sh -c 'echo $$ > " + path + "/pid; exec " + std::string(kBinary) +
              " --terminal --time " + kTime + "'\n";
    script += "printf '\\033[i'\n";
    script += "exec sleep 60\n";
    support::writeFile(folder.path() / "shell.sh", script);
    RealTerminal terminal(
        {"xterm", "-geometry", "100x40", "-xrm", "XTerm*printerCommand: cat > " + path + "/printed",
         "-xrm", "XTerm*printAttributes: 0"},
        {"TERM=xterm"}, {"sh", path + "/shell.sh"});
    ASSERT_TRUE(terminal.ok()) << "the terminal did not open its window";
    const std::string pid = support::waitForFile(folder.path() / "pid", support::settleLimit());
    ASSERT_FALSE(pid.empty()) << "the program did not start";
    ASSERT_TRUE(support::awaitInputWait(std::stoi(pid), support::settleLimit()));
    terminal.resize(90, 28);
    ASSERT_TRUE(support::awaitInputWait(std::stoi(pid), support::settleLimit()));
    terminal.resize(100, 40);
    ASSERT_TRUE(support::awaitInputWait(std::stoi(pid), support::settleLimit()));
    ASSERT_EQ(::kill(std::stoi(pid), SIGTERM), 0);
    const std::string file = (folder.path() / "printed").string();
    const auto deadline = std::chrono::steady_clock::now() + support::settleLimit();
    while (support::readFile(file).find('\n') == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string printed = support::readFile(file);
    const std::vector<int> shown = numberedLines(printed);
    // The last line and the lines before it that fit above the shell's row in 28 rows.
    const int first = std::max(1, lines - 25);
    ASSERT_FALSE(shown.empty()) << printed;
    EXPECT_LE(shown.front(), first) << printed;
    EXPECT_EQ(shown.back(), lines) << printed;
    for (std::size_t row = 1; row < shown.size(); ++row) {
        EXPECT_EQ(shown[row], shown[row - 1] + 1) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(ShellLines, RealTerminalResize, ::testing::Values(12, 60),
                         [](const auto& testInfo) {
                             return std::to_string(testInfo.param) + "Lines";
                         });

// st sends Insert and Delete, outside the keypad's transmit mode, as the sequences that set
// insert mode and delete a character.
TEST(RealTerminalKeys, StsInsertAndDeleteArriveAsThoseKeys) {
    support::TemporaryFolder folder;
    const std::string path = folder.path().string();
    const std::filesystem::path record = folder.path() / "game.replay";
    support::writeFile(folder.path() / "shell.sh",
                       "echo $$ > " + path + "/pid\nexec " + std::string(kBinary) +
                           " --terminal --time " + kTime + " --record " + record.string() + "\n");
    RealTerminal terminal({"st", "-g", "100x30"}, {}, {"sh", path + "/shell.sh"});
    ASSERT_TRUE(terminal.ok()) << "the terminal did not open its window";
    const std::string pid = support::waitForFile(folder.path() / "pid", support::settleLimit());
    ASSERT_FALSE(pid.empty()) << "the program did not start";
    const auto awaitKeys = [&](std::size_t keys) {
        const auto deadline = std::chrono::steady_clock::now() + support::settleLimit();
        while (support::keysRecorded(record) < keys &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return support::awaitInputWait(std::stoi(pid), support::settleLimit());
    };
    ASSERT_TRUE(awaitKeys(0));
    terminal.press({"a"});
    ASSERT_TRUE(awaitKeys(1));
    terminal.press({"Insert", "Delete", "ctrl+c"});
    ASSERT_TRUE(awaitKeys(4));
    terminal.press({"x"});
    ASSERT_TRUE(support::awaitProcessState(std::stoi(pid), " Z", support::settleLimit()));
    EXPECT_EQ(support::recordedKeys(record),
              (std::vector<std::string>{"a", support::scan(82), support::scan(83), "\x03", "x"}));
}

}  // namespace
}  // namespace bigdeal
