// Screen dumps of the headless host: at every wait and at the end, NNNN.png with the pixels in
// the palette's colours and NNNN.txt with the mode, the wait, the cursor and the text grid.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/Frame.h"

namespace bigdeal {

/// A dump could not be written; the program ends with exit status 2.
struct DumpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class DumpWriter {
  public:
    /// Creates the folder when it is missing and makes sure files can be written in it;
    /// nullopt and a one-line message otherwise.
    static std::optional<DumpWriter> open(const std::filesystem::path& folder, std::string& error);

    /// Writes the next numbered pair of files. Throws DumpError when it cannot.
    void write(const Frame& frame);

    /// The text file's contents for a frame.
    static std::string describe(const Frame& frame);

  private:
    explicit DumpWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::filesystem::path folder_;
    int next_ = 1;
};

}  // namespace bigdeal
