#include "support/RecordedKeys.h"

#include <fstream>
#include <sstream>
#include <string>

#include "relay/ReplayFormat.h"

namespace bigdeal::support {

std::size_t keysRecorded(const std::filesystem::path& record) {
    std::ifstream in(record, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    const std::string bytes = contents.str();
    const HeaderReading header = readHeader(bytes, false);
    if (header.status != HeaderReading::Status::Complete) {
        return 0;
    }
    ReplayKeyDecoder decoder;
    decoder.feed(std::string_view(bytes).substr(header.length));
    std::size_t keys = 0;
    while (decoder.hasEntry()) {
        keys += decoder.takeEntry().kind == ReplayEntry::Kind::Key ? 1u : 0u;
    }
    return keys;
}

}  // namespace bigdeal::support
