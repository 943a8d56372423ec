// The hosts in front of another: the clock is answered by the host behind, unless the one in
// front gives a time of its own; a muted bell reaches no host behind.
#include "relay/ForwardingHost.h"

#include <gtest/gtest.h>

#include <memory>

#include "relay/FixedClockHost.h"
#include "relay/MutedBellHost.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

std::unique_ptr<support::ScriptedHost> hostAt(TimeOfDay time) {
    auto host = std::make_unique<support::ScriptedHost>();
    host->time = time;
    return host;
}

TEST(ForwardingHost, ReadsTheClockOfTheHostBehindIt) {
    const ForwardingHost host(hostAt({6, 30, 0, 0}));
    EXPECT_EQ(formatTimeOfDay(host.clock()), "06:30:00.00");
}

TEST(FixedClockHost, ReadsItsOwnTimeAndIsReadThroughTheHostsInFront) {
    const ForwardingHost host(
        std::make_unique<FixedClockHost>(hostAt({6, 30, 0, 0}), TimeOfDay{20, 15, 0, 0}));
    EXPECT_EQ(formatTimeOfDay(host.clock()), "20:15:00.00");
}

TEST(MutedBellHost, KeepsTheBellFromTheHostBehindAndHandsOnTheRest) {
    auto scripted = hostAt({6, 30, 0, 0});
    support::ScriptedHost& behind = *scripted;
    MutedBellHost host(std::move(scripted));
    host.bell();
    host.present(Frame{});
    host.pause(std::chrono::milliseconds(5));
    EXPECT_EQ(behind.bells, 0);
    EXPECT_EQ(behind.frames.size(), 1U);
    EXPECT_EQ(behind.pauses.size(), 1U);
}

}  // namespace
}  // namespace bigdeal
