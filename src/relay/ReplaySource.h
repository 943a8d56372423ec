// Where a replay's keys come from: a file for the program, the bytes of a file in memory for
// the web page. Either has read and checked the header before the game starts.
#pragma once

#include "relay/ReplayFormat.h"

namespace bigdeal {

class ReplaySource {
  public:
    virtual ~ReplaySource() = default;

    virtual const ReplayHeader& header() const = 0;

    /// The next key or mark; End from the end of the keys on. May block until the bytes of
    /// the entry arrive.
    virtual ReplayEntry next() = 0;

    /// Takes in what has arrived, without waiting; then the descriptor to wait on when that
    /// holds no whole entry yet (a replay read from a pipe whose writer is quiet for now), or
    /// −1 when `next` answers at once.
    virtual int descriptorToAwait() { return -1; }
};

}  // namespace bigdeal
