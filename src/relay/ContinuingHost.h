// A host that continues a show from its record: the record's keys are played at once, without
// a watched pace, its bells and pauses left out, until they run out at the wait where the show
// was left; from there the keys come from the host behind, which records them on. The clock
// and whether a person plays are the record's, so that the whole record replays as one game.
#pragma once

#include <memory>

#include "relay/ForwardingHost.h"
#include "relay/ReplaySource.h"

namespace bigdeal {

class ContinuingHost : public ForwardingHost {
  public:
    /// Plays `record` first, then `live`: a RecordingHost that writes behind the same record.
    ContinuingHost(std::unique_ptr<Host> live, std::unique_ptr<ReplaySource> record);

    KeyInput pollKey() override;
    KeyInput waitKey() override;
    /// The record holds only the keys the console took, so nothing of it is dropped; the keys
    /// behind it are the live host's to drop once it plays.
    void discardTypedAhead() override;
    void bell() override;
    void pause(std::chrono::milliseconds duration) override;
    bool isInteractive() const override { return interactive_; }
    TimeOfDay clock() const override { return time_; }

    /// True once the record's keys are over and the host behind has the keyboard.
    bool caughtUp() const { return !record_; }

  private:
    std::unique_ptr<ReplaySource> record_;  ///< gone once its keys are over
    bool interactive_;
    TimeOfDay time_;
};

}  // namespace bigdeal
