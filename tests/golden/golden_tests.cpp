// The golden games: each game's key script runs through the built program at the game's time
// of day, or its replay is played, and every screen the program waited on must read exactly
// as recorded and show exactly the recorded pixels: mode, size, palette and every pixel's colour
// number.
//
// BIGDEAL_UPDATE_GOLDEN=1 records the screens of the games that run instead (README.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GoldenGames.h"
#include "support/HeadlessDumps.h"
#include "support/PngFiles.h"
#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;
using support::dumpFiles;
using support::IndexedImage;
using support::lines;
using support::readFile;
using support::runBigdeal;
using support::TemporaryFolder;

const char* const kPixelsFile = "pixels.txt";

std::vector<std::string> gameNames() {
    std::vector<std::string> names;
    for (const support::GoldenGame& game : support::goldenGames()) {
        names.push_back(game.name);
    }
    return names;
}

/// The lines in which two dumps differ, each as expected and as shown; the first line is the
/// header with the mode, the wait and the cursor, the others are text rows 1 to 25.
std::string describeDifference(const std::string& expected, const std::string& actual) {
    const std::vector<std::string> want = lines(expected);
    const std::vector<std::string> got = lines(actual);
    std::ostringstream out;
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const std::string wantLine = i < want.size() ? want[i] : "(missing)";
        const std::string gotLine = i < got.size() ? got[i] : "(missing)";
        if (wantLine != gotLine) {
            out << (i == 0 ? std::string("  header") : "  row " + std::to_string(i)) << "\n"
                << "    expected |" << wantLine << "|\n"
                << "    shown    |" << gotLine << "|\n";
        }
    }
    return out.str();
}

// The pixels of a screen.

/// The picture of a dump; nothing (and a failure) when it cannot be read.
IndexedImage readScreenPixels(const fs::path& path) {
    IndexedImage screen = support::readIndexedPng(path);
    if (!screen.error.empty()) {
        ADD_FAILURE() << "cannot read " << path << ": " << screen.error;
    }
    return screen;
}

std::string hexColour(const std::vector<std::uint8_t>& palette, std::size_t entry) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", palette[3 * entry], palette[3 * entry + 1],
                  palette[3 * entry + 2]);
    return text;
}

/// One line of pixels.txt: the dump's number, its mode, size and palette, and a 64-bit
/// FNV-1a digest of all of them and every pixel's colour number.
std::string pixelsLine(const std::string& number, const std::string& mode,
                       const IndexedImage& screen) {
    std::uint64_t digest = 0xcbf29ce484222325u;
    auto add = [&digest](std::uint8_t byte) { digest = (digest ^ byte) * 0x100000001b3u; };
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    std::string line = number + " mode=" + mode + " " + size + " palette=";
    for (std::size_t entry = 0; entry < screen.palette.size() / 3; ++entry) {
        line += (entry == 0 ? "" : ",") + hexColour(screen.palette, entry);
    }
    for (const char c : line.substr(number.size())) {
        add(static_cast<std::uint8_t>(c));
    }
    for (const std::uint8_t colour : screen.colours) {
        add(colour);
    }
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
    return line + " digest=" + hex;
}

/// Where two screens of the same size first differ, with the colour number and colour each
/// shows there; empty when every pixel has the same colour number.
std::string firstDifferingPixel(const IndexedImage& expected, const IndexedImage& shown) {
    const auto [want, got] = std::ranges::mismatch(expected.colours, shown.colours);
    if (want == expected.colours.end()) {
        return {};
    }
    const auto index = static_cast<int>(want - expected.colours.begin());
    std::ostringstream out;
    out << "first differing pixel (" << index % shown.width << ", " << index / shown.width
        << "): expected colour " << int{*want} << " (" << hexColour(expected.palette, *want)
        << "), shown colour " << int{*got} << " (" << hexColour(shown.palette, *got) << ")";
    return out.str();
}

/// Why a shown screen's pixels differ from the recorded ones: the two lines of pixels.txt when
/// mode, size or palette differ, and the first differing pixel from the recorded picture.
std::string describePixelDifference(const std::string& expectedLine, const std::string& shownLine,
                                    const fs::path& expectedPicture, const IndexedImage& shown) {
    std::ostringstream out;
    const auto described = [](const std::string& line) {
        return line.substr(0, line.rfind(" digest="));
    };
    if (described(expectedLine) != described(shownLine)) {
        out << "    expected " << expectedLine << "\n    shown    " << shownLine << "\n";
    }
    if (!fs::exists(expectedPicture)) {
        out << "    (no " << expectedPicture.filename().string() << " recorded to compare with)\n";
        return out.str();
    }
    const IndexedImage recorded = readScreenPixels(expectedPicture);
    if (recorded.width != shown.width || recorded.height != shown.height) {
        return out.str();
    }
    const std::string pixel = firstDifferingPixel(recorded, shown);
    if (!pixel.empty()) {
        out << "    " << pixel << "\n";
    }
    return out.str();
}

/// The recorded lines of pixels.txt by dump number.
std::vector<std::string> recordedPixelsLines(const fs::path& expected) {
    return lines(readFile(expected / kPixelsFile));
}

// The games.

/// A game run by the program, its dumps in a folder of their own.
struct PlayedGame {
    TemporaryFolder dumps;
    support::ProgramResult result;
};

