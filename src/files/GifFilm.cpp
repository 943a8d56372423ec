#include "files/GifFilm.h"

#include <algorithm>
#include <limits>
#include <map>

#include "files/GifLzw.h"

namespace bigdeal {

namespace {

/// Four bits a colour number: 16 colours in every table.
constexpr int kColourBits = 4;
/// The longest time one frame can be shown for.
constexpr int kMaxDelay = std::numeric_limits<std::uint16_t>::max();

void putWord(std::string& gif, int value) {
    gif.push_back(static_cast<char>(value & 0xFF));
    gif.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void putTable(std::string& gif, const std::array<std::uint8_t, 48>& paletteRgb) {
    gif.append(reinterpret_cast<const char*>(paletteRgb.data()), paletteRgb.size());
}

}  // namespace

GifFilm::GifFilm(int canvasWidth, int canvasHeight)
    : canvasWidth_(canvasWidth),
      canvasHeight_(canvasHeight),
      canvas_(static_cast<std::size_t>(canvasWidth) * static_cast<std::size_t>(canvasHeight), 0),
      drawn_(canvas_.size(), 0) {}

void GifFilm::add(const FilmPicture& picture, int delayCentiseconds) {
    const int left = (canvasWidth_ - picture.width) / 2;
    const int top = (canvasHeight_ - picture.height) / 2;
    // The picture is drawn over a copy of the canvas, so that what changed shows. Around a
    // picture of another size the canvas shows colour 0; a new palette changes the
    // colour of every pixel on the screen, so the whole canvas is stored again.
    const bool resized = picture.width != pictureWidth_ || picture.height != pictureHeight_;
    const bool recoloured = frames_.empty() || picture.paletteRgb != paletteRgb_;
    if (resized) {
        std::fill(drawn_.begin(), drawn_.end(), 0);
    }
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(picture.colourNumbers.begin() + static_cast<std::ptrdiff_t>(y) * picture.width,
                    picture.width,
                    drawn_.begin() + static_cast<std::ptrdiff_t>(top + y) * canvasWidth_ + left);
    }
    pictureWidth_ = picture.width;
    pictureHeight_ = picture.height;
    paletteRgb_ = picture.paletteRgb;
    if (recoloured) {
        canvas_ = drawn_;
        store(0, 0, canvasWidth_, canvasHeight_, delayCentiseconds);
        return;
    }
    // Where the picture has its old size, only its own pixels can have changed.
    const int fromRow = resized ? 0 : top;
    const int toRow = resized ? canvasHeight_ : top + picture.height;
    const int fromColumn = resized ? 0 : left;
    const int toColumn = resized ? canvasWidth_ : left + picture.width;
    int firstRow = canvasHeight_;
    int lastRow = -1;
    int firstColumn = canvasWidth_;
    int lastColumn = -1;
    for (int y = fromRow; y < toRow; ++y) {
        const auto row = static_cast<std::ptrdiff_t>(y) * canvasWidth_;
        const auto was = canvas_.begin() + row;
        const auto now = drawn_.begin() + row;
        const auto from = std::mismatch(was + fromColumn, was + toColumn, now + fromColumn).first;
        if (from == was + toColumn) {
            continue;
        }
        int to = toColumn - 1;
        while (was[to] == now[to]) {
            --to;
        }
        firstRow = std::min(firstRow, y);
        lastRow = y;
        firstColumn = std::min(firstColumn, static_cast<int>(from - was));
        lastColumn = std::max(lastColumn, to);
    }
    canvas_ = drawn_;
    StoredFrame& last = frames_.back();
    if (lastRow < 0 && last.delayCentiseconds + delayCentiseconds <= kMaxDelay) {
        last.delayCentiseconds += delayCentiseconds;
        return;
    }
    if (lastRow < 0) {
        // Shown longer than one frame can be: a frame of one unchanged pixel goes on.
        store(left, top, 1, 1, delayCentiseconds);
        return;
    }
    store(firstColumn, firstRow, lastColumn - firstColumn + 1, lastRow - firstRow + 1,
          delayCentiseconds);
}

void GifFilm::store(int left, int top, int width, int height, int delayCentiseconds) {
    std::vector<std::uint8_t> numbers;
    numbers.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = top; y < top + height; ++y) {
        const auto row = canvas_.begin() + static_cast<std::ptrdiff_t>(y) * canvasWidth_ + left;
        numbers.insert(numbers.end(), row, row + width);
    }
    StoredFrame frame{.left = left,
                      .top = top,
                      .width = width,
                      .height = height,
                      .delayCentiseconds = delayCentiseconds,
                      .paletteRgb = paletteRgb_,
                      .imageData = {}};
    appendGifImageData(numbers, kColourBits, frame.imageData);
    frames_.push_back(std::move(frame));
}

std::string GifFilm::finish() const {
    // The palette of the most frames; of those as often, the first shown.
    std::map<std::array<std::uint8_t, 48>, int> uses;
    std::array<std::uint8_t, 48> common{};
    int mostUses = 0;
    for (const StoredFrame& frame : frames_) {
        const int count = ++uses[frame.paletteRgb];
        if (count > mostUses) {
            mostUses = count;
            common = frame.paletteRgb;
        }
    }
    std::string gif = "GIF89a";
    putWord(gif, canvasWidth_);
    putWord(gif, canvasHeight_);
    // A colour table of 16 entries, 8 bits a channel; background colour 0; square pixels
    // unsaid. No looping extension: the film plays once.
    gif.push_back(static_cast<char>(0x80 | 0x70 | (kColourBits - 1)));
    gif.push_back('\0');
    gif.push_back('\0');
    putTable(gif, common);
    for (const StoredFrame& frame : frames_) {
        // Graphic control: the frame stays when the next is drawn over it; no transparency.
        gif.append("\x21\xF9\x04\x04", 4);
        putWord(gif, frame.delayCentiseconds);
        gif.append("\0\0", 2);
        gif.push_back('\x2C');
        putWord(gif, frame.left);
        putWord(gif, frame.top);
        putWord(gif, frame.width);
        putWord(gif, frame.height);
        const bool ownTable = frame.paletteRgb != common;
        gif.push_back(ownTable ? static_cast<char>(0x80 | (kColourBits - 1)) : '\0');
        if (ownTable) {
            putTable(gif, frame.paletteRgb);
        }
        gif += frame.imageData;
    }
    gif.push_back('\x3B');
    return gif;
}

}  // namespace bigdeal
