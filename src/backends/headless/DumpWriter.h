// Screen dumps of the headless host: at every wait and at the end, NNNN.png with the pixels in
// the palette's colours and NNNN.txt with the mode, the wait, the cursor and the text grid.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "files/OpenFolder.h"
#include "host/Frame.h"
#include "host/Host.h"

namespace bigdeal {

/// A dump could not be written; the program ends with exit status 2.
struct DumpError : HostError {
    explicit DumpError(const std::string& message) : HostError(message, 2) {}
};

class DumpWriter {
  public:
    /// Creates the folder when it is missing, makes sure that it holds no dumps of an earlier
    /// run and that no other run dumps into it, and that files can be written in it; nullopt
    /// and a one-line message otherwise, with nothing in the folder touched.
    static std::optional<DumpWriter> open(const std::filesystem::path& folder, std::string& error);

    /// Writes the next numbered pair of files. Throws DumpError when it cannot, and when the
    /// folder was removed or no longer stands at its name (moved, or another put there).
    void write(const Frame& frame);

    /// The text file's contents for a frame.
    static std::string describe(const Frame& frame);

    /// The digits of the dumps' numbers (0001.png), more once a game has more dumps than
    /// they count.
    static constexpr int kFewestDigits = 4;

  private:
    explicit DumpWriter(OpenFolder folder) : folder_(std::move(folder)) {}

    /// Throws DumpError when the folder was removed or its name stands for another by now.
    void checkInPlace() const;

    /// Gives every earlier dump one digit more, so that all names keep one length and sort in
    /// the order of their numbers; throws DumpError when it cannot.
    void widenNames();

    /// Held open and locked for the whole run, so that two runs never mix their dumps in it;
    /// the lock goes with the process, however it ends. Files are made relative to it.
    OpenFolder folder_;
    int next_ = 1;
    int digits_ = kFewestDigits;
};

}  // namespace bigdeal