void play(const std::string& name, PlayedGame& played) {
    const support::GoldenGame game = support::goldenGame(name);
    std::vector<std::string> arguments = game.headlessArguments();
    arguments.insert(arguments.end(), {"--dump", played.dumps.path().string()});
    played.result = runBigdeal(arguments, game.standardInput());
}

/// The pixels.txt lines of the dumps in a folder, in order.
std::vector<std::string> pixelsLinesOf(const fs::path& dumps) {
    std::vector<std::string> result;
    for (const fs::path& text : dumpFiles(dumps, ".txt")) {
        const fs::path picture = fs::path(text).replace_extension(".png");
        result.push_back(pixelsLine(text.stem().string(), support::readDump(text).field("mode"),
                                    readScreenPixels(picture)));
    }
    return result;
}

/// Replaces the game's recorded screens with those it showed now.
void record(const fs::path& expected, const fs::path& dumps) {
    fs::remove_all(expected);
    fs::create_directory(expected);
    std::ofstream list(expected / kPixelsFile);
    for (const std::string& line : pixelsLinesOf(dumps)) {
        list << line << "\n";
    }
    for (const std::string extension : {".txt", ".png"}) {
        for (const fs::path& file : dumpFiles(dumps, extension)) {
            fs::copy_file(file, expected / file.filename());
        }
    }
}

class GoldenGame : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenGame, EveryScreenReadsAndLooksAsRecorded) {
    PlayedGame played;
    play(GetParam(), played);
    ASSERT_FALSE(played.result.timedOut);
    EXPECT_EQ(played.result.exitStatus, 0) << played.result.standardError;

    const fs::path expectedFolder = support::goldenGame(GetParam()).expected();
    if (std::getenv("BIGDEAL_UPDATE_GOLDEN") != nullptr && !HasFailure()) {
        record(expectedFolder, played.dumps.path());
    }
    const std::vector<fs::path> expected = dumpFiles(expectedFolder, ".txt");
    const std::vector<fs::path> shown = dumpFiles(played.dumps.path(), ".txt");
    EXPECT_EQ(shown.size(), expected.size()) << "the program waited a different number of times";
    int differing = 0;
    for (std::size_t i = 0; i < std::min(shown.size(), expected.size()); ++i) {
        const std::string want = readFile(expected[i]);
        const std::string got = readFile(shown[i]);
        if (want != got && ++differing <= 3) {
            ADD_FAILURE() << "screen " << expected[i].filename().string() << " reads otherwise:\n"
                          << describeDifference(want, got);
        }
    }
    EXPECT_EQ(differing, 0) << "screens whose text differs";

    const std::vector<std::string> wantPixels = recordedPixelsLines(expectedFolder);
    const std::vector<std::string> gotPixels = pixelsLinesOf(played.dumps.path());
    EXPECT_EQ(wantPixels.size(), expected.size()) << kPixelsFile << " has a line per screen";
    differing = 0;
    for (std::size_t i = 0; i < std::min(wantPixels.size(), gotPixels.size()); ++i) {
        if (wantPixels[i] != gotPixels[i] && ++differing <= 3) {
            const fs::path picture = fs::path(shown[i]).replace_extension(".png");
            ADD_FAILURE() << "screen " << shown[i].stem().string() << " shows other pixels:\n"
                          << describePixelDifference(wantPixels[i], gotPixels[i],
                                                     expectedFolder / picture.filename(),
                                                     readScreenPixels(picture));
        }
    }
    EXPECT_EQ(differing, 0) << "screens whose pixels differ";
}

// The recorded pictures are the reference that a failure's first differing pixel comes from;
// each must still be the screen that its line in pixels.txt describes.
TEST_P(GoldenGame, RecordedPicturesAreTheScreensOfTheirDigests) {
    const fs::path expectedFolder = support::goldenGame(GetParam()).expected();
    EXPECT_EQ(pixelsLinesOf(expectedFolder), recordedPixelsLines(expectedFolder));
}

INSTANTIATE_TEST_SUITE_P(Games, GoldenGame, ::testing::ValuesIn(gameNames()),
                         [](const ::testing::TestParamInfo<std::string>& game) {
                             std::string name = game.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

/// Screens of text alone: the round heading in mode 1 and the trip in mode 2.
struct TextScreenCase {
    const char* what;
    const char* dump;
    int width;
    int height;
};

TEST(GoldenPictures, TextShowsWhiteOnBlackInModes1And2) {
    PlayedGame played;
    play("cash-refused-J", played);
    for (const TextScreenCase& screen : {TextScreenCase{"round heading", "0001.png", 320, 200},
                                         TextScreenCase{"trip", "0047.png", 640, 200}}) {
        SCOPED_TRACE(screen.what);
        const IndexedImage picture = readScreenPixels(played.dumps.path() / screen.dump);
        ASSERT_EQ(picture.width, screen.width);
        ASSERT_EQ(picture.height, screen.height);
        int white = 0;
        for (std::size_t i = 0; i < picture.colours.size(); ++i) {
            const std::string colour = hexColour(picture.palette, picture.colours[i]);
            ASSERT_TRUE(colour == "000000" || colour == "ffffff")
                << colour << " at (" << i % static_cast<std::size_t>(picture.width) << ", "
                << i / static_cast<std::size_t>(picture.width) << ")";
            white += colour == "ffffff" ? 1 : 0;
        }
        EXPECT_GT(white, 0) << "no text drawn";
    }
}

}  // namespace
}  // namespace bigdeal
