/*
 * Passes frames and keys between the console and the inner host, and writes to the sink on the
 * way. A key is appended before it is returned, so when the sink throws, the console never gets
 * that key.
 */
#include "relay/RecordingHost.h"

namespace bigdeal {

ReplayHeader RecordingHost::headerFor(const Host& host) {
    return {host.clock(), host.isInteractive()};
}

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, std::unique_ptr<RecordSink> record,
                             const ReplayHeader& header)
    : ForwardingHost(std::move(inner)), record_(std::move(record)), time_(header.time) {}

void RecordingHost::present(const Frame& frame) {
    // Checked before the last frame is passed on, so a lost record throws first.
    if (frame.wait == WaitKind::End) {
        record_->checkInPlace();
    }
    inner().present(frame);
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
    // Enter, `\r`, is written as `\n`; other kinds of input add nothing here.
    if (key.kind == KeyInput::Kind::Key) {
        record_->append(encodeKey(key.text));
    }
    return key;
}

}  // namespace bigdeal
