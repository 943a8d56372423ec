// The replay file: a short text header (the format's version, the clock reading that seeded
// the game, whether a person played at a console), then every key the console took, in the
// byte form of the headless host's key scripts, with a mark where a poll found no key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/TimeOfDay.h"
#include "keys/ScriptKeys.h"

namespace bigdeal {

/// The version this program writes and plays.
inline constexpr int kReplayVersion = 1;

/// What the header of a replay holds.
struct ReplayHeader {
    TimeOfDay time;
    /// The keyboard and screen were a console that a person watched, so a break asked for a
    /// key before the end.
    bool interactive = false;
};

/// The header's text, ending with the line after which the key bytes follow.
std::string formatHeader(const ReplayHeader& header);

/// The header read from the first bytes of a file.
struct HeaderReading {
    enum class Status {
        Complete,        ///< `header` and `length` are set
        NotAReplay,      ///< the first line is not a replay's
        UnknownVersion,  ///< a replay of a version this program does not play (in `detail`)
        CutShort,        ///< the bytes end inside the header
        BadLine,         ///< a line of the header is not what it must be
    };
    Status status = Status::NotAReplay;
    ReplayHeader header;
    std::size_t length = 0;  ///< the header's bytes, up to the first key byte
    std::string detail;      ///< the version, or what is wrong with the bad line
};

/// The most bytes a header can take; the first bytes of a file up to this many are enough to
/// read it, and its four lines, once they are there.
inline constexpr std::size_t kLongestHeader = 256;

/// Reads the header from the first bytes of a file; `wholeFile` tells that no bytes follow.
HeaderReading readHeader(std::string_view bytes, bool wholeFile);

/// Why a header that is not Complete is refused, as the end of a sentence: "it is not a
/// bigdeal replay", "its header is cut short" ...
std::string refusalReason(const HeaderReading& reading);

/// How many of the key bytes end with a whole key: a record cut short by a killed run may end
/// in the first byte of a two-byte key, which is left out.
std::size_t wholeKeysLength(std::string_view keyBytes);

/// The bytes that stand for one key text the console took from the host.
std::string encodeKey(std::string_view keyText);

/// The bytes that mark a poll that found no key waiting: a group of typed-ahead characters
/// ended there.
std::string_view emptyQueueMark();

/// One entry of the key part, or its end.
struct ReplayEntry {
    enum class Kind { Key, EmptyQueue, End };
    Kind kind = Kind::End;
    std::string keyText;  ///< for a Key
};

/// Turns the bytes of the key part, however they are split, into entries.
class ReplayKeyDecoder {
  public:
    void feed(std::string_view bytes) { keys_.feed(bytes); }
    /// The bytes are over.
    void finish() { keys_.finish(); }
    bool hasEntry() const { return keys_.hasKey(); }
    /// Takes the oldest complete entry, a Key or an EmptyQueue.
    ReplayEntry takeEntry();

  private:
    ScriptKeyDecoder keys_;
};

}  // namespace bigdeal
