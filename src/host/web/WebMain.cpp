// The web page's entry points: the page starts a show and hands it the keys it receives.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "console/Console.h"
#include "host/web/WebHost.h"
#include "show/Show.h"

namespace {

using namespace bigdeal;

/// The page's modifier bits, as page.js sends them.
constexpr int shiftBit = 1;
constexpr int ctrlBit = 2;
constexpr int altBit = 4;

EM_JS(void, hostStarted, (bigdeal::web::WebHost * host), { bigdealPage.hostStarted(host); });

/// How a show ended, as the page reads it.
enum class Outcome { Ended = 0, RunTimeError = 1, BadTime = 2 };

Outcome playShow(web::WebHost& host) {
    Console console{host};
    ShowState state;
    try {
        runShow(state, console);
    } catch (const ProgramEnd& end) {
        host.restore();
        if (!end.report.empty()) {
            std::fprintf(stderr, "%s\n", end.report.c_str());
        }
        return end.exitStatus == 0 ? Outcome::Ended : Outcome::RunTimeError;
    } catch (const std::exception& error) {
        host.restore();
        std::fprintf(stderr, "bigdeal: internal error: %s\n", error.what());
        return Outcome::RunTimeError;
    }
    host.restore();
    return Outcome::Ended;
}

}  // namespace

extern "C" {

/// Plays one show in the page, the clock fixed at the `length` bytes of `timeText`
/// (HH:MM:SS.cc) unless there are none; a NUL among them is part of the text, and a bad one.
/// Returns when the show ends: 0, or 1 after a run-time error, or 2 at once for a time that
/// cannot be read. While it plays, the page holds its host for the key calls below.
EMSCRIPTEN_KEEPALIVE int bigdeal_play(const char* timeText, int length) {
    const std::string_view text(timeText, static_cast<std::size_t>(length));
    std::optional<TimeOfDay> time;
    if (!text.empty()) {
        time = parseTimeOfDay(text);
        if (!time) {
            return static_cast<int>(Outcome::BadTime);
        }
    }
    web::WebHost host{time};
    hostStarted(&host);
    const Outcome outcome = playShow(host);
    hostStarted(nullptr);
    return static_cast<int>(outcome);
}

/// A key press named as `KeyboardEvent.key` names it; 1 when the show takes it.
EMSCRIPTEN_KEEPALIVE int bigdeal_key(web::WebHost* host, const char* key, int modifiers) {
    const KeyModifiers held{.shift = (modifiers & shiftBit) != 0,
                            .ctrl = (modifiers & ctrlBit) != 0,
                            .alt = (modifiers & altBit) != 0};
    return host->keyDown(key, held) ? 1 : 0;
}

/// Text typed into the page's input (UTF-8); the number of keys it gave.
EMSCRIPTEN_KEEPALIVE int bigdeal_text(web::WebHost* host, const char* utf8) {
    return host->typeText(utf8);
}

}  // extern "C"
