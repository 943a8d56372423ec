/*
 * Turns each frame it is given into a numbered pair of files, a PNG of the pixels and a text of
 * the state and the cell readings. A writer comes from `open`, which claims the folder with a
 * lock, turns down one that already holds dumps and tries out a write. The lock moves into the
 * writer and is given up when the writer goes. `write` then uses one counter for both names of a
 * pair, so a picture and its text can be matched.
 */
#include "host/headless/DumpWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/Cp437.h"
#include "files/AtomicFile.h"
#include "files/PngWriter.h"

namespace bigdeal {

namespace {

// Pads to four digits but does not cut longer numbers: 7 gives 0007.png and 12345 gives 12345.png.
std::string numbered(int number, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d.%s", number, extension);
    return name;
}

std::string waitName(const Frame& frame) {
    switch (frame.wait) {
        case WaitKind::Key:
            // The wait for any key, after a break, names no letter.
            return frame.awaitedKey == 0 ? std::string("key:any")
                                         : std::string("key:") + frame.awaitedKey;
        case WaitKind::Line:
            return "line";
        // The headless host passes no Edit frames on to be dumped, so "end" marks the last dump.
        case WaitKind::End:
        case WaitKind::Edit:
            break;
    }
    return "end";
}

/// NNNN.png or NNNN.txt, as `numbered` makes them.
bool isDumpName(const std::string& name) {
    const std::size_t dot = name.find('.');
    // At least four characters must precede the first dot, and more are allowed because numbers
    // from 10000 on are wider.
    if (dot < 4 || dot == std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i < dot; ++i) {
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) {
            return false;
        }
    }
    const std::string extension = name.substr(dot);
    return extension == ".png" || extension == ".txt";
}

}  // namespace

DumpWriter::FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<DumpWriter> DumpWriter::open(const std::filesystem::path& folder,
                                           std::string& error) {
    std::error_code status;
    std::filesystem::create_directories(folder, status);
    if (status || !std::filesystem::is_directory(folder)) {
        error = "cannot use " + folder.string() +
                " as the dump folder: " + (status ? status.message() : "it is not a folder");
        return std::nullopt;
    }
    const std::string refusal = "cannot dump into " + folder.string() + ": ";
    // The descriptor serves only to carry the lock. O_CLOEXEC keeps a program started from this
    // one from inheriting it and holding the lock on.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = refusal + std::strerror(errno);
        return std::nullopt;
    }
    // Owns the descriptor from here, so every return below closes it and drops the lock.
    FolderLock held(fd);
    // The lock comes before the search for old dumps: otherwise two runs starting together could
    // both find the folder empty and then write the same names. LOCK_NB makes the second run fail
    // at once instead of waiting for the first to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error =
            refusal + (errno == EWOULDBLOCK ? std::string("another bigdeal run is dumping into it")
                                            : std::strerror(errno));
        return std::nullopt;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, status)) {
        const std::string name = entry.path().filename().string();
        if (isDumpName(name)) {
            error = refusal + "it holds the dumps of an earlier run (" + name +
                    "); give a new or an empty folder";
            return std::nullopt;
        }
    }
    // A folder that cannot be opened for listing yields an iterator already at its end, so the
    // loop is skipped and the failure shows up here.
    if (status) {
        error = refusal + status.message();
        return std::nullopt;
    }
    std::string probeError;
    // Should this file be left behind, it does not block a later run: its first dot is at position
    // 0, so isDumpName rejects it.
    const std::filesystem::path probe = folder / ".bigdeal-probe";
    if (!writeFileAtomically(probe, {}, probeError)) {
        error = "cannot write dumps into " + folder.string() + ": " + probeError;
        return std::nullopt;
    }
    std::filesystem::remove(probe, status);
    return DumpWriter(folder, std::move(held));
}

std::string DumpWriter::describe(const Frame& frame) {
    std::string text = "mode=";
    text += frame.modeNumber == 0 ? std::string("text") : std::to_string(frame.modeNumber);
    text += " wait=" + waitName(frame);
    text += " cursor=" + std::to_string(frame.cursorRow) + "," + std::to_string(frame.cursorColumn);
    text += '\n';
    for (int row = 0; row < frame.rows; ++row) {
        for (int column = 0; column < frame.columns; ++column) {
            // Needs rows × columns readings in the frame, so the host must ask for them. In 80
            // columns, row 2 and column 3 (both from 0) read cell 163. Blanks at the end of a row
            // are kept.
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
    // Flattens the palette to red, green, blue triples: colour 5 fills bytes 15 to 17.
    for (std::size_t colour = 0; colour < frame.palette.size(); ++colour) {
        palette[3 * colour] = frame.palette[colour].red;
        palette[3 * colour + 1] = frame.palette[colour].green;
        palette[3 * colour + 2] = frame.palette[colour].blue;
    }
    std::string error;
    // The text is tried only after the picture is written, so `error` holds the message of the
    // first failure.
    if (!writePalettePng(folder_ / numbered(next_, "png"), frame.widthPixels, frame.heightPixels,
                         frame.pixels, palette, error) ||
        !writeFileAtomically(folder_ / numbered(next_, "txt"), describe(frame), error)) {
        throw DumpError("cannot write a dump: " + error);
    }
    // Reached only when both files are written, so a number is not used up by a failed pair.
    ++next_;
}

}  // namespace bigdeal
