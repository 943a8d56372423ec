// The films' GIF encoder, read back through giflib: every frame shows the picture added, each
// for its delay, only what changed stored again, and the film plays once.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "files/GifFilm.h"
#include "files/GifLzw.h"
#include "support/GifFrames.h"

namespace bigdeal {
namespace {

using support::canvasOf;
using support::decodeGif;

/// Sixteen colours that differ in every channel, so that a swap shows.
std::array<std::uint8_t, 48> distinctPalette(std::uint8_t salt) {
    std::array<std::uint8_t, 48> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = static_cast<std::uint8_t>(i * 5 + salt);
    }
    return palette;
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> numbers;
    std::array<std::uint8_t, 48> palette{};
    int delay = 1;

    FilmPicture view() const { return {width, height, numbers, palette}; }
};

Picture randomPicture(int width, int height, std::uint32_t seed, int colours = 16) {
    std::mt19937 random(seed);
    Picture picture{width, height, {}, distinctPalette(1), 10};
    picture.numbers.resize(static_cast<std::size_t>(width * height));
    for (std::uint8_t& number : picture.numbers) {
        number = static_cast<std::uint8_t>(random() % static_cast<unsigned>(colours));
    }
    return picture;
}

TEST(GifFilm, EveryFrameShowsItsPictureForItsDelayOnceOver) {
    Picture first = randomPicture(8, 6, 1);
    Picture changed = first;
    changed.numbers[2 * 8 + 3] ^= 5;  // one pixel at (3, 2)...
    changed.numbers[4 * 8 + 5] ^= 9;  // ...and one at (5, 4)
    changed.delay = 150;
    Picture recoloured = changed;
    recoloured.palette = distinctPalette(2);
    recoloured.delay = 15;
    Picture smaller = randomPicture(4, 2, 3);
    smaller.delay = 7;
    const std::vector<Picture> pictures = {first, changed, recoloured, smaller};
    GifFilm film(8, 6);
    for (const Picture& picture : pictures) {
        film.add(picture.view(), picture.delay);
    }
    const support::GifFrames read = decodeGif(film.finish());
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.width, 8);
    EXPECT_EQ(read.height, 6);
    EXPECT_FALSE(read.hasApplicationExtension) << "a looping film";
    ASSERT_EQ(read.frames.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures[i];
        EXPECT_EQ(read.frames[i].canvasRgb, canvasOf(8, 6, picture.width, picture.height,
                                                     picture.numbers, picture.palette.data()))
            << "frame " << i;
        EXPECT_EQ(read.frames[i].delayCentiseconds, picture.delay) << "frame " << i;
    }
    // Only the rectangle of the two changed pixels is stored again; a new palette changes the
    // colour of every pixel on the screen.
    EXPECT_EQ(read.frames[1].left, 3);
    EXPECT_EQ(read.frames[1].top, 2);
    EXPECT_EQ(read.frames[1].width, 3);
    EXPECT_EQ(read.frames[1].height, 3);
    EXPECT_EQ(read.frames[2].width * read.frames[2].height, 48);
    // The palette of the most frames is the film's own: the other ones carry theirs.
    EXPECT_FALSE(read.frames[0].ownColourTable);
    EXPECT_TRUE(read.frames[2].ownColourTable);
}

/// A picture that shrinks leaves colour 0 around it however often it changes before it grows
/// again, which shows the whole picture, and only that, again.
TEST(GifFilm, PicturesThatShrinkAndGrowAgainShowNothingOfTheOnesBefore) {
    const Picture large = randomPicture(8, 6, 7);
    const Picture small = randomPicture(4, 2, 8);
    Picture changed = small;
    changed.numbers[1] ^= 3;
    const std::vector<Picture> pictures = {large, small, changed, large};
    GifFilm film(8, 6);
    for (const Picture& picture : pictures) {
        film.add(picture.view(), picture.delay);
    }
    const support::GifFrames read = decodeGif(film.finish());
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.frames.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(read.frames[i].canvasRgb,
                  canvasOf(8, 6, pictures[i].width, pictures[i].height, pictures[i].numbers,
                           pictures[i].palette.data()))
            << "frame " << i;
    }
}

TEST(GifFilm, AnUnchangedPictureLengthensTheFrameBeforeIt) {
    const Picture picture = randomPicture(5, 5, 4);
    GifFilm film(5, 5);
    film.add(picture.view(), 150);
    film.add(picture.view(), 15);
    const support::GifFrames read = decodeGif(film.finish());
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.frames.size(), 1U);
    EXPECT_EQ(read.frames[0].delayCentiseconds, 165);
}

TEST(GifFilm, AnUnchangedPictureLongerThanAFrameCanLastGoesOnInAFrameOfItsOwn) {
    const Picture picture = randomPicture(5, 5, 5);
    GifFilm film(5, 5);
    film.add(picture.view(), 65000);
    film.add(picture.view(), 1000);
    const support::GifFrames read = decodeGif(film.finish());
    ASSERT_EQ(read.error, "");
    ASSERT_EQ(read.frames.size(), 2U);
    EXPECT_EQ(read.frames[0].delayCentiseconds, 65000);
    EXPECT_EQ(read.frames[1].delayCentiseconds, 1000);
    EXPECT_EQ(read.frames[1].canvasRgb, read.frames[0].canvasRgb);
}

/// The codes round a full table (4096 entries, then a clear code) and every width from 5 to 12
/// bits, through pictures whose colours repeat a lot, a little, and not at all.
TEST(GifLzw, EveryPictureComesBackThroughAnotherDecoder) {
    struct Case {
        int width;
        int height;
        int colours;
    };
    for (const Case c : {Case{1, 1, 16}, Case{1, 1, 1}, Case{640, 350, 16}, Case{640, 350, 2},
                         Case{301, 7, 16}, Case{64, 64, 1}, Case{3, 300, 4}}) {
        const Picture picture = randomPicture(c.width, c.height, 6, c.colours);
        GifFilm film(c.width, c.height);
        film.add(picture.view(), 1);
        const support::GifFrames read = decodeGif(film.finish());
        ASSERT_EQ(read.error, "") << c.width << "x" << c.height;
        ASSERT_EQ(read.frames.size(), 1U);
        EXPECT_EQ(read.frames[0].canvasRgb, canvasOf(c.width, c.height, c.width, c.height,
                                                     picture.numbers, picture.palette.data()))
            << c.width << "x" << c.height << " of " << c.colours << " colours";
    }
}

}  // namespace
}  // namespace bigdeal
