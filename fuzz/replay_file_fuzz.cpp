// Arbitrary bytes as a replay file, as people pass replays around: the program's reader of a
// file and the web page's reader of the same bytes in memory agree on every header, refusal
// and key. A refusal is one line without a control character. A header read, written out
// again, reads the same; the keys are the same however the bytes of the file arrive, and
// written out and read back they are written the same again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Require.h"
#include "files/Descriptor.h"
#include "relay/ReplayBytes.h"
#include "relay/ReplayFile.h"
#include "relay/ReplayFormat.h"

namespace {

using bigdeal::Descriptor;
using bigdeal::ReplayEntry;
using bigdeal::fuzzing::require;

struct Entry {
    ReplayEntry::Kind kind;
    std::string keyText;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> entriesOf(bigdeal::ReplaySource& source) {
    std::vector<Entry> entries;
    for (ReplayEntry entry = source.next(); entry.kind != ReplayEntry::Kind::End;
         entry = source.next()) {
        entries.push_back({entry.kind, entry.keyText});
    }
    return entries;
}

/// The key part's entries as the decoder gives them with its bytes fed one at a time.
std::vector<Entry> entriesFedByteByByte(std::string_view keyBytes) {
    bigdeal::ReplayKeyDecoder decoder;
    std::vector<Entry> entries;
    auto take = [&] {
        while (decoder.hasEntry()) {
            ReplayEntry entry = decoder.takeEntry();
            entries.push_back({entry.kind, entry.keyText});
        }
    };
    for (const char byte : keyBytes) {
        decoder.feed(std::string_view(&byte, 1));
        take();
    }
    decoder.finish();
    take();
    return entries;
}

/// The bytes that a record of these entries holds after its header.
std::string recorded(const std::vector<Entry>& entries) {
    std::string bytes;
    for (const Entry& entry : entries) {
        bytes += entry.kind == ReplayEntry::Kind::EmptyQueue
                     ? std::string(bigdeal::emptyQueueMark())
                     : bigdeal::encodeKey(entry.keyText);
    }
    return bytes;
}

bool isOneLineOfText(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return !text.empty();
}

/// The program's reader of the file that holds the bytes.
std::optional<bigdeal::ReplayFile> openAsFile(std::string_view bytes, std::string& error) {
    const Descriptor file(::memfd_create("replay", MFD_CLOEXEC));
    require(static_cast<bool>(file) &&
            ::write(file.get(), bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    char path[48];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", file.get());
    return bigdeal::ReplayFile::open(path, error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string reason;
    std::optional<bigdeal::ReplayBytes> inMemory =
        bigdeal::ReplayBytes::read(std::string(bytes), reason);
    std::string error;
    std::optional<bigdeal::ReplayFile> inFile = openAsFile(bytes, error);
    require(inMemory.has_value() == inFile.has_value());
    if (!inMemory) {
        require(isOneLineOfText(reason));
        require(error.ends_with(": " + reason));
        return 0;
    }
    require(formatHeader(inMemory->header()) == formatHeader(inFile->header()));

    // The header as a record writes it (the time with its hundredths, which may be left out)
    // reads as the same header.
    const bigdeal::HeaderReading reading = bigdeal::readHeaderOf(bytes);
    require(reading.length > 0 && reading.length <= bytes.size());
    const std::string header = formatHeader(reading.header);
    const bigdeal::HeaderReading rewritten = bigdeal::readHeaderOf(header);
    require(rewritten.status == bigdeal::HeaderReading::Status::Complete &&
            rewritten.length == header.size() && formatHeader(rewritten.header) == header);

    const std::vector<Entry> entries = entriesOf(*inMemory);
    require(entriesOf(*inFile) == entries);
    require(entriesFedByteByByte(bytes.substr(reading.length)) == entries);
    for (const Entry& entry : entries) {
        require(entry.kind == ReplayEntry::Kind::EmptyQueue || !entry.keyText.empty());
    }
    const std::string again = header + recorded(entries);
    std::optional<bigdeal::ReplayBytes> reread = bigdeal::ReplayBytes::read(again, reason);
    // Read back, they are written as they were: a key text that no keyboard gives may come
    // back as the one such key a record writes.
    require(reread.has_value());
    require(recorded(entriesOf(*reread)) == recorded(entries));
    return 0;
}
