// The web page's entry points: the page starts a show, or the replay of one, hands it the keys
// it receives, and takes the record of the game played.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "backends/web/WebHost.h"
#include "console/Console.h"
#include "console/Font.h"
#include "relay/ContinuingHost.h"
#include "relay/FilmHost.h"
#include "relay/RecordBuffer.h"
#include "relay/RecordingHost.h"
#include "relay/ReplayBytes.h"
#include "relay/ReplayHost.h"
#include "show/Show.h"

namespace {

using namespace bigdeal;

/// The page's modifier bits, as page.js sends them.
constexpr int kShiftBit = 1;
constexpr int kCtrlBit = 2;
constexpr int kAltBit = 4;

EM_JS(void, hostStarted, (bigdeal::web::WebHost * host), { bigdealPage.hostStarted(host); });

/// How a show ended, as the page reads it.
enum class Outcome { Ended = 0, RunTimeError = 1, BadTime = 2, NotAReplay = 3 };

/// The record of the show that plays, or of the last one: the replay itself while one is
/// watched.
std::string record;
/// The detail of the last replay refused.
std::string refusal;
/// The last film made.
std::string film;
/// The pace the page chose for replays, and the replay that is watched at it, if one is.
Pace pace = Pace::Normal;
ReplayHost* watched = nullptr;

/// A film goes into `film`.
struct FilmMemory : FilmSink {
    void keep(std::string_view gif) override { film = gif; }
};

/// Behind a replay that is filmed: no screen, no sound, never a key (the replay has them all).
class NoScreen : public Host {
  public:
    void present(const Frame&) override {}
    bool wantsEditFrames() const override { return false; }
    bool wantsCellReadings() const override { return false; }
    KeyInput pollKey() override { return {KeyInput::Kind::End, {}}; }
    KeyInput waitKey() override { return {KeyInput::Kind::End, {}}; }
    void discardTypedAhead() override {}
    void bell() override {}
    bool isInteractive() const override { return false; }
    void restore() override {}
};

/// The page's number of a pace: 0 to 3 for 0.5, 1, 2 and 4 times the usual.
Pace paceOf(int number) {
    constexpr Pace kPaces[] = {Pace::Half, Pace::Normal, Pace::Double, Pace::Quadruple};
    return number >= 0 && number < 4 ? kPaces[number] : Pace::Normal;
}

/// The host that the show talks to: the page's, recording the game, or playing the replay.
std::unique_ptr<Host> pageHost(std::unique_ptr<web::WebHost> page,
                               std::optional<ReplayBytes> replay, std::string_view replayBytes) {
    if (replay) {
        record = replayBytes;
        auto host = std::make_unique<ReplayHost>(
            std::move(page), std::make_unique<ReplayBytes>(std::move(*replay)), &glyphRows, pace);
        watched = host.get();
        return host;
    }
    const ReplayHeader header = RecordingHost::headerFor(*page);
    record = formatHeader(header);
    return std::make_unique<RecordingHost>(std::move(page), std::make_unique<RecordBuffer>(record),
                                           header);
}

// The console gets its lines by fputs: printf would bring its floating-point formatting into the
// page's download.
Outcome playShow(Host& host) {
    Console console{host};
    ShowState state;
    try {
        runShow(state, console);
    } catch (const ProgramEnd& end) {
        host.restore();
        if (!end.report.empty()) {
            std::fputs((end.report + '\n').c_str(), stderr);
        }
        return end.exitStatus == 0 ? Outcome::Ended : Outcome::RunTimeError;
    } catch (const std::exception& error) {
        host.restore();
        std::fputs(("bigdeal: internal error: " + std::string(error.what()) + '\n').c_str(),
                   stderr);
        return Outcome::RunTimeError;
    }
    host.restore();
    return Outcome::Ended;
}

}  // namespace

