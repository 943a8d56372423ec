// What the terminal host draws, read back from a tmux pane: the doors' slats, the boxes'
// insides, the character under the line editor's cursor, the colours a terminal is sent, and
// the pixel picture of a terminal that speaks kitty's graphics protocol, and the margins in GNU
// screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <thread>

#include "GraphicsDecoding.h"
#include "PaneCells.h"
#include "TerminalProgram.h"
#include "backends/terminal/PixelPicture.h"
#include "support/PngFiles.h"
#include "support/ProcessState.h"
#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal {
namespace {

using std::chrono::seconds;
using support::readFile;
using support::scaled;
using support::settleLimit;

/// Five rounds that keep box 1, each contestant named, and the standings: the keys that
/// lead to the first finalist's door question.
const std::string kKeysToTheDoors =
    "aAnna\r1\r1\r1\r1\rwaBernd\r1\r1\r1\r1\rwaCarla\r1\r1\r1\r1\rwaDora\r1\r1\r1\r1\r"
    "waEmil\r1\r1\r1\r1\rwbw";

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kDarkGrey{85, 85, 85};

class TerminalPicture : public TerminalProgramTest {
  protected:
    std::vector<std::vector<PaneCell>> cells() const {
        return paneCellsOf(pane_.screenWithColours());
    }

    /// Starts the program and answers the first round's heading and name prompt, up to the
    /// question for a box.
    void reachTheBoxQuestion(const ProgramStart& start = {}) {
        ASSERT_NO_FATAL_FAILURE(startProgram(start));
        ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
        typeKeys("aAnna\r");
        ASSERT_TRUE(pane_.waitForText("Welche Kiste m\u00f6chten Sie?")) << joined(pane_.screen());
    }

    void endProgram() {
        signalProgram(SIGTERM);
        // Ended by the signal, after the terminal is given back.
        EXPECT_EQ(exitStatus(), "143\n");
    }
};

/// The cells of a row that show one of the colours, in the order of their columns.
std::vector<PaneCell> cellsShowing(const std::vector<PaneCell>& row, Rgb dark, Rgb light) {
    std::vector<PaneCell> found;
    for (const PaneCell& cell : row) {
        const std::vector<Rgb> colours = cell.shownColours();
        if (std::any_of(colours.begin(), colours.end(),
                        [&](Rgb c) { return c == dark || c == light; })) {
            found.push_back(cell);
        }
    }
    return found;
}

bool sameCells(const std::vector<PaneCell>& a, const std::vector<PaneCell>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PaneCell& x, const PaneCell& y) {
                          return x.character == y.character && x.shownColours() == y.shownColours();
                      });
}

struct DoorColours {
    const char* name;
    Rgb dark;
    Rgb light;
};

TEST_F(TerminalPicture, EveryDoorShowsItsSlatsAsColumnsOfItsTwoColours) {
    startProgram();
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    typeKeys(kKeysToTheDoors);
    ASSERT_TRUE(pane_.waitForText("Welches Tor nehmen Sie, Anna?", scaled(seconds(30))))
        << joined(pane_.screen());
    const auto rows = cells();
    const DoorColours doors[] = {{"TOR 1", {170, 0, 0}, {255, 85, 85}},
                                 {"TOR 2", {0, 0, 170}, {85, 85, 255}},
                                 {"TOR 3", {0, 170, 0}, {85, 255, 85}}};
    for (const DoorColours& door : doors) {
        std::vector<std::vector<PaneCell>> body;
        for (const auto& row : rows) {
            std::vector<PaneCell> found = cellsShowing(row, door.dark, door.light);
            if (found.size() >= 10) {
                body.push_back(std::move(found));
            }
        }
        ASSERT_GE(body.size(), 10u) << door.name;
        // The rows between the door's top and bottom edge.
        for (std::size_t i = 1; i + 1 < body.size(); ++i) {
            int dark = 0;
            int light = 0;
            for (const PaneCell& cell : body[i]) {
                const std::vector<Rgb> colours = cell.shownColours();
                dark += std::count(colours.begin(), colours.end(), door.dark) > 0 ? 1 : 0;
                light += std::count(colours.begin(), colours.end(), door.light) > 0 ? 1 : 0;
            }
            EXPECT_GE(dark, 5) << door.name << ", row " << i;
            EXPECT_GE(light, 5) << door.name << ", row " << i;
            EXPECT_TRUE(sameCells(body[i], body[1])) << door.name << ", row " << i;
        }
    }
    endProgram();
}

