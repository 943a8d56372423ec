// The file a replay's film is written into, whole, at the end of the show: under a hidden name
// beside its own and renamed into place, so that nothing is written through a link or into a
// file that someone else made at the name, and no one ever sees half a film.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/OpenFolder.h"
#include "host/Host.h"
#include "relay/FilmSink.h"

namespace bigdeal {

/// The film could not be written; the program ends with exit status 2.
struct FilmError : HostError {
    explicit FilmError(const std::string& message) : HostError(message, 2) {}
};

class FilmFile : public FilmSink {
  public:
    /// A film to be put at `path`, replacing a file or a link that stands there: it names a
    /// file, it is not the replay at `replay` that the film is made of, and its folder takes a
    /// new file (tried, and undone). nullopt and a one-line message otherwise.
    static std::optional<FilmFile> open(const std::filesystem::path& path,
                                        const std::filesystem::path& replay, std::string& error);

    /// Throws FilmError when it cannot write.
    void keep(std::string_view gif) override;

  private:
    FilmFile(OpenFolder folder, std::filesystem::path path)
        : folder_(std::move(folder)), path_(std::move(path)) {}

    /// Held open from the start, so that the film goes where the path named then.
    OpenFolder folder_;
    std::filesystem::path path_;
};

}  // namespace bigdeal
