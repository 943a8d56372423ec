// The pictures for graphics protocols: kitty's images and sixels decode to the pixels they
// were made of, the picture sits at 4:3 in the 80 × 25 cells, and it is sent only when needed.
#include "backends/terminal/GraphicsImage.h"

#include <gtest/gtest.h>

#include <random>

#include "GraphicsDecoding.h"
#include "TestFrame.h"
#include "backends/terminal/PixelPicture.h"

namespace bigdeal {
namespace {

std::vector<std::uint8_t> randomPixels(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(count);
    for (std::uint8_t& pixel : pixels) {
        pixel = static_cast<std::uint8_t>(random() % 16);
    }
    return pixels;
}

struct SizeCase {
    int width;
    int height;
};

TEST(GraphicsImage, KittyImagesDecodeToTheirPixels) {
    // A small one in one sequence, and one of noise, which compresses badly, in many.
    for (const SizeCase size : {SizeCase{7, 5}, SizeCase{700, 500}}) {
        const std::vector<std::uint8_t> pixels = randomPixels(
            static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 3);
        const IndexedImage image{size.width, size.height, pixels, kStandardColours, 80, 25};
        const std::string bytes = kittyImage(image);
        const auto decoded = lastKittyImage(bytes);
        ASSERT_TRUE(decoded.has_value()) << size.width;
        EXPECT_EQ(decoded->keys.at("a"), "T");
        EXPECT_EQ(decoded->keys.at("f"), "24");
        EXPECT_EQ(decoded->keys.at("s"), std::to_string(size.width));
        EXPECT_EQ(decoded->keys.at("v"), std::to_string(size.height));
        EXPECT_EQ(decoded->keys.at("c"), "80");
        EXPECT_EQ(decoded->keys.at("r"), "25");
        // No answer from the terminal, which would arrive as keys.
        EXPECT_EQ(decoded->keys.at("q"), "2");
        ASSERT_EQ(decoded->rgb.size(), pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const Rgb colour = kStandardColours[pixels[i]];
            ASSERT_EQ((Rgb{decoded->rgb[3 * i], decoded->rgb[3 * i + 1], decoded->rgb[3 * i + 2]}),
                      colour)
                << "pixel " << i;
        }
        // Kitty takes at most 4096 bytes of data in one sequence.
        for (std::size_t at = bytes.find(';'); at != std::string::npos;
             at = bytes.find(';', at + 1)) {
            const std::size_t end = bytes.find("\x1b\\", at);
            ASSERT_NE(end, std::string::npos);
            EXPECT_LE(end - at - 1, 4096u);
            at = end;
        }
    }
}

TEST(GraphicsImage, SixelsDecodeToTheirPixelsAndPalette) {
    for (const SizeCase size : {SizeCase{9, 13}, SizeCase{40, 12}, SizeCase{1, 1}}) {
        const std::vector<std::uint8_t> pixels = randomPixels(
            static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 5);
        const IndexedImage image{size.width, size.height, pixels, kStandardColours, 10, 2};
        const auto decoded = firstSixelImage(sixelImage(image));
        ASSERT_TRUE(decoded.has_value());
        ASSERT_EQ(decoded->width, size.width);
        ASSERT_EQ(decoded->height, size.height);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            ASSERT_EQ(decoded->pixels[i], pixels[i]) << "pixel " << i;
        }
        for (std::size_t i = 0; i < kStandardColours.size(); ++i) {
            const Rgb colour = kStandardColours[i];
            const auto percent = [](std::uint8_t channel) { return (channel * 100 + 127) / 255; };
            EXPECT_EQ(decoded->palette.at(static_cast<int>(i)),
                      (std::array<int, 3>{percent(colour.red), percent(colour.green),
                                          percent(colour.blue)}));
        }
    }
}

/// A terminal and where the picture goes in it.
struct PlacementCase {
    const char* name;
    TerminalSize size;
    PixelSize pixels;
    PicturePlacement expected;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

class PicturePlacements : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PicturePlacements, Are4To3InTheCentredCells) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(placementOf(c.size, c.pixels), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PicturePlacements,
    ::testing::Values(
        // Cells twice as high as wide: the picture fills the height.
        PlacementCase{
            "tallCells", {80, 25}, {800, 500}, {1, 1, 80, 25, 800, 500, 67, 0, 666, 500, 25}},
        PlacementCase{
            "unknownSize", {100, 30}, {0, 0}, {3, 11, 80, 25, 800, 500, 67, 0, 666, 500, 30}},
        // Cells four times as high as wide: the picture fills the width.
        PlacementCase{
            "narrowCells", {80, 25}, {640, 800}, {1, 1, 80, 25, 640, 800, 0, 160, 640, 480, 25}},
        PlacementCase{"largerTerminal",
                      {120, 41},
                      {1200, 820},
                      {9, 21, 80, 25, 800, 500, 67, 0, 666, 500, 41}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

/// The screen was cleared and painted anew under the picture.
const TextUnder kCleared{true, {}};

TEST(PixelPicture, DrawsOnlyWhenThePictureItsPlaceOrTheTextUnderItChanged) {
    TestFrame screen(80, 8);
    screen.fill(0, 0, 100, 100, 4);
    PixelPicture picture(GraphicsProtocol::Kitty);
    picture.show(screen.frame());
    const PicturePlacement here = placementOf({80, 25}, {0, 0});
    const std::string first = picture.draw(here, kCleared);
    EXPECT_EQ(first.rfind("\x1b[1;1H\x1b_G", 0), 0u);
    EXPECT_EQ(picture.draw(here, {}), "");
    picture.show(screen.frame());
    EXPECT_EQ(picture.draw(here, {}), "");
    EXPECT_NE(picture.draw(here, kCleared), "");
    EXPECT_NE(picture.draw(placementOf({100, 30}, {0, 0}), {}), "");
    screen.fill(0, 0, 1, 1, 5);
    picture.show(screen.frame());
    EXPECT_NE(picture.draw(placementOf({100, 30}, {0, 0}), {}), "");
    EXPECT_EQ(picture.erase(), kittyErase());
    EXPECT_EQ(picture.erase(), "");
}

TEST(PixelPicture, NewColoursForTheSamePixelsAreDrawn) {
    // A mode switch may bring other colours for the same palette numbers.
    for (const GraphicsProtocol protocol : {GraphicsProtocol::Kitty, GraphicsProtocol::Sixel}) {
        TestFrame screen(80, 14);
        screen.fill(0, 0, 640, 350, 1);
        PixelPicture picture(protocol);
        picture.show(screen.frame());
        const PicturePlacement here = placementOf({80, 25}, {800, 500});
        picture.draw(here, kCleared);
        Frame recoloured = screen.frame();
        recoloured.palette[1] = Rgb{0x55, 0xFF, 0xFF};
        picture.show(recoloured);
        const std::string drawn = picture.draw(here, {});
        EXPECT_NE(drawn, "") << static_cast<int>(protocol);
        if (protocol == GraphicsProtocol::Kitty) {
            const auto decoded = lastKittyImage(drawn);
            ASSERT_TRUE(decoded.has_value());
            const std::size_t inside = 3 * static_cast<std::size_t>(250 * here.widthPixels + 400);
            EXPECT_EQ(
                (Rgb{decoded->rgb[inside], decoded->rgb[inside + 1], decoded->rgb[inside + 2]}),
                (Rgb{0x55, 0xFF, 0xFF}));
        }
    }
}

TEST(PixelPicture, SixelsFillTheCellsAndNeedNoErasing) {
    TestFrame screen(40, 8);
    screen.fill(0, 0, 320, 200, 1);
    PixelPicture picture(GraphicsProtocol::Sixel);
    picture.show(screen.frame());
    const PicturePlacement here = placementOf({80, 25}, {0, 0});
    const auto decoded = firstSixelImage(picture.draw(here, kCleared));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, here.widthPixels);
    EXPECT_EQ(decoded->height, here.heightPixels);
    // Colour 0 beside the picture, the picture's colour in it.
    EXPECT_EQ(decoded->pixels[static_cast<std::size_t>(10 * here.widthPixels + 5)], 0);
    EXPECT_EQ(decoded->pixels[static_cast<std::size_t>(10 * here.widthPixels + 400)], 1);
    EXPECT_EQ(picture.erase(), "");
}

/// The picture of a whole screen after a small change, each way: drawn anew, and patched.
struct Patched {
    std::string whole;  ///< the new picture drawn by a picture that showed nothing
    std::string patch;  ///< what the picture that showed the old one sends
};

Patched patchedAfter(GraphicsProtocol protocol, TestFrame& screen, int x, int y,
                     const TextUnder& text = {}) {
    const PicturePlacement here = placementOf({80, 25}, {800, 500});
    PixelPicture shown(protocol);
    shown.show(screen.frame());
    shown.draw(here, kCleared);
    screen.fill(x, y, x + 3, y + 2, 14);
    shown.show(screen.frame());
    PixelPicture fresh(protocol);
    fresh.show(screen.frame());
    return {fresh.draw(here, kCleared), shown.draw(here, text)};
}

TEST(PixelPicture, KittyPatchesTheChangedCellsIntoTheShownPicture) {
    TestFrame screen(80, 14);
    screen.fill(0, 0, 640, 350, 1);
    const Patched drawn = patchedAfter(GraphicsProtocol::Kitty, screen, 300, 100);
    EXPECT_LT(drawn.patch.size(), 2000u);
    EXPECT_EQ(drawn.patch.find("a=T"), std::string::npos);
    // The old picture with the patch written into it is the new one.
    PixelPicture old(GraphicsProtocol::Kitty);
    TestFrame before(80, 14);
    before.fill(0, 0, 640, 350, 1);
    old.show(before.frame());
    const auto patched =
        lastKittyImage(old.draw(placementOf({80, 25}, {800, 500}), kCleared) + drawn.patch);
    const auto wanted = lastKittyImage(drawn.whole);
    ASSERT_TRUE(patched.has_value());
    ASSERT_TRUE(wanted.has_value());
    EXPECT_EQ(patched->rgb, wanted->rgb);
}

/// The cell, 1-based, that a sixel patch is drawn at, from its cursor move.
std::pair<int, int> sixelPatchCell(const std::string& bytes) {
    const std::string move = std::string(kSixelsAtCursor) + "\x1b[";
    const std::size_t at = bytes.find(move);
    if (at == std::string::npos) {
        return {0, 0};
    }
    std::size_t end = 0;
    const int row = std::stoi(bytes.substr(at + move.size()), &end);
    return {row, std::stoi(bytes.substr(at + move.size() + end + 1))};
}

TEST(PixelPicture, SixelPatchIsTheNewPictureAtItsCellsAboveTheBottomRow) {
    TestFrame screen(80, 14);
    screen.fill(0, 0, 640, 350, 1);
    const Patched drawn = patchedAfter(GraphicsProtocol::Sixel, screen, 300, 100);
    EXPECT_LT(drawn.patch.size(), 2000u);
    const auto [row, column] = sixelPatchCell(drawn.patch);
    ASSERT_GT(row, 0) << "no patch at the cursor";
    EXPECT_LT(row, 25);
    const auto patch = firstSixelImage(drawn.patch);
    const auto wanted = firstSixelImage(drawn.whole);
    ASSERT_TRUE(patch && wanted);
    // Every pixel of the patch drawn, as the new picture has it there.
    for (int y = 0; y < patch->height; ++y) {
        for (int x = 0; x < patch->width; ++x) {
            const int wantedX = (column - 1) * 10 + x;
            const int wantedY = (row - 1) * 20 + y;
            ASSERT_EQ(patch->pixels[static_cast<std::size_t>(y * patch->width + x)],
                      wanted->pixels[static_cast<std::size_t>(wantedY * wanted->width + wantedX)])
                << x << "," << y;
        }
    }
}

TEST(PixelPicture, SixelsOverPaintedTextAreDrawnAgain) {
    TestFrame screen(80, 14);
    TextUnder text;
    text.cells.assign(80 * 25, false);
    text.cells[5 * 80 + 7] = true;
    const PicturePlacement here = placementOf({80, 25}, {800, 500});
    PixelPicture picture(GraphicsProtocol::Sixel);
    picture.show(screen.frame());
    picture.draw(here, kCleared);
    EXPECT_EQ(picture.draw(here, {}), "");
    const std::string again = picture.draw(here, text);
    EXPECT_EQ(sixelPatchCell(again), (std::pair<int, int>{6, 8}));
}

TEST(PixelPicture, SixelsInTheBottomRowAreTheWholePictureFromTheCorner) {
    TestFrame screen(80, 14);
    const Patched drawn = patchedAfter(GraphicsProtocol::Sixel, screen, 300, 345);
    // Drawn at the cursor, the cursor below it would scroll the screen.
    EXPECT_EQ(drawn.patch.rfind(std::string(kSixelsFromCorner) + "\x1b[1;1H\x1bP", 0), 0u);
    EXPECT_EQ(drawn.patch, drawn.whole);
}

}  // namespace
}  // namespace bigdeal