TEST_F(TerminalPicture, TheInsideOfABoxIsBlanksOnItsColour) {
    ASSERT_NO_FATAL_FAILURE(reachTheBoxQuestion());
    const auto rows = cells();
    const auto background = [&](std::size_t row, std::size_t column) -> std::optional<Rgb> {
        if (row >= rows.size() || column >= rows[row].size()) {
            return std::nullopt;
        }
        return rows[row][column].background;
    };
    std::map<std::string, int> insideCells;
    for (std::size_t row = 1; row < rows.size(); ++row) {
        for (std::size_t column = 1; column < rows[row].size(); ++column) {
            const PaneCell& cell = rows[row][column];
            EXPECT_NE(cell.character, U'\u2588') << "the full block at " << row << "," << column;
            const std::optional<Rgb> colour = cell.background;
            if (!colour || *colour == kBlack || *colour == kWhite ||
                background(row - 1, column) != colour || background(row + 1, column) != colour ||
                background(row, column - 1) != colour || background(row, column + 1) != colour) {
                continue;
            }
            EXPECT_EQ(cell.character, U' ') << row << "," << column;
            ++insideCells[std::to_string(colour->red) + "," + std::to_string(colour->green) + "," +
                          std::to_string(colour->blue)];
        }
    }
    // Both boxes, each well over a hundred cells inside.
    ASSERT_EQ(insideCells.size(), 2u);
    for (const auto& [colour, count] : insideCells) {
        EXPECT_GT(count, 100) << colour;
    }
    endProgram();
}

TEST_F(TerminalPicture, TheCursorShowsTheCharacterUnderItInBothModes) {
    startProgram();
    ASSERT_TRUE(pane_.waitForText("Runde 1")) << joined(pane_.screen());
    typeKeys("aHans");
    ASSERT_TRUE(pane_.waitForText("Ihr Name? Hans")) << joined(pane_.screen());
    const auto cellAfterPrompt = [&](std::size_t offset) -> std::optional<PaneCell> {
        for (const auto& row : cells()) {
            std::u32string text;
            for (const PaneCell& cell : row) {
                text.push_back(cell.character);
            }
            const std::size_t at = text.find(U"Ihr Name? ");
            if (at != std::u32string::npos && at + 10 + offset < row.size()) {
                return row[at + 10 + offset];
            }
        }
        return std::nullopt;
    };
    pane_.sendKeys({"Left"});
    // Overtype: the 's' in reverse video.
    ASSERT_TRUE(pane_.waitForScreen([&](const auto&) {
        const auto cell = cellAfterPrompt(3);
        return cell && cell->character == U's' && cell->foreground == kBlack &&
               cell->background == kWhite;
    })) << pane_.screenWithColours();
    pane_.sendKeys({"Insert"});
    // Insert: the 's' in its colour, underlined, on dark grey.
    ASSERT_TRUE(pane_.waitForScreen([&](const auto&) {
        const auto cell = cellAfterPrompt(3);
        return cell && cell->character == U's' && cell->underline && cell->foreground == kWhite &&
               cell->background == kDarkGrey;
    })) << pane_.screenWithColours();
    EXPECT_TRUE(pane_.waitForText("Ihr Name? Hans"));
    endProgram();
}

/// The numbers of every SGR sequence in the bytes.
std::vector<int> sgrNumbers(const std::string& bytes) {
    std::vector<int> numbers;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || bytes[end] != 'm') {
            continue;
        }
        std::size_t start = at + 2;
        while (start <= end) {
            const std::size_t stop = std::min(bytes.find(';', start), end);
            numbers.push_back(stop > start ? std::stoi(bytes.substr(start, stop - start)) : 0);
            start = stop + 1;
        }
    }
    return numbers;
}

bool isStandardColourNumber(int n) {
    return (n >= 30 && n <= 37) || (n >= 40 && n <= 47) || (n >= 90 && n <= 97) ||
           (n >= 100 && n <= 107);
}

class TerminalStandardColours : public TerminalPicture,
                                public ::testing::WithParamInterface<const char*> {};

