/*
 * The target is checked before the show and written after it. `open` refuses unsuitable paths,
 * then tries the folder by creating a temporary file and unlinking it; the object it returns keeps
 * that folder open. `keep` writes through the held folder, using only the last part of the path.
 */
#include "relay/FilmFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/AtomicFile.h"

namespace bigdeal {

namespace {

std::string refusal(const std::filesystem::path& path, const std::string& reason) {
    return "cannot write the film into " + path.string() + ": " + reason;
}

}  // namespace

std::optional<FilmFile> FilmFile::open(const std::filesystem::path& path,
                                       const std::filesystem::path& replay, std::string& error) {
    if (path.filename().empty()) {
        error = refusal(path, "it names no file");
        return std::nullopt;
    }
    std::error_code ignored;
    // The status is that of a link itself, so a link to a folder is not refused as a folder.
    const std::filesystem::file_status standing = std::filesystem::symlink_status(path, ignored);
    if (std::filesystem::is_directory(standing)) {
        error = refusal(path, "it is a folder");
        return std::nullopt;
    }
    if (std::filesystem::exists(standing) && !std::filesystem::is_regular_file(standing) &&
        !std::filesystem::is_symlink(standing)) {
        error = refusal(path, "it is not a file");
        return std::nullopt;
    }
    // This comparison does follow links, so another name for the replay is caught. When nothing
    // stands at the path it yields false, and the new name is accepted.
    if (std::filesystem::equivalent(path, replay, ignored)) {
        error = refusal(path, "it is the replay that the film is made of");
        return std::nullopt;
    }
    std::optional<OpenFolder> folder = OpenFolder::open(path.parent_path());
    std::string trial;
    const Descriptor fd = folder ? createTemporary(*folder, trial) : Descriptor();
    if (!fd) {
        error = refusal(path, std::strerror(errno));
        return std::nullopt;
    }
    ::unlinkat(folder->fd.get(), trial.c_str(), 0);
    return FilmFile(std::move(*folder), path);
}

void FilmFile::keep(std::string_view gif) {
    std::string error;
    if (!writeFileAtomically(folder_, path_.filename().string(), gif, error)) {
        throw FilmError("cannot write the film " + error);
    }
}

}  // namespace bigdeal
