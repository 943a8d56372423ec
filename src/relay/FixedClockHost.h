// A host in front of another whose clock reads a given time of day: a game played at the time
// given on the command line goes the same way every time.
#pragma once

#include <memory>

#include "relay/ForwardingHost.h"

namespace bigdeal {

class FixedClockHost : public ForwardingHost {
  public:
    FixedClockHost(std::unique_ptr<Host> inner, TimeOfDay time)
        : ForwardingHost(std::move(inner)), time_(time) {}

    TimeOfDay clock() const override { return time_; }

  private:
    TimeOfDay time_;
};

}  // namespace bigdeal
