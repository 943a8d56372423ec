/*
 * Turns a GIF held in memory into one full RGB canvas per image, using giflib, and builds the
 * canvas a test can expect from colour numbers and a palette. Decoding reads the whole file first,
 * then paints the images in order onto one shared canvas and copies it after each. Both functions
 * lay pixels out row by row, three bytes each, so their results compare directly.
 */
#include "support/GifFrames.h"

#include <gif_lib.h>

#include <cstring>
#include <memory>

namespace bigdeal::support {

namespace {

// The read position in the GIF, reached by giflib through UserData; it only views the bytes, which
// must outlive the decoding.
struct Reading {
    std::string_view bytes;
    std::size_t at = 0;
};

int readBytes(GifFileType* file, GifByteType* into, int count) {
    auto* reading = static_cast<Reading*>(file->UserData);
    // Near the end fewer bytes than asked for are handed over, and the short count tells giflib
    // that the data ran out.
    const std::size_t available = reading->bytes.size() - reading->at;
    const std::size_t taken = std::min(available, static_cast<std::size_t>(count));
    std::memcpy(into, reading->bytes.data() + reading->at, taken);
    reading->at += taken;
    return static_cast<int>(taken);
}

// Lets the unique_ptr close the file on every return path; DGifCloseFile needs an error argument,
// so it cannot be the deleter itself.
struct CloseGif {
    void operator()(GifFileType* file) const {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

}  // namespace

GifFrames decodeGif(std::string_view gif) {
    GifFrames result;
    Reading reading{gif};
    int error = 0;
    const std::unique_ptr<GifFileType, CloseGif> file(DGifOpen(&reading, readBytes, &error));
    if (!file) {
        result.error = GifErrorString(error);
        return result;
    }
    if (DGifSlurp(file.get()) != GIF_OK) {
        result.error = GifErrorString(file->Error);
        return result;
    }
    result.width = file->SWidth;
    result.height = file->SHeight;
    // Starts black and is never cleared between images, so a frame smaller than the screen keeps
    // what earlier ones painted around it.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(result.width * result.height) * 3);
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        GifFrame frame;
        frame.left = image.ImageDesc.Left;
        frame.top = image.ImageDesc.Top;
        frame.width = image.ImageDesc.Width;
        frame.height = image.ImageDesc.Height;
        frame.ownColourTable = image.ImageDesc.ColorMap != nullptr;
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE) {
                result.hasApplicationExtension = true;
            }
            GraphicsControlBlock control{};
            // The delay, in hundredths of a second, is taken only from a control block that giflib
            // can parse; otherwise the frame keeps its default.
            if (block.Function == GRAPHICS_EXT_FUNC_CODE &&
                DGifExtensionToGCB(static_cast<std::size_t>(block.ByteCount), block.Bytes,
                                   &control) == GIF_OK) {
                frame.delayCentiseconds = control.DelayTime;
            }
        }
        // An image's own colour table takes precedence over the file's shared one.
        const ColorMapObject* colours =
            frame.ownColourTable ? image.ImageDesc.ColorMap : file->SColorMap;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const int number = image.RasterBits[y * frame.width + x];
                const GifColorType colour = colours->Colors[number];
                // On a canvas 100 wide, pixel (2, 1) of a frame at left 10, top 5 lands at (6 *
                // 100 + 12) * 3 = 1836.
                const std::size_t at =
                    static_cast<std::size_t>((frame.top + y) * result.width + frame.left + x) * 3;
                canvas[at] = colour.Red;
                canvas[at + 1] = colour.Green;
                canvas[at + 2] = colour.Blue;
            }
        }
        // Copied, not moved, because the next image paints over the same canvas.
        frame.canvasRgb = canvas;
        result.frames.push_back(std::move(frame));
    }
    // giflib keeps extensions that follow the last image on the file, not on an image.
    for (int e = 0; e < file->ExtensionBlockCount; ++e) {
        if (file->ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE) {
            result.hasApplicationExtension = true;
        }
    }
    return result;
}

// Centres the picture on a canvas filled with colour 0. An odd margin leaves the extra pixel right
// or below: width 80 on 101 gives 10 left, 11 right. The picture must fit the canvas.
std::vector<std::uint8_t> canvasOf(int canvasWidth, int canvasHeight, int width, int height,
                                   const std::vector<std::uint8_t>& colourNumbers,
                                   const std::uint8_t* paletteRgb) {
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(canvasWidth * canvasHeight) * 3);
    for (std::size_t i = 0; i < canvas.size(); i += 3) {
        std::memcpy(&canvas[i], paletteRgb, 3);
    }
    const int left = (canvasWidth - width) / 2;
    const int top = (canvasHeight - height) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>((top + y) * canvasWidth + left + x) * 3;
            std::memcpy(&canvas[at],
                        paletteRgb + 3 * colourNumbers[static_cast<std::size_t>(y * width + x)], 3);
        }
    }
    return canvas;
}

}  // namespace bigdeal::support
