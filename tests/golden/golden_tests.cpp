// The golden games: each game's key script runs through the built program at the game's time
// of day, and every screen the program waited on must read exactly as recorded. A few pixels
// of the pictures are checked against the palettes of their modes.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace bigdeal {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runBigdeal;
using testing::TemporaryFolder;

const fs::path kGames = BIGDEAL_GOLDEN_DIR;

std::vector<std::string> gameNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kGames)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// The dump files of one kind (".txt" or ".png") in a folder, in the order they were written.
std::vector<fs::path> dumpFiles(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == extension) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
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

/// A game run by the program, its dumps in a folder of their own.
struct PlayedGame {
    TemporaryFolder dumps;
    testing::ProgramResult result;
};

void play(const std::string& game, PlayedGame& played) {
    const fs::path folder = kGames / game;
    std::string time = readFile(folder / "time");
    time.erase(time.find_last_not_of("\r\n") + 1);
    played.result = runBigdeal({"--headless", "--time", time, "--dump", played.dumps.path()},
                               readFile(folder / "keys"));
}

class GoldenGame : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenGame, EveryScreenReadsAsRecorded) {
    PlayedGame played;
    play(GetParam(), played);
    ASSERT_FALSE(played.result.timedOut);
    EXPECT_EQ(played.result.exitStatus, 0) << played.result.standardError;

    const std::vector<fs::path> expected = dumpFiles(kGames / GetParam() / "expected", ".txt");
    const std::vector<fs::path> shown = dumpFiles(played.dumps.path(), ".txt");
    EXPECT_EQ(shown.size(), expected.size()) << "the program waited a different number of times";
    int differing = 0;
    for (std::size_t i = 0; i < std::min(shown.size(), expected.size()); ++i) {
        const std::string want = readFile(expected[i]);
        const std::string got = readFile(shown[i]);
        if (want != got && ++differing <= 3) {
            ADD_FAILURE() << "screen " << expected[i].filename().string() << " differs:\n"
                          << describeDifference(want, got);
        }
    }
    EXPECT_EQ(differing, 0) << "screens that differ";
}

INSTANTIATE_TEST_SUITE_P(Games, GoldenGame, ::testing::ValuesIn(gameNames()),
                         [](const ::testing::TestParamInfo<std::string>& game) {
                             std::string name = game.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The pictures of the dumps.

struct Colour {
    int red;
    int green;
    int blue;
    friend bool operator==(const Colour&, const Colour&) = default;
};

std::ostream& operator<<(std::ostream& out, const Colour& colour) {
    return out << "(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

/// A PNG dump read as RGB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<png_byte> rgb;

    Colour at(int x, int y) const {
        const auto i = static_cast<std::size_t>((y * width + x) * 3);
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

Picture readPicture(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Picture picture;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << "cannot read " << path << ": " << image.message;
        return picture;
    }
    image.format = PNG_FORMAT_RGB;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
        ADD_FAILURE() << "cannot read " << path << ": " << image.message;
        picture = {};
    }
    return picture;
}

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kBlue{0, 0, 170};
constexpr Colour kGreen{0, 170, 0};
constexpr Colour kRed{170, 0, 0};
constexpr Colour kLightBlue{85, 85, 255};
constexpr Colour kLightGreen{85, 255, 85};
constexpr Colour kLightRed{255, 85, 85};
constexpr Colour kWhite{255, 255, 255};

/// A pixel of a recorded screen and the colour it must have.
struct PixelCase {
    const char* what;
    const char* game;
    const char* dump;
    int width;
    int height;
    int x;
    int y;
    Colour colour;
};

const PixelCase kPixelCases[] = {
    {"box 1 in the left slot", "cash-refused-J", "0003.png", 640, 350, 100, 100, kBlue},
    {"box 2 in the right slot", "cash-refused-J", "0003.png", 640, 350, 400, 180, kGreen},
    {"the first slat of door 1", "cash-refused-J", "0042.png", 640, 200, 38, 100, kLightRed},
    {"door 1 between two slats", "cash-refused-J", "0042.png", 640, 200, 42, 100, kRed},
    {"the last slat of door 2", "cash-refused-J", "0042.png", 640, 200, 389, 160, kLightBlue},
    {"a slat of door 3", "cash-refused-J", "0042.png", 640, 200, 508, 60, kLightGreen},
    {"the whitened screen below the doors", "cash-refused-J", "0042.png", 640, 200, 300, 185,
     kWhite},
    {"the black sign over door 2", "cash-refused-J", "0042.png", 640, 200, 300, 25, kBlack},
    {"the left envelope", "envelope-lost", "0042.png", 640, 200, 120, 60, kRed},
    {"the right envelope", "envelope-lost", "0042.png", 640, 200, 490, 140, kBlue},
};

TEST(GoldenPictures, PixelsShowTheColoursOfTheirModesPalette) {
    PlayedGame withJ;
    play("cash-refused-J", withJ);
    PlayedGame lost;
    play("envelope-lost", lost);
    for (const PixelCase& pixel : kPixelCases) {
        SCOPED_TRACE(pixel.what);
        const PlayedGame& played = std::string(pixel.game) == "envelope-lost" ? lost : withJ;
        const Picture picture = readPicture(played.dumps.path() / pixel.dump);
        ASSERT_EQ(picture.width, pixel.width);
        ASSERT_EQ(picture.height, pixel.height);
        EXPECT_EQ(picture.at(pixel.x, pixel.y), pixel.colour);
    }
}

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
        const Picture picture = readPicture(played.dumps.path() / screen.dump);
        ASSERT_EQ(picture.width, screen.width);
        ASSERT_EQ(picture.height, screen.height);
        int white = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const Colour colour = picture.at(x, y);
                ASSERT_TRUE(colour == kBlack || colour == kWhite)
                    << colour << " at (" << x << ", " << y << ")";
                white += colour == kWhite ? 1 : 0;
            }
        }
        EXPECT_GT(white, 0) << "no text drawn";
    }
}

}  // namespace
}  // namespace bigdeal
