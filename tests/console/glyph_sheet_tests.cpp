// The glyph sheet: all 256 codes written by the console's text output in mode 9 (8 × 14) and
// mode 2 (8 × 8), each code read back from the screen as its own character, and docs/glyphs.png
// showing exactly these two screens so that a person can look at the whole set at once.
//
// After a change of the fonts, remake docs/glyphs.png with
//     BIGDEAL_WRITE_GLYPH_SHEET=1 build/ci/tests/bigdeal_tests --gtest_filter='GlyphSheet.*'
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/CellReader.h"
#include "console/Console.h"
#include "files/PngWriter.h"
#include "pc/Cp437.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

const std::filesystem::path kSheetPath =
    std::filesystem::path(BIGDEAL_TEST_DIR) / ".." / "docs" / "glyphs.png";

// Where the sheet stands on the screen: a title row, a row of column digits, then codes 0 to
// 127 on the left and 128 to 255 on the right, 16 codes a row behind the row's first code in
// hex, with a blank column between two codes and a blank row between two rows of codes.
constexpr int kSheetColumns = 76;
constexpr int kSheetRows = 19;  // the last one blank, between the two screens
constexpr int kScale = 2;

int codeRow(int code) {
    return 4 + 2 * (code % 128 / 16);
}
int labelColumn(int code) {
    return code < 128 ? 2 : 41;
}
int codeColumn(int code) {
    return labelColumn(code) + 4 + 2 * (code % 16);
}

/// The console's screen after writing the sheet in one mode.
struct DrawnSheet {
    int cellHeight = 0;
    Framebuffer pixels;
    std::array<Rgb, 16> palette{};
};

DrawnSheet drawSheet(int mode, const char* title) {
    support::ScriptedHost host;
    Console console(host);
    console.selectMode(mode);
    console.setCursor(1, 2);
    console.writeText(title);
    const char* digits = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        for (const int half : {0, 128}) {
            console.setCursor(2, codeColumn(half + i));
            console.writeText(Text(1, digits[i]));
        }
        console.setCursor(codeRow(16 * i), labelColumn(16 * i));
        console.writeText(Text{digits[i], '0'});
    }
    for (int code = 0; code < 256; ++code) {
        console.setCursor(codeRow(code), codeColumn(code));
        console.writeText(Text(1, static_cast<char>(code)));
    }
    const ModeInfo& info = *console.display().info;
    return {info.cellHeightPixels, console.display().pixels, paletteRgb(info)};
}

/// The sheet as a person sees it: the 8 × 14 screen above the 8 × 8 one, both cut to the
/// sheet's cells, every pixel as a square of kScale × kScale.
struct SheetPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

SheetPicture composeSheet(const std::vector<DrawnSheet>& screens) {
    SheetPicture picture;
    picture.width = kSheetColumns * 8 * kScale;
    for (const DrawnSheet& screen : screens) {
        picture.height += kSheetRows * screen.cellHeight * kScale;
    }
    picture.rgb.reserve(static_cast<std::size_t>(picture.width * picture.height * 3));
    for (const DrawnSheet& screen : screens) {
        for (int y = 0; y < kSheetRows * screen.cellHeight * kScale; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const Rgb colour = screen.palette[screen.pixels.at(x / kScale, y / kScale)];
                picture.rgb.insert(picture.rgb.end(), {colour.red, colour.green, colour.blue});
            }
        }
    }
    return picture;
}

std::vector<DrawnSheet> drawBothSheets() {
    return {drawSheet(9, "8 x 14"), drawSheet(2, "8 x 8")};
}

TEST(GlyphSheet, EveryCodeReadsBackFromTheScreenAsItsOwnCharacter) {
    for (const DrawnSheet& screen : drawBothSheets()) {
        SCOPED_TRACE(std::to_string(screen.cellHeight) + " rows");
        const int columns = screen.pixels.width() / 8;
        const std::vector<CellReading> cells = readCells(
            screen.pixels, columns, screen.pixels.height() / screen.cellHeight, screen.cellHeight);
        for (int code = 0; code < 256; ++code) {
            const bool blank = code == 0 || code == 32 || code == 255;
            const char32_t expected =
                blank ? U' ' : cp437ToUnicode(static_cast<std::uint8_t>(code));
            const CellReading& cell = cells[static_cast<std::size_t>((codeRow(code) - 1) * columns +
                                                                     codeColumn(code) - 1)];
            EXPECT_EQ(cell.character, expected) << "code " << code;
        }
    }
}

TEST(GlyphSheet, DocsSheetShowsTheFontsAsTheConsoleWritesThem) {
    const SheetPicture drawn = composeSheet(drawBothSheets());
    if (std::getenv("BIGDEAL_WRITE_GLYPH_SHEET") != nullptr) {
        std::string error;
        ASSERT_TRUE(writePng(kSheetPath, drawn.width, drawn.height, drawn.rgb, error)) << error;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, kSheetPath.c_str()), 0)
        << kSheetPath << ": " << image.message;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> stored(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, stored.data(), 0, nullptr), 0)
        << image.message;
    const char* remake = "; remake it with BIGDEAL_WRITE_GLYPH_SHEET=1 (see this file's head)";
    ASSERT_EQ(static_cast<int>(image.width), drawn.width) << remake;
    ASSERT_EQ(static_cast<int>(image.height), drawn.height) << remake;
    const auto mismatch = std::ranges::mismatch(stored, drawn.rgb);
    if (mismatch.in1 != stored.end()) {
        const auto pixel = (mismatch.in1 - stored.begin()) / 3;
        ADD_FAILURE() << "docs/glyphs.png differs from the fonts first at pixel ("
                      << pixel % drawn.width << ", " << pixel / drawn.width << ")" << remake;
    }
}

}  // namespace
}  // namespace bigdeal
