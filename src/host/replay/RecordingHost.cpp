/*
 * Stands in front of another host and writes each key to the record on its way to the console.
 */
#include "host/replay/RecordingHost.h"

namespace bigdeal {

ReplayHeader RecordingHost::headerFor(const Host& host) {
    return {host.clock(), host.isInteractive()};
}

RecordingHost::RecordingHost(std::unique_ptr<Host> inner, RecordFile file,
                             const ReplayHeader& header)
    : ForwardingHost(std::move(inner)), file_(std::move(file)), time_(header.time) {}

void RecordingHost::present(const Frame& frame) {
    if (frame.wait == WaitKind::End) {
        file_.checkInPlace();
    }
    inner().present(frame);
}

KeyInput RecordingHost::pollKey() {
    KeyInput key = inner().pollKey();
    // Only a poll can find no key, and that answer is recorded too, as a mark in its place among
    // the keys.
    if (key.kind == KeyInput::Kind::None) {
        file_.append(emptyQueueMark());
    }
    return taken(std::move(key));
}

KeyInput RecordingHost::waitKey() {
    return taken(inner().waitKey());
}

KeyInput RecordingHost::taken(KeyInput key) {
    // The key is recorded before it is returned, so when the write throws, the console has not
    // acted on an unrecorded key. The end of input adds nothing.
    if (key.kind == KeyInput::Kind::Key) {
        file_.append(encodeKey(key.text));
    }
    return key;
}

}  // namespace bigdeal
