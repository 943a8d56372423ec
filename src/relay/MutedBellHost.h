// A host in front of another that keeps the bell from sounding, for a person who asked for
// quiet.
#pragma once

#include "relay/ForwardingHost.h"

namespace bigdeal {

class MutedBellHost : public ForwardingHost {
  public:
    using ForwardingHost::ForwardingHost;

    void bell() override {}
};

}  // namespace bigdeal
