// A host in front of a replay at full speed that makes a film of it: every screen the replay
// shows, each for as long as a person watching it at the pace would see it. The film is kept
// when the show ends, and only then: a show broken off by an error leaves none.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "files/GifFilm.h"
#include "relay/FilmSink.h"
#include "relay/ForwardingHost.h"
#include "relay/ReplayPace.h"

namespace bigdeal {

class FilmHost : public ForwardingHost {
  public:
    /// `replay` is the replay host, at full speed; the film goes to `sink`.
    FilmHost(std::unique_ptr<Host> replay, Pace pace, std::unique_ptr<FilmSink> sink);

    void present(const Frame& frame) override;
    /// A typed line is seen growing in the film.
    bool wantsEditFrames() const override { return true; }
    KeyInput waitKey() override;
    /// The time passes in the film, not while it is made.
    void pause(std::chrono::milliseconds duration) override { now_ += duration; }

  private:
    /// The screen shown last, until its time in the film is known.
    struct Shown {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
        std::array<std::uint8_t, 48> paletteRgb{};
        std::chrono::microseconds since{0};
    };

    /// Puts the screen shown last into the film, for the time from its showing to now.
    void cutShown();

    bool innerWantsEditFrames_;
    ReplayPace pace_;
    std::unique_ptr<FilmSink> sink_;
    GifFilm film_;
    std::optional<Shown> shown_;
    /// The time in the film since the replay started.
    std::chrono::microseconds now_{0};
};

}  // namespace bigdeal
