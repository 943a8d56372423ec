#include "host/replay/RecordingHost.h"

namespace bigdeal {

ReplayHeader RecordingHost::headerFor(const Host& host) {
    return {host.clock(), host.isInteractive()};
}

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, std::unique_ptr<RecordSink> record,
                             const ReplayHeader& header)
    : ForwardingHost(std::move(inner)), record_(std::move(record)) {
    // The show reads the clock once, later; the record must hold what it will read.
    fixClock(header.time);
}

KeyInput RecordingHost::pollKey() {
    KeyInput key = inner().pollKey();
    if (key.kind == KeyInput::Kind::None) {
        record_->append(emptyQueueMark());
    }
    return taken(std::move(key));
}

KeyInput RecordingHost::waitKey() {
    return taken(inner().waitKey());
}

KeyInput RecordingHost::taken(KeyInput key) {
    if (key.kind == KeyInput::Kind::Key) {
        record_->append(encodeKey(key.text));
    }
    return key;
}

}  // namespace bigdeal