TEST_P(TerminalStandardColours, OnlyTheSixteenColoursAreSent) {
    ProgramStart start;
    start.environment = std::string("unset COLORTERM\nexport TERM=") + GetParam() + "\n";
    start.recordOutput = true;
    ASSERT_NO_FATAL_FAILURE(reachTheBoxQuestion(start));
    endProgram();
    const std::string output = readFile(pane_.folder() / "output");
    const std::vector<int> numbers = sgrNumbers(output);
    int colours = 0;
    for (const int n : numbers) {
        EXPECT_TRUE(n == 0 || n == 4 || n == 24 || isStandardColourNumber(n)) << n;
        colours += isStandardColourNumber(n) ? 1 : 0;
    }
    EXPECT_GT(colours, 10);
    EXPECT_EQ(output.find("38;5;"), std::string::npos);
    EXPECT_EQ(output.find("38;2;"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalStandardColours, ::testing::Values("xterm", "linux"),
                         [](const auto& testInfo) { return std::string(testInfo.param); });

TEST_F(TerminalPicture, KittyGraphicsDrawTheDumpsPixels) {
    const std::vector<Dump> dumps = headlessDumps(pane_.folder(), "aAnna\r");
    const auto asking = std::find_if(dumps.begin(), dumps.end(), [](const Dump& dump) {
        return !dump.rows.empty() && dump.rows[0].find("Welche Kiste") != std::string::npos;
    });
    ASSERT_NE(asking, dumps.end());
    const support::RgbImage dump = support::readRgbPng(asking->picture);
    ASSERT_EQ(dump.width, 640);
    ASSERT_EQ(dump.height, 350);

    ProgramStart start;
    start.environment += "export TERM=xterm-kitty\n";
    start.recordOutput = true;
    ASSERT_NO_FATAL_FAILURE(reachTheBoxQuestion(start));
    std::optional<KittyImage> image;
    const auto deadline = std::chrono::steady_clock::now() + settleLimit();
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        image = lastKittyImage(readFile(pane_.folder() / "output"));
    } while ((!image || image->keys["s"] == "0") && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(image.has_value()) << "no kitty image was sent";
    endProgram();

    // The image covers the 80 × 25 cells; the picture in it, at 4:3, comes from the dump's
    // pixels, each from its nearest one.
    EXPECT_EQ(image->keys["c"], "80");
    EXPECT_EQ(image->keys["r"], "25");
    EXPECT_EQ(image->keys["q"], "2");
    const int width = std::stoi(image->keys["s"]);
    const int height = std::stoi(image->keys["v"]);
    const PicturePlacement placement = placementOf({100, 30}, {width / 80 * 100, height / 25 * 30});
    ASSERT_EQ(placement.widthPixels, width);
    ASSERT_EQ(placement.heightPixels, height);
    EXPECT_NEAR(placement.pictureWidth * 3.0 / placement.pictureHeight, 4.0, 0.01);
    // The line editor's cursor, which the headless host does not draw, is left out.
    const auto [cursorRow, cursorColumn] = asking->cursor();
    int differences = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int px = x - placement.pictureLeft;
            const int py = y - placement.pictureTop;
            Rgb wanted = kBlack;
            if (px >= 0 && py >= 0 && px < placement.pictureWidth && py < placement.pictureHeight) {
                const int sx = px * dump.width / placement.pictureWidth;
                const int sy = py * dump.height / placement.pictureHeight;
                if (sy / 14 == cursorRow - 1 && sx / 8 == cursorColumn - 1) {
                    continue;
                }
                const std::size_t at = static_cast<std::size_t>(sy * dump.width + sx) * 3;
                wanted = {dump.rgb[at], dump.rgb[at + 1], dump.rgb[at + 2]};
            }
            const std::size_t at = static_cast<std::size_t>(y * width + x) * 3;
            const Rgb shown{image->rgb[at], image->rgb[at + 1], image->rgb[at + 2]};
            differences += shown == wanted ? 0 : 1;
        }
    }
    EXPECT_EQ(differences, 0);
}

// GNU screen erases in its own colours, not the background in force (no `bce`): the cells
// beside the grid are colour 0 all the same, never the terminal's own background.
TEST(GnuScreen, ShowsTheCellsBesideTheGridInColourZero) {
    if (!tmuxAvailable() || !support::toolExists("screen")) {
        GTEST_SKIP() << "tmux or GNU screen is not installed";
    }
    TmuxPane pane;
    // Without autodetach, screen ends its session when the pane goes, instead of keeping it
    // (and the program in it) running in the background.
    support::writeFile(pane.folder() / "screenrc", "startup_message off\nautodetach off\n");
    pane.start("unset COLORTERM\nexec screen -q -c " + (pane.folder() / "screenrc").string() + " " +
               kBinary + " --terminal --time " + kTime + "\n");
    ASSERT_TRUE(pane.waitForText("Runde 1")) << joined(pane.screen());
    const std::string capture = pane.screenWithColours();
    EXPECT_TRUE(capture.starts_with("\x1b[40m")) << capture;
    EXPECT_EQ(capture.find("\x1b[49m"), std::string::npos) << capture;
    // The session ends with its pane: neither screen nor the program in it is left running.
    pane.killServer();
    EXPECT_TRUE(support::awaitNoProcessNaming(pane.folder().string(), support::settleLimit()));
}

}  // namespace
}  // namespace bigdeal
