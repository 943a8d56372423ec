#include "backends/loader/HostModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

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
    const std::filesystem::path file =
        (program.parent_path() / module.fromProgram).lexically_normal();
    // Never closed: the host's code lives in it, and the libraries it brings keep their state
    // until the program ends.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = std::string(module.failure) + ": the " + module.name + " module does not load (" +
                ::dlerror() + ")" + advice;
        return nullptr;
    }
    const void* entry = ::dlsym(handle, module.entryName);
    if (entry == nullptr) {
        error = std::string(module.failure) + ": " + file.string() + " is not bigdeal's " +
                module.name + " module" + advice;
        return nullptr;
    }
    return entry;
}

}  // namespace bigdeal
