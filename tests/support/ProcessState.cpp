/*
 * Reads a process's condition afresh from its files under /proc at each call, so nothing is kept
 * between calls. State and processor time come from the stat file, sleeping in poll from the
 * syscall file, and what the poll waits for from the process's own memory. The await functions
 * repeat such readings with short sleeps until the answer comes or a steady clock reaches the
 * deadline.
 */
#include "support/ProcessState.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "support/TextFiles.h"

namespace bigdeal::support {

namespace {

std::string procFile(pid_t pid, const char* name) {
    return readFile("/proc/" + std::to_string(pid) + "/" + name);
}

/// The fields of /proc/PID/stat from the state on (field 3); the command name before it is in
/// parentheses and may hold blanks.
std::string fieldsAfterName(pid_t pid) {
    const std::string stat = procFile(pid, "stat");
    // The last parenthesis ends the name even when the name holds one itself: in "7 (a) b) S 1"
    // the fields start at S, two characters behind it.
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? std::string()
                                                                  : stat.substr(close + 2);
}

}  // namespace

char processState(pid_t pid) {
    const std::string fields = fieldsAfterName(pid);
    return fields.empty() ? ' ' : fields.front();
}

bool awaitProcessState(pid_t pid, const std::string& states, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The state is read before the clock, so even a zero timeout gets one reading; a blank among
    // the states waits for the process to be gone.
    while (states.find(processState(pid)) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

long cpuTicks(pid_t pid) {
    std::istringstream fields(fieldsAfterName(pid));
    std::string field;
    // Stays 0 for a process that is gone, as it has no fields to add.
    long ticks = 0;
    // utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14) {
            ticks += std::stol(field);
        }
    }
    return ticks;
}

bool sleepsInPoll(pid_t pid) {
    std::istringstream in(procFile(pid, "syscall"));
    long number = -1;
    in >> number;
#ifdef SYS_poll
    if (number == SYS_poll) {
        return true;
    }
#endif
    return number == SYS_ppoll;
}

bool waitsToWrite(pid_t pid) {
    std::istringstream in(procFile(pid, "syscall"));
    long number = -1;
    std::string descriptors;
    std::string count;
    in >> number >> descriptors >> count;
    bool polls = number == SYS_ppoll;
#ifdef SYS_poll
    polls = polls || number == SYS_poll;
#endif
    if (!polls || descriptors.empty() || count.empty()) {
        return false;
    }
    // The call's arguments stand in hexadecimal: first the address of the pollfd array in the
    // other process, then its length, of which at most 16 entries are looked at.
    const unsigned long address = std::stoul(descriptors, nullptr, 16);
    const std::size_t requests = std::min<std::size_t>(std::stoul(count, nullptr, 16), 16);
    std::vector<pollfd> polled(requests);
    const int memory =
        ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (memory < 0) {
        return false;
    }
    const auto size = static_cast<ssize_t>(requests * sizeof(pollfd));
    // The offset in the mem file is the address in the process; anything but a full read counts as
    // not waiting.
    const bool read = ::pread(memory, polled.data(), static_cast<std::size_t>(size),
                              static_cast<off_t>(address)) == size;
    ::close(memory);
    // poll ignores an entry with a negative descriptor, so its events do not count.
    return read && std::ranges::any_of(polled, [](const pollfd& request) {
               return request.fd >= 0 && (request.events & POLLOUT) != 0;
           });
}

bool awaitInputWait(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int readings = 0;
    do {
        // One reading outside poll starts the count again, so success spans at least two sleeps,
        // 40 ms.
        readings = sleepsInPoll(pid) ? readings + 1 : 0;
        if (readings == 3) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool awaitNoProcessNaming(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        bool named = false;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            // The digits are checked first because std::stoi throws on a name such as "self"; the
            // test program is skipped so that its own arguments never count.
            if (!std::all_of(name.begin(), name.end(), ::isdigit) ||
                std::stoi(name) == ::getpid()) {
                continue;
            }
            // The arguments are separated by NUL bytes; a process gone meanwhile reads empty.
            if (readFile(entry.path() / "cmdline").find(text) != std::string::npos) {
                named = true;
                break;
            }
        }
        if (!named) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace bigdeal::support
