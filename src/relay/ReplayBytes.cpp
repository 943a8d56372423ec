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

std::optional<ReplayBytes> ReplayBytes::read(std::string bytes, std::string& reason) {
    const HeaderReading reading = readHeaderOf(bytes);
    if (reading.status != HeaderReading::Status::Complete) {
        reason = refusalReason(reading);
        return std::nullopt;
    }
    return ReplayBytes(reading.header, std::move(bytes), reading.length);
}

ReplayEntry ReplayBytes::next() {
    // As many bytes at a time as a file's replay reads.
    constexpr std::size_t kPortion = 4096;
    while (!decoder_.hasEntry() && fed_ < bytes_.size()) {
        const std::string_view portion = std::string_view(bytes_).substr(fed_, kPortion);
        fed_ += portion.size();
        decoder_.feed(portion);
        if (fed_ == bytes_.size()) {
            decoder_.finish();
        }
    }
    return decoder_.hasEntry() ? decoder_.takeEntry() : ReplayEntry{};
}

}  // namespace bigdeal
