// A replay whose whole file is in memory: one opened in the web page, which has no files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "relay/ReplaySource.h"

namespace bigdeal {

/// The header of a whole file in memory, read as the program reads a file's.
HeaderReading readHeaderOf(std::string_view bytes);

/// A record to continue: its bytes up to the end of its last whole key; nullopt and why it is
/// refused (as `refusalReason` says it) when they are no record this program plays.
std::optional<std::string> recordToContinue(std::string_view bytes, std::string& reason);

/// The keys are decoded a few at a time as the game takes them, as from a file, so that a long
/// replay takes no more memory than its bytes, which it keeps a copy of.
class ReplayBytes : public ReplaySource {
  public:
    /// The replay in these bytes, which it takes; nullopt and why it is refused (as
    /// `refusalReason` says it) when they are no replay this program plays.
    static std::optional<ReplayBytes> read(std::string bytes, std::string& reason);

    const ReplayHeader& header() const override { return header_; }
    ReplayEntry next() override;

  private:
    ReplayBytes(const ReplayHeader& header, std::string bytes, std::size_t keysStart)
        : header_(header), bytes_(std::move(bytes)), fed_(keysStart) {}

    ReplayHeader header_;
    std::string bytes_;    ///< the whole replay, its header included
    std::size_t fed_ = 0;  ///< how many of its bytes the decoder has had, or the header took
    ReplayKeyDecoder decoder_;
};

}  // namespace bigdeal
