#include "relay/ReplayBytes.h"

namespace bigdeal {

HeaderReading readHeaderOf(std::string_view bytes) {
    // Only the first bytes, as many as a header can take, as from a file.
    return readHeader(bytes.substr(0, kLongestHeader), bytes.size() < kLongestHeader);
}

std::optional<std::string> recordToContinue(std::string_view bytes, std::string& reason) {
    const HeaderReading reading = readHeaderOf(bytes);
    if (reading.status != HeaderReading::Status::Complete) {
        reason = refusalReason(reading);
        return std::nullopt;
    }
    return std::string(
        bytes.substr(0, reading.length + wholeKeysLength(bytes.substr(reading.length))));
}

std::optional<ReplayBytes> ReplayBytes::read(std::string_view bytes, std::string& reason) {
    const HeaderReading reading = readHeaderOf(bytes);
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
