#include "relay/ContinuingHost.h"

namespace bigdeal {

ContinuingHost::ContinuingHost(std::unique_ptr<Host> live, std::unique_ptr<ReplaySource> record)
    : ForwardingHost(std::move(live)),
      record_(std::move(record)),
      interactive_(record_->header().interactive),
      time_(record_->header().time) {}

KeyInput ContinuingHost::pollKey() {
    if (record_) {
        ReplayEntry entry = record_->next();
        switch (entry.kind) {
            case ReplayEntry::Kind::Key:
                return {KeyInput::Kind::Key, std::move(entry.keyText)};
            case ReplayEntry::Kind::EmptyQueue:
                return {KeyInput::Kind::None, {}};
            case ReplayEntry::Kind::End:
                record_.reset();
                break;
        }
    }
    return inner().pollKey();
}

KeyInput ContinuingHost::waitKey() {
    while (record_) {
        ReplayEntry entry = record_->next();
        // A mark of an empty queue where the console waits anyway changes nothing.
        if (entry.kind == ReplayEntry::Kind::Key) {
            return {KeyInput::Kind::Key, std::move(entry.keyText)};
        }
        if (entry.kind == ReplayEntry::Kind::End) {
            record_.reset();
        }
    }
    return inner().waitKey();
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
