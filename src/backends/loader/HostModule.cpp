#include "backends/loader/HostModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "backends/loader/ModuleFile.h"

namespace bigdeal {

const void* loadHostModule(const HostModule& module, std::string& error) {
    const std::string advice = std::string("; ") + module.otherwise;
    std::error_code status;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", status);
    if (status) {
        error = std::string(module.failure) + ": the program cannot find its own file (" +
                status.message() + ")" + advice;
        return nullptr;
    }
    const ModulePlace place =
        modulePlace(program.parent_path(), BIGDEAL_MODULE_FOLDER, module.fileName);
    const std::string refusal = std::string(module.failure) + ": the " + module.name + " module ";
    ModuleFile file = openModuleFile(place);
    switch (file.outcome) {
        case ModuleFile::Outcome::Open:
            break;
        case ModuleFile::Outcome::Missing:
            error = refusal + "does not load (" + file.reason + ")" + advice;
            return nullptr;
        case ModuleFile::Outcome::Refused:
            error = refusal + "is refused: " + file.reason + advice;
            return nullptr;
    }
    // Loaded through the descriptor checked, whatever stands at the name by now. The module is
    // never closed: the host's code lives in it, and the libraries it brings keep their state
    // until the program ends. Nor is the descriptor: the dynamic loader knows a module by the
    // name it was opened under, and would take a later module opened under the same number
    // for this one.
    const std::string opened = "/proc/self/fd/" + std::to_string(file.fd.release());
    void* handle = ::dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::string why = ::dlerror();
        if (why.starts_with(opened + ": ")) {
            why.erase(0, opened.size() + 2);
        }
        error = refusal + "does not load (" + place.file.string() + ": " + why + ")" + advice;
        return nullptr;
    }
    const auto* built = static_cast<const std::uint32_t*>(::dlsym(handle, kModuleInterfaceName));
    if (built == nullptr || *built != kModuleInterface) {
        error = refusal + "is refused: " + place.file.string() +
                " was built for another version of bigdeal (" +
                (built == nullptr ? std::string("an interface without a number")
                                  : "interface " + std::to_string(*built)) +
                ", where this program has " + std::to_string(kModuleInterface) + ")" + advice;
        return nullptr;
    }
    const void* entry = ::dlsym(handle, module.entryName);
    if (entry == nullptr) {
        error = refusal + "is refused: " + place.file.string() + " is not bigdeal's " +
                module.name + " module" + advice;
        return nullptr;
    }
    return entry;
}

}  // namespace bigdeal
