#include "backends/loader/ModuleFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "backends/loader/ModuleImage.h"

namespace bigdeal {

namespace {

namespace fs = std::filesystem;

ModuleFile missing(const fs::path& path) {
    return {ModuleFile::Outcome::Missing, Descriptor(),
            path.string() + ": " + std::strerror(errno)};
}

ModuleFile refused(std::string reason) {
    return {ModuleFile::Outcome::Refused, Descriptor(), std::move(reason)};
}

/// Why a file or folder could hold code that is neither the user's nor root's; empty when it
/// cannot. Its owner and root may change it: the user trusts both already.
std::string strangerFault(const struct stat& status, const std::string& named) {
    if (status.st_uid != 0 && status.st_uid != ::geteuid()) {
        return named + " belongs to user " + std::to_string(status.st_uid) +
               ", neither to you nor to root";
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return named + " is writable by others than its owner";
    }
    return {};
}

/// The fault of the open folder, or empty.
std::string folderFault(int fd, const fs::path& path) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return "the folder " + path.string() + " cannot be looked at (" + std::strerror(errno) +
               ")";
    }
    return strangerFault(status, "the folder " + path.string());
}

}  // namespace

ModulePlace modulePlace(const fs::path& programFolder, const fs::path& folder,
                        const std::string& fileName) {
    const fs::path modules = (programFolder / folder).lexically_normal();
    fs::path from = modules.root_path();
    if (folder.is_relative()) {
        auto program = programFolder.begin();
        for (auto part = modules.begin();
             part != modules.end() && program != programFolder.end() && *part == *program;
             ++part, ++program) {
            from /= *part;
        }
    }
    return {from.lexically_normal(), modules / fileName};
}

ModuleFile openModuleFile(const ModulePlace& place) {
    // Each folder is opened below the one checked before it, so that the folders checked are
    // the ones the file is opened in.
    fs::path reached = place.trustedFrom;
    Descriptor folder(::open(reached.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
        return missing(reached);
    }
    if (std::string fault = folderFault(folder.get(), reached); !fault.empty()) {
        return refused(std::move(fault));
    }
    for (const fs::path& part : place.file.parent_path().lexically_relative(place.trustedFrom)) {
        if (part == "." || part.empty()) {
            continue;
        }
        reached /= part;
        Descriptor next(::openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next) {
            return missing(reached);
        }
        if (std::string fault = folderFault(next.get(), reached); !fault.empty()) {
            return refused(std::move(fault));
        }
        folder = std::move(next);
    }
    // Opened without waiting, so that a FIFO at the name cannot hold the program.
    Descriptor file(::openat(folder.get(), place.file.filename().c_str(),
                             O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file) {
        return missing(place.file);
    }
    const std::string named = place.file.string();
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return missing(place.file);
    }
    if (!S_ISREG(status.st_mode)) {
        return refused(named + " is not a regular file");
    }
    if (std::string fault = strangerFault(status, named); !fault.empty()) {
        return refused(std::move(fault));
    }
    if (std::string fault = imageFault(file.get(), static_cast<std::uint64_t>(status.st_size));
        !fault.empty()) {
        return refused(named + " " + fault);
    }
    return {ModuleFile::Outcome::Open, std::move(file), {}};
}

}  // namespace bigdeal
