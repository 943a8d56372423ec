#include "host/headless/DumpWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/Cp437.h"
#include "host/PngWriter.h"

namespace bigdeal {

namespace {

// Writes through a temporary file that is renamed at the end, like the pictures.
bool writeTextFile(const std::filesystem::path& path, const std::string& contents,
                   std::string& error) {
    const std::filesystem::path temporary = temporarySibling(path);
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    while (done < contents.size()) {
        const ssize_t count = ::write(fd, contents.data() + done, contents.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            error = path.string() + ": " + std::strerror(errno);
            ::close(fd);
            std::filesystem::remove(temporary);
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    if (::close(fd) != 0) {
        error = path.string() + ": " + std::strerror(errno);
        std::filesystem::remove(temporary);
        return false;
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) {
        error = path.string() + ": " + renameError.message();
        std::filesystem::remove(temporary);
        return false;
    }
    return true;
}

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
    if (!writeTextFile(probe, {}, probeError)) {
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
        !writeTextFile(folder_ / numbered(next_, "txt"), describe(frame), error)) {
        throw DumpError("cannot write a dump: " + error);
    }
    ++next_;
}

}  // namespace bigdeal
