#include "host/headless/DumpWriter.h"

#include <array>
#include <cstdio>

#include "host/AtomicFile.h"
#include "host/Cp437.h"
#include "host/PngWriter.h"

namespace bigdeal {

namespace {

std::string numbered(int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.%s", number, extension);
    return name;
}

std::string waitName(const Frame& frame) {
    switch (frame.wait) {
        case WaitKind::Key:
            return std::string("key:") + frame.awaitedKey;
        case WaitKind::Line:
            return "line";
        case WaitKind::End:
        case WaitKind::Edit:
            break;
    }
    return "end";
}

}  // namespace

std::optional<DumpWriter> DumpWriter::open(const std::filesystem::path& folder,
                                           std::string& error) {
    std::error_code status;
    std::filesystem::create_directories(folder, status);
    if (status || !std::filesystem::is_directory(folder)) {
        error = "cannot use " + folder.string() +
                " as the dump folder: " + (status ? status.message() : "it is not a folder");
        return std::nullopt;
    }
    std::string probeError;
    const std::filesystem::path probe = folder / ".bigdeal-probe";
    if (!writeFileAtomically(probe, {}, probeError)) {
        error = "cannot write dumps into " + folder.string() + ": " + probeError;
        return std::nullopt;
    }
    std::filesystem::remove(probe, status);
    return DumpWriter(folder);
}

std::string DumpWriter::describe(const Frame& frame) {
    std::string text = "mode=";
    text += frame.modeNumber == 0 ? std::string("text") : std::to_string(frame.modeNumber);
    text += " wait=" + waitName(frame);
    text += " cursor=" + std::to_string(frame.cursorRow) + "," + std::to_string(frame.cursorColumn);
    text += '\n';
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < frame.columns; ++column) {
            appendUtf8(
                text,
                frame.cells[static_cast<std::size_t>(row * frame.columns + column)].character);
        }
        text += '\n';
    }
    return text;
}

void DumpWriter::write(const Frame& frame) {
    std::array<std::uint8_t, 16 * 3> palette{};
    for (std::size_t colour = 0; colour < frame.palette.size(); ++colour) {
        palette[3 * colour] = frame.palette[colour].red;
        palette[3 * colour + 1] = frame.palette[colour].green;
        palette[3 * colour + 2] = frame.palette[colour].blue;
    }
    std::string error;
    if (!writePalettePng(folder_ / numbered(next_, "png"), frame.widthPixels, frame.heightPixels,
                         frame.pixels, palette, error) ||
        !writeFileAtomically(folder_ / numbered(next_, "txt"), describe(frame), error)) {
        throw DumpError("cannot write a dump: " + error);
    }
    ++next_;
}

}  // namespace bigdeal
