/*
 * Starts a program with fork and execve, then polls, signals and reaps it. The constructor lays
 * out arguments, environment and descriptors before the fork, and becomeProgram puts the child in
 * order before it turns into the program. exitWithin and kill share pid_, status_ and signal_:
 * whichever of them reaps the child records how it ended, and later calls do not wait for it
 * again. The free functions at the end build environment lists and search PATH, and the
 * constructor uses them for its defaults.
 */
#include "support/SpawnedProgram.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace bigdeal::support {

namespace {

// The result points into the words themselves and ends with the null pointer that execve requires,
// so the vector must stay alive and unchanged as long as the pointers are used.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> result;
    for (std::string& word : words) {
        result.push_back(word.data());
    }
    result.push_back(nullptr);
    return result;
}

/// The child's side between fork and exec: only calls that are safe in a copy of a process
/// with several threads. Its descriptors are first moved above those it is to get, so that
/// one of them that is also a target is not overwritten before it is used.
[[noreturn]] void becomeProgram(pid_t parent, const Launch& launch, const std::vector<int>& sources,
                                const char* program, char** argv, char** envp) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died before prctl took effect would never trigger the death signal; the child
    // then has another parent, which this comparison finds.
    if (::getppid() != parent) {
        ::_exit(126);
    }
    // setsid also makes the child leader of a new process group, so setpgid is called only when no
    // session is asked for.
    if (launch.ownSession ? ::setsid() < 0 : launch.ownGroup && ::setpgid(0, 0) != 0) {
        ::_exit(126);
    }
    // A fixed array, because a vector would allocate after the fork.
    std::array<int, 64> moved{};
    const std::size_t count = std::min(sources.size(), moved.size());
    for (std::size_t target = 0; target < count; ++target) {
        const bool opened = sources[target] < 0;
        const int source =
            opened ? ::open("/dev/null", target == 0 ? O_RDONLY : O_WRONLY) : sources[target];
        // F_DUPFD picks a free number no lower than the one given. With two passed descriptors
        // count is 5, the targets are 0 to 4 and the copies start at 8. A failed open arrives here
        // as −1, fails again and is caught below.
        moved[target] = ::fcntl(source, F_DUPFD, static_cast<int>(count) + 3);
        if (opened) {
            ::close(source);
        }
        if (moved[target] < 0) {
            ::_exit(126);
        }
    }
    // dup2 leaves close-on-exec off at the target, so the program keeps it even if the test's
    // descriptor had the flag. The high copies lack the flag too and must be closed, or the
    // program would inherit them.
    for (std::size_t target = 0; target < count; ++target) {
        if (::dup2(moved[target], static_cast<int>(target)) < 0) {
            ::_exit(126);
        }
        ::close(moved[target]);
    }
    // Only a session leader can take a controlling terminal, and descriptor 0 must already be the
    // terminal, so this follows both setsid and the dup2 loop.
    if (launch.ownSession && ::ioctl(0, TIOCSCTTY, 0) != 0) {
        ::_exit(126);
    }
    // execve comes after this, so a relative program path containing a slash is resolved from the
    // new folder.
    if (!launch.folder.empty() && ::chdir(launch.folder.c_str()) != 0) {
        ::_exit(126);
    }
    ::execve(program, argv, envp);
    ::_exit(127);
}

}  // namespace

