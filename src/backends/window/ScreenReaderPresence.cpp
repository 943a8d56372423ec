#include "backends/window/ScreenReaderPresence.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace bigdeal::window {

namespace {

/// The names the screen readers of Linux desktops run under, as /proc/PID/comm gives them.
constexpr std::array<std::string_view, 1> kScreenReaders = {"orca"};

bool isProcessFolder(const std::filesystem::path& folder) {
    const std::string name = folder.filename().string();
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

bool screenReaderRuns(const std::filesystem::path& processes, uid_t user) {
    std::error_code status;
    for (std::filesystem::directory_iterator entry(processes, status), end; !status && entry != end;
         entry.increment(status)) {
        const std::filesystem::path& folder = entry->path();
        struct stat owner {};
        if (!isProcessFolder(folder) || ::stat(folder.c_str(), &owner) != 0 ||
            owner.st_uid != user) {
            continue;
        }
        std::ifstream comm(folder / "comm");
        std::string name;
        if (std::getline(comm, name)) {
            for (const std::string_view reader : kScreenReaders) {
                if (name == reader) {
                    return true;
                }
            }
        }
    }
    return false;
}

bool screenReaderRuns() {
    return screenReaderRuns("/proc", ::getuid());
}

}  // namespace bigdeal::window
