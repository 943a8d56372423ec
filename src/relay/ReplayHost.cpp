#include "relay/ReplayHost.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "host/MonotonicClock.h"
#include "pc/ScanCodes.h"

namespace bigdeal {

namespace {

using Clock = MonotonicClock;

/// How often a moment looks for a key of the person watching.
constexpr std::chrono::milliseconds kLookEvery{20};

constexpr std::string_view kNote = "WIEDERHOLUNG";
/// In code page 437, as the show's own texts: "ENDE DER WIEDERHOLUNG: TASTE DRÜCKEN".
constexpr std::string_view kEndNote =
    "ENDE DER WIEDERHOLUNG: TASTE DR\x9a"
    "CKEN";

/// Ctrl+C and Ctrl+Break, which break off a game, end a replay that is watched.
bool endsReplay(std::string_view key) {
    return key == "\x03" || key == keyText(ScanCode::Break);
}

}  // namespace

ReplayHost::ReplayHost(std::unique_ptr<Host> inner, std::unique_ptr<ReplaySource> replay)
    : ForwardingHost(std::move(inner)), replay_(std::move(replay)) {}

ReplayHost::ReplayHost(std::unique_ptr<Host> inner, std::unique_ptr<ReplaySource> replay,
                       GlyphRows glyphs, Pace pace)
    : ReplayHost(std::move(inner), std::move(replay)) {
    pace_.setPace(pace);
    note_.emplace(glyphs);
}

void ReplayHost::present(const Frame& frame) {
    if (!note_) {
        inner().present(frame);
        return;
    }
    if (frame.wait == WaitKind::End && !viewerLeft_) {
        // The last screen stays, said to be the end of a replay, until the person is done
        // with it: the window or terminal would otherwise close the moment the keys ran out.
        inner().present(note_->compose(frame, kEndNote));
        inner().waitKey();
        return;
    }
    pace_.presented(frame.wait);
    inner().present(note_->compose(frame, kNote));
}

KeyInput ReplayHost::pollKey() {
    if (note_ && !awaitReplay()) {
        return {KeyInput::Kind::End, {}};
    }
    ReplayEntry entry = replay_->next();
    switch (entry.kind) {
        case ReplayEntry::Kind::Key:
            return {KeyInput::Kind::Key, std::move(entry.keyText)};
        case ReplayEntry::Kind::EmptyQueue:
            return {KeyInput::Kind::None, {}};
        case ReplayEntry::Kind::End:
            break;
    }
    return {KeyInput::Kind::End, {}};
}

KeyInput ReplayHost::waitKey() {
    for (;;) {
        if (note_ && !awaitReplay()) {
            return {KeyInput::Kind::End, {}};
        }
        ReplayEntry entry = replay_->next();
        // A mark of an empty queue where the console waits anyway changes nothing.
        if (entry.kind == ReplayEntry::Kind::EmptyQueue) {
            continue;
        }
        if (entry.kind == ReplayEntry::Kind::End || (note_ && !showForAMoment())) {
            return {KeyInput::Kind::End, {}};
        }
        return {KeyInput::Kind::Key, std::move(entry.keyText)};
    }
}

bool ReplayHost::awaitReplay() {
    for (int fd = replay_->descriptorToAwait(); fd >= 0; fd = replay_->descriptorToAwait()) {
        // Other keys have nothing to skip while the replay itself waits.
        const KeyInput key = inner().waitKeyOrInput(fd);
        if (key.kind == KeyInput::Kind::End ||
            (key.kind == KeyInput::Kind::Key && endsReplay(key.text))) {
            viewerLeft_ = true;
            return false;
        }
    }
    return true;
}

bool ReplayHost::showForAMoment() {
    const auto deadline = Clock::now() + pace_.nextMoment();
    for (;;) {
        const KeyInput key = inner().pollKey();
        if (key.kind == KeyInput::Kind::End ||
            (key.kind == KeyInput::Kind::Key && endsReplay(key.text))) {
            viewerLeft_ = true;
            return false;
        }
        const auto now = Clock::now();
        if (key.kind == KeyInput::Kind::Key || now >= deadline) {
            return true;
        }
        // The host's own sleep: a web page must keep taking its events meanwhile.
        inner().pause(
            std::min(kLookEvery, std::chrono::ceil<std::chrono::milliseconds>(deadline - now)));
    }
}

}  // namespace bigdeal
