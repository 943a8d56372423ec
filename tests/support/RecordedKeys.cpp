/*
 * Takes a snapshot of a record file at each call, splits off the header and decodes the rest into
 * key texts; the count is the length of that list.
 */
#include "support/RecordedKeys.h"

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "relay/ReplayFormat.h"

namespace bigdeal::support {

std::vector<std::string> recordedKeys(const std::filesystem::path& record) {
    std::ifstream in(record, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    const std::string bytes = contents.str();
    const HeaderReading header = readHeader(bytes, false);
    // Until the header is complete its length cannot tell where the keys begin.
    if (header.status != HeaderReading::Status::Complete) {
        return {};
    }
    ReplayKeyDecoder decoder;
    decoder.feed(std::string_view(bytes).substr(header.length));
    std::vector<std::string> keys;
    while (decoder.hasEntry()) {
        ReplayEntry entry = decoder.takeEntry();
        // Other kinds of entry are taken out too, so that the loop moves on.
        if (entry.kind == ReplayEntry::Kind::Key) {
            keys.push_back(std::move(entry.keyText));
        }
    }
    return keys;
}

std::size_t keysRecorded(const std::filesystem::path& record) {
    return recordedKeys(record).size();
}

}  // namespace bigdeal::support
