// The file a game is recorded into as it goes. It is made under a hidden name beside its own
// and renamed into place once the header is in it, so nothing is ever written through a link
// or into a file that someone else made at the name; then every key is written the moment the
// console takes it, and a game cut short leaves a replay of all it played.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "host/Host.h"
#include "host/replay/RecordSink.h"

namespace bigdeal {

/// The record could not be written on; the program ends with exit status 2.
struct RecordError : HostError {
    explicit RecordError(const std::string& message) : HostError(message, 2) {}
};

class RecordFile : public RecordSink {
  public:
    /// True when a record can be made at `path`: it names a file, nothing but a file or a link
    /// stands there, and its folder takes new files (a file is made there and removed again).
    /// False and a one-line message otherwise.
    static bool check(const std::filesystem::path& path, std::string& error);

    /// Puts a new file with these first bytes at `path`, replacing a file or a link that stands
    /// there; nullopt and a one-line message when it cannot.
    static std::optional<RecordFile> create(const std::filesystem::path& path,
                                            std::string_view firstBytes, std::string& error);

    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    ~RecordFile() override;

    /// Throws RecordError when it cannot write.
    void append(std::string_view bytes) override;

  private:
    RecordFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace bigdeal
