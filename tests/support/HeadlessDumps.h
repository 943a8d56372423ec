// The screens that the headless host dumps at every wait and at the end, read back: NNNN.txt
// with a header line ("mode=9 wait=line cursor=1,11") and the 25 text rows, and NNNN.png.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace bigdeal::support {

/// One dumped screen.
struct Dump {
    std::string header;
    std::vector<std::string> rows;  ///< rows 1 to 25 as UTF-8
    std::filesystem::path text;     ///< its text file
    std::filesystem::path picture;  ///< its PNG file

    /// The value of a header field ("mode", "wait", "cursor"); "" when it has none.
    std::string field(const std::string& name) const;
    /// The text cursor's row and column, from 1; {0, 0} when the header has none.
    std::pair<int, int> cursor() const;
    /// True for the dump of the program's end rather than of a wait.
    bool atEnd() const { return field("wait") == "end"; }
};

/// The numbered dump files of one kind (".txt" or ".png") in a folder, in the order they were
/// written; other files are left out.
std::vector<std::filesystem::path> dumpFiles(const std::filesystem::path& folder,
                                             const std::string& extension);

/// The dump whose text file this is.
Dump readDump(const std::filesystem::path& text);

/// Every dump in the folder, in order.
std::vector<Dump> readDumps(const std::filesystem::path& folder);

/// Plays the keys headless at the time of day, dumping into the folder (made if missing);
/// the dumps, in order.
std::vector<Dump> playHeadless(const std::string& keys, const std::string& time,
                               const std::filesystem::path& folder);

}  // namespace bigdeal::support
