/*
 * `ahead_` holds the entry to be handed out next, and `record_` is let go as soon as the
 * look-ahead meets the end. The key calls and wantsEditFrames go by `record_`, while bell, pause
 * and discardTypedAhead go by `live_`, which turns true only at the next picture.
 */
#include "relay/ContinuingHost.h"

namespace bigdeal {

ContinuingHost::ContinuingHost(std::unique_ptr<Host> live, std::unique_ptr<ReplaySource> record)
    : ForwardingHost(std::move(live)),
      record_(std::move(record)),
      interactive_(record_->header().interactive),
      time_(record_->header().time) {
    // The header's values are copied before this, because a record without keys is released here
    // already.
    lookAhead();
}

void ContinuingHost::lookAhead() {
    ahead_ = record_->next();
    if (ahead_.kind == ReplayEntry::Kind::End) {
        record_.reset();
    }
}

ReplayEntry ContinuingHost::take() {
    ReplayEntry entry = std::move(ahead_);
    lookAhead();
    return entry;
}

void ContinuingHost::present(const Frame& frame) {
    // Once true it stays true.
    live_ = live_ || !record_;
    inner().present(frame);
}

KeyInput ContinuingHost::pollKey() {
    if (!record_) {
        return inner().pollKey();
    }
    ReplayEntry entry = take();
    if (entry.kind == ReplayEntry::Kind::EmptyQueue) {
        return {KeyInput::Kind::None, {}};
    }
    return {KeyInput::Kind::Key, std::move(entry.keyText)};
}

// Marks left at the end of the record are used up here too, and then the live host is asked.
KeyInput ContinuingHost::waitKey() {
    while (record_) {
        ReplayEntry entry = take();
        // A mark of an empty queue where the console waits anyway changes nothing.
        if (entry.kind == ReplayEntry::Kind::Key) {
            return {KeyInput::Kind::Key, std::move(entry.keyText)};
        }
    }
    return inner().waitKey();
}

bool ContinuingHost::wantsEditFrames() const {
    return !record_ && inner().wantsEditFrames();
}

void ContinuingHost::discardTypedAhead() {
    if (caughtUp()) {
        inner().discardTypedAhead();
    }
}

void ContinuingHost::bell() {
    if (caughtUp()) {
        inner().bell();
    }
}

void ContinuingHost::pause(std::chrono::milliseconds duration) {
    if (caughtUp()) {
        inner().pause(duration);
    }
}

}  // namespace bigdeal
