/*
 * Writes frames as numbered pairs of files, a picture and a text, into one folder that is held
 * open and locked. Opening the folder takes the lock first, then looks for earlier dumps and tries
 * whether files can be made. After that each write checks that the folder still stands at its
 * name, lengthens the earlier names when the next number outgrows them, makes the picture and then
 * the text, and only then moves on to the next number. Failures while opening come back as a
 * message; later ones are thrown.
 */
#include "backends/headless/DumpWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/AtomicFile.h"
#include "files/PalettePngFile.h"
#include "files/QuotedText.h"
#include "pc/Cp437.h"

namespace bigdeal {

namespace {

// Pads with zeros but never cuts: 7 with four digits gives 0007.png, 12345 gives 12345.png.
std::string numbered(int number, int digits, const char* extension) {
    std::string name = std::to_string(number);
    if (name.size() < static_cast<std::size_t>(digits)) {
        name.insert(0, static_cast<std::size_t>(digits) - name.size(), '0');
    }
    return name + '.' + extension;
}

constexpr std::array<const char*, 2> kExtensions = {"png", "txt"};

std::string waitName(const Frame& frame) {
    switch (frame.wait) {
        case WaitKind::Key:
            // The wait for any key, after a break, names no letter.
            return frame.awaitedKey == 0 ? std::string("key:any")
                                         : std::string("key:") + frame.awaitedKey;
        case WaitKind::Line:
            return "line";
        case WaitKind::End:
        // An editing wait would be named like the end; HeadlessHost asks for no such frames.
        case WaitKind::Edit:
            break;
    }
    return "end";
}

/// NNNN.png or NNNN.txt, with four digits or more, as `numbered` makes them.
bool isDumpName(const std::string& name) {
    const std::size_t dot = name.find('.');
    // In 0001.png the dot is at 4, the least allowed. A name without a dot gives npos, a huge
    // number that passes the first test, so it needs the second.
    if (dot < static_cast<std::size_t>(DumpWriter::kFewestDigits) || dot == std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i < dot; ++i) {
        // Through unsigned char, since isdigit is undefined for the negative values a plain char
        // may have.
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) {
            return false;
        }
    }
    // Everything from the first dot on, so 0001.png.bak is no dump.
    const std::string extension = name.substr(dot);
    return extension == ".png" || extension == ".txt";
}

/// Looks through the folder for a dump; its name in `found`, empty when there is none. False
/// when the folder cannot be read (errno tells why).
bool findDump(const OpenFolder& folder, std::string& found) {
    // A descriptor of its own for reading, which closedir closes.
    const int fd = ::openat(folder.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (entries == nullptr) {
        // Only a successful fdopendir takes the descriptor over; otherwise it is still ours to
        // close.
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // must be zero beforehand.
    errno = 0;
    while (const dirent* entry = ::readdir(entries)) {
        if (isDumpName(entry->d_name)) {
            found = entry->d_name;
            break;
        }
    }
    // closedir may change errno, which the caller turns into its message.
    const int readErrno = errno;
    ::closedir(entries);
    errno = readErrno;
    return readErrno == 0;
}

}  // namespace

std::optional<DumpWriter> DumpWriter::open(const std::filesystem::path& folder,
                                           std::string& error) {
    std::error_code status;
    std::filesystem::create_directories(folder, status);
    if (status || !std::filesystem::is_directory(folder)) {
        error = "cannot use " + inQuotes(folder.string()) +
                " as the dump folder: " + (status ? status.message() : "it is not a folder");
        return std::nullopt;
    }
    const std::string refusal = "cannot dump into " + inQuotes(folder.string()) + ": ";
    std::optional<OpenFolder> held = OpenFolder::open(folder);
    if (!held) {
        error = refusal + std::strerror(errno);
        return std::nullopt;
    }
    // Locked before the search, so that a run still holding the folder cannot add dumps after it.
    // LOCK_NB refuses at once instead of waiting for that run to end.
    if (::flock(held->fd.get(), LOCK_EX | LOCK_NB) != 0) {
        error =
            refusal + (errno == EWOULDBLOCK ? std::string("another bigdeal run is dumping into it")
                                            : std::strerror(errno));
        return std::nullopt;
    }
    std::string earlierDump;
    if (!findDump(*held, earlierDump)) {
        error = refusal + std::strerror(errno);
        return std::nullopt;
    }
    if (!earlierDump.empty()) {
        error = refusal + "it holds the dumps of an earlier run (" + earlierDump +
                "); give a new or an empty folder";
        return std::nullopt;
    }
    if (!takesNewFiles(*held)) {
        error =
            "cannot write dumps into " + inQuotes(folder.string()) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // The descriptor moves into the writer and the lock with it.
    return DumpWriter(std::move(*held));
}

// The first line reads, for example, "mode=text wait=key:any cursor=1,1"; the rows of the grid
// follow, each ended by a newline.
std::string DumpWriter::describe(const Frame& frame) {
    std::string text = "mode=";
    text += frame.modeNumber == 0 ? std::string("text") : std::to_string(frame.modeNumber);
    text += " wait=" + waitName(frame);
    text += " cursor=" + std::to_string(frame.cursorRow) + "," + std::to_string(frame.cursorColumn);
    text += '\n';
    // Each row made in place, every cell at most four bytes in UTF-8.
    const auto columns = static_cast<std::size_t>(frame.columns);
    // The cells must be whole rows, and the columns more than zero, or the loop would not advance.
    for (std::size_t first = 0; first < frame.cells.size(); first += columns) {
        const std::size_t start = text.size();
        // Room for the longest row: 80 columns take 321 bytes. Growing may move the text, so the
        // pointer is taken anew for each row.
        text.resize(start + 4 * columns + 1);
        char* out = text.data() + start;
        for (const CellReading& cell : frame.cells.subspan(first, columns)) {
            // Most cells are blanks and letters.
            if (cell.character < 0x80) {
                *out++ = static_cast<char>(cell.character);
            } else {
                out += encodeUtf8(cell.character, out);
            }
        }
        *out++ = '\n';
        // Cuts off the room not used: 80 plain letters keep 81 bytes.
        text.resize(static_cast<std::size_t>(out - text.data()));
    }
    return text;
}

// A removed folder stays reachable through the open descriptor, so its link count is what tells.
// Otherwise device and inode show whether the name still leads to the folder held.
void DumpWriter::checkInPlace() const {
    struct stat held {};
    struct stat named {};
    if (::fstat(folder_.fd.get(), &held) == 0 && held.st_nlink == 0) {
        throw DumpError("cannot write a dump: the dump folder " + inQuotes(folder_.path.string()) +
                        " was removed");
    }
    // Moved away, or another folder put at its name: the dumps would go where nobody looks.
    if (::stat(folder_.path.empty() ? "." : folder_.path.c_str(), &named) != 0 ||
        named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
        throw DumpError("cannot write a dump: the dump folder " + inQuotes(folder_.path.string()) +
                        " is no longer at that name");
    }
}

// With four digits and 10000 next, 0001 to 9999 become 00001 to 09999. The digits are raised only
// after the last rename, as both names are made from the old count.
void DumpWriter::widenNames() {
    // Never over a file someone made at a new name: the dumps stay as they are then.
    for (int number = 1; number < next_; ++number) {
        for (const char* extension : kExtensions) {
            const std::string from = numbered(number, digits_, extension);
            const std::string to = numbered(number, digits_ + 1, extension);
            // A dump that the person removed meanwhile is passed over.
            const int refused = renameWhereFree(folder_, from, to);
            if (refused != 0 && refused != ENOENT) {
                throw DumpError("cannot write a dump: cannot rename " +
                                inQuotes((folder_.path / from).string()) + " to " + inQuotes(to) +
                                ": " + std::strerror(refused));
            }
        }
    }
    ++digits_;
}

void DumpWriter::write(const Frame& frame) {
    // Comes before the renaming too, which works in the held folder wherever that is by now.
    checkInPlace();
    if (std::to_string(next_).size() > static_cast<std::size_t>(digits_)) {
        widenNames();
    }
    std::array<std::uint8_t, 16 * 3> palette{};
    // Three bytes a colour: colour 2 fills bytes 6 to 8. The frame's palette must not exceed 16
    // colours.
    for (std::size_t colour = 0; colour < frame.palette.size(); ++colour) {
        palette[3 * colour] = frame.palette[colour].red;
        palette[3 * colour + 1] = frame.palette[colour].green;
        palette[3 * colour + 2] = frame.palette[colour].blue;
    }
    std::string error;
    // The text is written only once the picture is, so a failed picture leaves no text of that
    // number.
    if (!writePalettePng(folder_, numbered(next_, digits_, "png"), frame.widthPixels,
                         frame.heightPixels, frame.pixels, palette, error) ||
        !writeNewFileAtomically(folder_, numbered(next_, digits_, "txt"), describe(frame), error)) {
        // A folder removed while the files were written is told as such.
        checkInPlace();
        throw DumpError("cannot write a dump: " + error);
    }
    // Reached only when both files are written, so no number is passed over.
    ++next_;
}

}  // namespace bigdeal
