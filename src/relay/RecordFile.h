// The file a game is recorded into as it goes. It is made under a hidden name beside its own
// and renamed into place once the header is in it, so nothing is ever written through a link
// or into a file that someone else made at the name; then every key is written the moment the
// console takes it, and a game cut short leaves a replay of all it played. The record is
// locked while the game runs, so that no second run records into it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/Descriptor.h"
#include "host/Host.h"
#include "relay/RecordSink.h"

namespace bigdeal {

/// The record could not be written on; the program ends with exit status 2.
struct RecordError : HostError {
    explicit RecordError(const std::string& message) : HostError(message, 2) {}
};

class RecordFile : public RecordSink {
  public:
    /// True when a record can be made at `path`: it names a file that the file system takes,
    /// nothing but a file or a link stands there, no other run records into it, its folder
    /// takes a new file, and none of the kernel's rules keeps what stands there from being
    /// replaced (a folder like /tmp, an immutable or append-only mark). False and a one-line
    /// message otherwise. Nothing in the folder is made, moved or removed.
    static bool check(const std::filesystem::path& path, std::string& error);

    /// Puts a new file with these first bytes at `path`, replacing a file or a link that stands
    /// there; nullopt and a one-line message when it cannot.
    static std::optional<RecordFile> create(const std::filesystem::path& path,
                                            std::string_view firstBytes, std::string& error);

    /// Throws RecordError when it cannot write.
    void append(std::string_view bytes) override;

    /// Throws RecordError when the file at the name is no longer this record (removed or
    /// replaced while the game ran), so that a record lost is never passed over in silence.
    void checkInPlace() const override;

  private:
    RecordFile(Descriptor fd, std::filesystem::path path)
        : fd_(std::move(fd)), path_(std::move(path)) {}

    Descriptor fd_;
    std::filesystem::path path_;
};

}  // namespace bigdeal
