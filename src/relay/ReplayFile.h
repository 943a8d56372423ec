// A replay opened for playing: its header read and checked, its keys read as they are needed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "files/Descriptor.h"
#include "relay/ReplaySource.h"

namespace bigdeal {

class ReplayFile : public ReplaySource {
  public:
    /// Opens the replay and reads its header; nullopt and a one-line message when it cannot be
    /// read or is no replay this program plays.
    static std::optional<ReplayFile> open(const std::filesystem::path& path, std::string& error);

    const ReplayHeader& header() const override { return header_; }

    /// Throws KeyReadError when a read fails.
    ReplayEntry next() override;
    int descriptorToAwait() override;

  private:
    ReplayFile(Descriptor fd, std::filesystem::path path, const ReplayHeader& header)
        : fd_(std::move(fd)), path_(std::move(path)), header_(header) {}

    Descriptor fd_;
    std::filesystem::path path_;
    ReplayHeader header_;
    /// Reads once, as much as there is or until some arrives; feeds the decoder.
    void readOnce();

    ReplayKeyDecoder decoder_;
    bool ended_ = false;
};

}  // namespace bigdeal
