// A host that plays a replay on another one: the keys come from the replay, in the groups in
// which the console took them, and the clock reads the recorded time, so the game goes as it
// went. For a script it runs at full speed and shows every screen as it is; for a person it
// shows each wait for a moment, skipped by a key, with a note over the picture.
#pragma once

#include <memory>
#include <optional>

#include "relay/ForwardingHost.h"
#include "relay/ReplayNote.h"
#include "relay/ReplayPace.h"
#include "relay/ReplaySource.h"

namespace bigdeal {

class ReplayHost : public ForwardingHost {
  public:
    /// At full speed, the screens unchanged: for scripts and tests.
    ReplayHost(std::unique_ptr<Host> inner, std::unique_ptr<ReplaySource> replay);
    /// For a person who watches it on `inner` at the pace, the note drawn with these glyphs.
    ReplayHost(std::unique_ptr<Host> inner, std::unique_ptr<ReplaySource> replay, GlyphRows glyphs,
               Pace pace = Pace::Normal);

    /// The pace changed while the replay is watched.
    void setPace(Pace pace) { pace_.setPace(pace); }

    void present(const Frame& frame) override;
    KeyInput pollKey() override;
    KeyInput waitKey() override;
    /// As it was where the game was recorded: a break asks for a key only after a game that a
    /// person played at a console.
    bool isInteractive() const override { return replay_->header().interactive; }
    TimeOfDay clock() const override { return replay_->header().time; }

  private:
    /// Leaves the screen as it is for a moment, or until the person watching presses a key;
    /// false when they end the replay.
    bool showForAMoment();

    /// While the replay's next entry has yet to arrive, waits for it together with the keys of
    /// the person watching and the host's signals; false when they end the replay meanwhile.
    bool awaitReplay();

    std::unique_ptr<ReplaySource> replay_;
    std::optional<NotedFrame> note_;  ///< only while a person watches
    ReplayPace pace_;
    bool viewerLeft_ = false;  ///< the person watching ended the replay
};

}  // namespace bigdeal
