#include "host/replay/ReplayBytes.h"

namespace bigdeal {

std::optional<ReplayBytes> ReplayBytes::read(std::string_view bytes, std::string& reason) {
    // Read as a file is: its first bytes, as many as a header can take.
    const HeaderReading reading =
        readHeader(bytes.substr(0, kLongestHeader), bytes.size() < kLongestHeader);
    if (reading.status != HeaderReading::Status::Complete) {
        reason = refusalReason(reading);
        return std::nullopt;
    }
    ReplayBytes replay(reading.header);
    replay.decoder_.feed(bytes.substr(reading.length));
    replay.decoder_.finish();
    return replay;
}

ReplayEntry ReplayBytes::next() {
    return decoder_.hasEntry() ? decoder_.takeEntry() : ReplayEntry{};
}

}  // namespace bigdeal
