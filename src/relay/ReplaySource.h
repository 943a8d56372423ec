// Where a replay's keys come from: a file for the program, the bytes of a file in memory for
// the web page. Either has read and checked the header before the game starts.
#pragma once

#include "relay/ReplayFormat.h"

namespace bigdeal {

class ReplaySource {
  public:
    virtual ~ReplaySource() = default;

    virtual const ReplayHeader& header() const = 0;

    /// The next key or mark; End from the end of the keys on.
    virtual ReplayEntry next() = 0;
};

}  // namespace bigdeal