// When the name is not on PATH, pid_ stays −1 and started() is false. A failing step in the child
// shows up differently: started() is true and the exit status is 126, or 127 when execve itself
// fails.
SpawnedProgram::SpawnedProgram(const Launch& launch)
    : ownGroup_(launch.ownGroup || launch.ownSession) {
    std::filesystem::path program = launch.program.empty() ? BIGDEAL_BINARY : launch.program;
    if (program.string().find('/') == std::string::npos) {
        program = findOnPath(program.string());
        if (program.empty()) {
            return;
        }
    }
    // Everything the child needs is made here: after the fork it may not allocate.
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> variables =
        launch.environment.empty() ? currentEnvironment() : launch.environment;
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(variables);
    // The position in this list is the descriptor number in the child: 0, 1 and 2 first, then the
    // passed ones from 3.
    std::vector<int> sources = {launch.streams.input, launch.streams.output, launch.streams.error};
    sources.insert(sources.end(), launch.passed.begin(), launch.passed.end());
    const std::string path = program.string();
    // Read before the fork, so that the child can tell whether its parent is still this process.
    const pid_t parent = ::getpid();

    pid_ = ::fork();
    if (pid_ == 0) {
        becomeProgram(parent, launch, sources, path.c_str(), argv.data(), envp.data());
    }
    if (pid_ > 0 && launch.ownGroup) {
        // Set from both sides, so that the group exists whichever of the two runs first.
        ::setpgid(pid_, pid_);
    }
}

SpawnedProgram::SpawnedProgram(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& environment, StandardStreams streams)
    : SpawnedProgram(
          Launch{.arguments = arguments, .environment = environment, .streams = streams}) {}

SpawnedProgram::~SpawnedProgram() {
    kill();
}

// The status is polled before the deadline is checked, so a timeout of zero still notices a
// program that has already ended.
std::optional<int> SpawnedProgram::exitWithin(std::chrono::milliseconds timeout) {
    if (status_ || pid_ <= 0) {
        return status_;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // An exit with 3 gives status 3 and signal 0; an end by SIGKILL gives status −1 and
            // signal 9.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return status_;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool SpawnedProgram::sendSignal(int signal) const {
    // Once reaped, the program's number may be given to another process, so it is no longer
    // signalled by itself. A group keeps its number while it has members, and those can still be
    // reached.
    if (pid_ <= 0 || (status_ && !ownGroup_)) {
        return false;
    }
    return ::kill(ownGroup_ ? -pid_ : pid_, signal) == 0;
}

void SpawnedProgram::kill() {
    if (pid_ <= 0) {
        return;
    }
    // The group goes even when the program has ended: what it started may still run.
    if (ownGroup_) {
        ::kill(-pid_, SIGKILL);
    }
    // The direct signal also reaches a child that has not yet made its own session. SIGKILL cannot
    // be ignored, so the wait without a timeout ends; a program that had already exited but was
    // not yet reaped keeps its real exit status.
    if (!status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
}

bool SpawnedProgram::groupGone() const {
    // Signal 0 delivers nothing and only tests for existence. An ended but unreaped program still
    // counts as a member, so exitWithin or kill has to reap it before this can be true.
    return ::kill(-pid_, 0) != 0 && errno == ESRCH;
}

std::vector<std::string> currentEnvironment() {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        result.emplace_back(*entry);
    }
    return result;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& settings,
                                         const std::vector<std::string>& removed) {
    // An entry without '=' is taken whole as its name, since substr accepts npos as a length.
    const auto nameOf = [](const std::string& variable) {
        return variable.substr(0, variable.find('='));
    };
    std::vector<std::string> result;
    for (const std::string& variable : currentEnvironment()) {
        bool dropped = false;
        for (const std::string& name : removed) {
            dropped = dropped || nameOf(variable) == name;
        }
        for (const std::string& setting : settings) {
            dropped = dropped || nameOf(variable) == nameOf(setting);
        }
        if (!dropped) {
            result.push_back(variable);
        }
    }
    // Inherited entries of the same name are gone by now: with the setting HOME=/x, an inherited
    // HOME=/root was dropped above. A setting whose name was not inherited is simply added.
    result.insert(result.end(), settings.begin(), settings.end());
    return result;
}

std::vector<std::string> environmentWithout(const std::vector<std::string>& names) {
    return environmentWith({}, names);
}

std::filesystem::path findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // For "/a:/b" the rounds start at 0 and 3; the last folder ends at the size, 5, which moves
    // start to 6 and ends the loop.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // An empty entry in PATH is skipped, not taken as the current folder.
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool toolExists(const std::string& name) {
    return !findOnPath(name).empty();
}

}  // namespace bigdeal::support