extern "C" {

/// Plays one show in the page, the clock fixed at the `length` bytes of `timeText`
/// (HH:MM:SS.cc) unless there are none (a NUL among them is part of the text, and a bad one),
/// or the replay in the `replayLength` bytes at `replay` unless that is null. Returns when the
/// show ends: 0, or 1 after a run-time error; at once 2 for a time that cannot be read, 3 for
/// bytes that are no replay (`bigdeal_check_replay` tells why). While it plays, the page holds
/// its host for the key calls below.
EMSCRIPTEN_KEEPALIVE int bigdeal_play(const char* timeText, int length, const char* replay,
                                      int replayLength) {
    std::optional<ReplayBytes> replayed;
    std::optional<TimeOfDay> time;
    const std::string_view replayBytes =
        replay != nullptr ? std::string_view(replay, static_cast<std::size_t>(replayLength))
                          : std::string_view();
    if (replay != nullptr) {
        std::string reason;
        replayed = ReplayBytes::read(std::string(replayBytes), reason);
        if (!replayed) {
            return static_cast<int>(Outcome::NotAReplay);
        }
    } else if (length > 0) {
        time = parseTimeOfDay(std::string_view(timeText, static_cast<std::size_t>(length)));
        if (!time) {
            return static_cast<int>(Outcome::BadTime);
        }
    }
    auto page = std::make_unique<web::WebHost>(time);
    web::WebHost& pageRef = *page;
    const std::unique_ptr<Host> host = pageHost(std::move(page), std::move(replayed), replayBytes);
    hostStarted(&pageRef);
    const Outcome outcome = playShow(*host);
    watched = nullptr;
    hostStarted(nullptr);
    return static_cast<int>(outcome);
}

/// Continues the show kept in the `length` bytes at `kept`, a record as `bigdeal_record` gave
/// it: its keys are played at once, up to the wait where it was left, and from there the page's
/// keys are recorded behind them. Returns when the show ends, as `bigdeal_play` does; at once 3
/// for bytes that are no record.
EMSCRIPTEN_KEEPALIVE int bigdeal_continue(const char* kept, int length) {
    std::string reason;
    std::optional<std::string> whole =
        recordToContinue(std::string_view(kept, static_cast<std::size_t>(length)), reason);
    std::optional<ReplayBytes> keys;
    if (whole) {
        keys = ReplayBytes::read(*whole, reason);
    }
    if (!keys) {
        return static_cast<int>(Outcome::NotAReplay);
    }
    const ReplayHeader header = keys->header();
    record = std::move(*whole);
    auto page = std::make_unique<web::WebHost>(header.time);
    web::WebHost& pageRef = *page;
    ContinuingHost host(std::make_unique<RecordingHost>(
                            std::move(page), std::make_unique<RecordBuffer>(record), header),
                        std::make_unique<ReplayBytes>(std::move(*keys)));
    hostStarted(&pageRef);
    const Outcome outcome = playShow(host);
    hostStarted(nullptr);
    return static_cast<int>(outcome);
}

/// Makes the film of the replay in the `length` bytes at `replay` at the pace numbered as for
/// `bigdeal_set_pace`, as `bigdeal --replay FILE --film OUT.gif --pace P` makes it: 0 when it
/// is made (`bigdeal_film_data` holds it), 1 when it is not, 3 for bytes that are no replay.
/// The show that plays meanwhile stays as it is: the film's show is one of its own, at full
/// speed.
EMSCRIPTEN_KEEPALIVE int bigdeal_film(const char* replay, int length, int filmPace) {
    std::string reason;
    std::optional<ReplayBytes> replayed =
        ReplayBytes::read(std::string(replay, static_cast<std::size_t>(length)), reason);
    if (!replayed) {
        return static_cast<int>(Outcome::NotAReplay);
    }
    film.clear();
    FilmHost host(std::make_unique<ReplayHost>(std::make_unique<NoScreen>(),
                                               std::make_unique<ReplayBytes>(std::move(*replayed))),
                  paceOf(filmPace), std::make_unique<FilmMemory>());
    // A show that ends with a run-time error has its film too, up to its last screen.
    playShow(host);
    return static_cast<int>(film.empty() ? Outcome::RunTimeError : Outcome::Ended);
}

/// The last film made, `bigdeal_film_size` bytes.
EMSCRIPTEN_KEEPALIVE const char* bigdeal_film_data() {
    return film.data();
}

EMSCRIPTEN_KEEPALIVE int bigdeal_film_size() {
    return static_cast<int>(film.size());
}

/// The pace of the replays watched from now on, and of the one watched now: 0 to 3 for 0.5,
/// 1, 2 and 4 times the usual.
EMSCRIPTEN_KEEPALIVE void bigdeal_set_pace(int number) {
    pace = paceOf(number);
    if (watched != nullptr) {
        watched->setPace(pace);
    }
}

/// Whether the `length` bytes at `replay` can be replayed: the number of their header's
/// `HeaderReading::Status`, 0 (Complete) when they can (`bigdeal_refusal_detail` gives the
/// detail of the others). The page asks before it stops the show that plays for them, and
/// says why in its own words.
EMSCRIPTEN_KEEPALIVE int bigdeal_check_replay(const char* replay, int length) {
    const HeaderReading reading =
        readHeaderOf(std::string_view(replay, static_cast<std::size_t>(length)));
    refusal = reading.detail;
    return static_cast<int>(reading.status);
}

/// The version of a replay refused for it, or the line of its header that is wrong.
EMSCRIPTEN_KEEPALIVE const char* bigdeal_refusal_detail() {
    return refusal.c_str();
}

/// The record of the show that plays, or of the last one; `bigdeal_record_size` bytes.
EMSCRIPTEN_KEEPALIVE const char* bigdeal_record() {
    return record.data();
}

EMSCRIPTEN_KEEPALIVE int bigdeal_record_size() {
    return static_cast<int>(record.size());
}

/// Ends the input of the show that plays, as closing a window does: the page opens a replay
/// in its place.
EMSCRIPTEN_KEEPALIVE void bigdeal_stop(web::WebHost* host) {
    host->endInput();
}

/// A key press named as `KeyboardEvent.key` names it; 1 when the show takes it.
EMSCRIPTEN_KEEPALIVE int bigdeal_key(web::WebHost* host, const char* key, int modifiers) {
    const KeyModifiers held{.shift = (modifiers & kShiftBit) != 0,
                            .ctrl = (modifiers & kCtrlBit) != 0,
                            .alt = (modifiers & kAltBit) != 0};
    return host->keyDown(key, held) ? 1 : 0;
}

/// Text typed into the page's input (UTF-8); the number of keys it gave.
EMSCRIPTEN_KEEPALIVE int bigdeal_text(web::WebHost* host, const char* utf8) {
    return host->typeText(utf8);
}

}  // extern "C"
