// A module's file opened for loading, once nothing about it lets someone else's code in or
// would crash the loader: it and every folder it lies in are the user's or root's and writable
// by no one else, it is a regular file, and its ELF image is whole and for this machine.
#pragma once

#include <filesystem>
#include <string>

#include "files/Descriptor.h"

namespace bigdeal {

/// Where a module lies, and from which folder down its folders must be safe.
struct ModulePlace {
    std::filesystem::path trustedFrom;  ///< a folder above the module, checked too
    std::filesystem::path file;         ///< the module's absolute path below it
};

/// The modules' place: `folder` is absolute, or relative to the program's own folder; the
/// folders are checked from the root for an absolute one, else from the folder that holds
/// both the program's and the modules' folders.
ModulePlace modulePlace(const std::filesystem::path& programFolder,
                        const std::filesystem::path& folder, const std::string& fileName);

/// The module's file, open for reading, or why not.
struct ModuleFile {
    enum class Outcome {
        Open,     ///< `fd` is the file, checked
        Missing,  ///< the file or a folder could not be opened; `reason` is the system's word
        Refused,  ///< `reason` says what is wrong with which file or folder
    };
    Outcome outcome = Outcome::Missing;
    Descriptor fd;
    std::string reason;
};

ModuleFile openModuleFile(const ModulePlace& place);

}  // namespace bigdeal
