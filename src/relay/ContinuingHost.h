// A host that continues a show from its record: the record's keys are played at once, without
// a watched pace, its bells, pauses and the pictures of lines being typed left out, until they
// run out at the wait where the show was left; from there the keys come from the host behind,
// which records them on. The clock and whether a person plays are the record's, so that the
// whole record replays as one game.
#pragma once

#include <memory>

#include "relay/ForwardingHost.h"
#include "relay/ReplaySource.h"

namespace bigdeal {

class ContinuingHost : public ForwardingHost {
  public:
    /// Plays `record` first, then `live`: a RecordingHost that writes behind the same record.
    ContinuingHost(std::unique_ptr<Host> live, std::unique_ptr<ReplaySource> record);

    /// The first picture once the record's keys are over is the wait where the player takes
    /// over; what the show does from there on is live.
    void present(const Frame& frame) override;
    KeyInput pollKey() override;
    KeyInput waitKey() override;
    /// None while keys of the record follow, which the next wait takes at once; the wait where
    /// the record ends shows the line's cursor as any other.
    bool wantsEditFrames() const override;
    /// The record holds only the keys the console took, so nothing of it is dropped; the keys
    /// behind it are the live host's to drop once it plays.
    void discardTypedAhead() override;
    void bell() override;
    void pause(std::chrono::milliseconds duration) override;
    bool isInteractive() const override { return interactive_; }
    TimeOfDay clock() const override { return time_; }

    /// True from the wait where the record's keys are over on: what the show did between its
    /// last recorded key and that wait was played already, at once and in silence.
    bool caughtUp() const { return live_; }

  private:
    /// Reads the record's next entry into `ahead_`, so that the end is known before the
    /// console's wait for it.
    void lookAhead();
    ReplayEntry take();

    std::unique_ptr<ReplaySource> record_;  ///< gone once its keys are over
    ReplayEntry ahead_;                     ///< the record's next key or mark
    bool live_ = false;
    bool interactive_;
    TimeOfDay time_;
};

}  // namespace bigdeal
