/*
 * Drives a tmux server by running the tmux command line and reading what it prints. A TmuxPane has
 * a server name and a temporary folder of its own, and start opens the session "play" that the
 * later commands address. The pane changes in its own time, so waitForScreen, waitForText and
 * waitForFile poll until a deadline instead of expecting a result at once. The destructor ends the
 * server and then removes the folder.
 */
#include "TmuxPane.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

namespace bigdeal {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

/// The number of characters of a UTF-8 text.
std::size_t characterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (const char byte : utf8) {
        // Continuation bytes have the form 10xxxxxx and are not counted: of C3 A4, one character,
        // only C3 adds 1.
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

}  // namespace

// Returns once the command has closed its output and ended. Only standard output is collected;
// errors go where the test's own go. If the pipe or the start fails, the result is a default one.
CommandResult runCommand(const std::vector<std::string>& arguments,
                         const std::filesystem::path& inputFile) {
    std::array<int, 2> output{};
    // Both ends close by themselves in the command; only the copy made on its standard output
    // stays open.
    if (::pipe2(output.data(), O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (!inputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile.c_str(), O_RDONLY, 0);
    } else {
        // The command reads end of file at once and cannot take the test's own input.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The write end is closed here too, or the read loop would never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    CommandResult result;
    if (spawned != 0) {
        ::close(output[0]);
        return result;
    }
    std::array<char, 4096> buffer{};
    ssize_t count = 0;
    // Reading comes before waiting: a command with more output than the pipe holds would block,
    // and waitpid with it.
    while ((count = ::read(output[0], buffer.data(), buffer.size())) > 0) {
        result.output.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A command ended by a signal counts as -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool tmuxAvailable() {
    return runCommand({"tmux", "-V"}).status == 0;
}

TmuxPane::TmuxPane() {
    // The process id keeps test programs running side by side apart, the serial number the panes
    // within one of them.
    static std::atomic<int> serial{0};
    server_ =
        "bigdeal-terminal-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    std::string pattern = (std::filesystem::temp_directory_path() / "bigdeal-tmux-XXXXXX").string();
    // mkdtemp writes the final name over the six X, so it needs the string's own buffer.
    if (::mkdtemp(pattern.data()) != nullptr) {
        folder_ = pattern;
    }
}

TmuxPane::~TmuxPane() {
    // The server goes first, so that its pane is not left working in a folder that is being
    // removed.
    killServer();
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

CommandResult TmuxPane::tmux(std::vector<std::string> arguments) const {
    // The server name keeps these commands away from a user's own sessions, and the empty
    // configuration keeps personal settings out.
    arguments.insert(arguments.begin(), {"tmux", "-L", server_, "-f", "/dev/null"});
    return runCommand(arguments);
}

void TmuxPane::start(const std::string& script, int columns, int rows) {
    const std::filesystem::path file = folder_ / "run.sh";
    std::ofstream(file) << script;
    // The session starts detached, so no real terminal decides its size and the given columns and
    // rows hold.
    tmux({"new-session", "-d", "-s", "play", "-x", std::to_string(columns), "-y",
          std::to_string(rows), "bash " + file.string()});
    running_ = true;
}

std::vector<std::string> TmuxPane::screen() const {
    const std::string text = tmux({"capture-pane", "-p", "-t", "play"}).output;
    // The leading zero turns an empty answer into 0, where stoi would throw; "080" still reads as
    // 80.
    const int width = std::stoi("0" + format("#{pane_width}"));
    std::vector<std::string> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t length = characterCount(line);
        // Captured rows can come without their trailing blanks. A row of 5 characters in a pane of
        // 80 gets 75 blanks, so that callers can count columns from either side.
        if (length < static_cast<std::size_t>(width)) {
            line.append(static_cast<std::size_t>(width) - length, ' ');
        }
        rows.push_back(line);
    }
    return rows;
}

std::string TmuxPane::screenWithColours() const {
    return tmux({"capture-pane", "-p", "-e", "-t", "play"}).output;
}

bool TmuxPane::waitForScreen(const std::function<bool(const std::vector<std::string>&)>& test,
                             std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The screen is tested before the clock is read, so there is at least one look even with
        // no time left.
        if (test(screen())) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool TmuxPane::waitForText(const std::string& text, std::chrono::milliseconds timeout) const {
    return waitForScreen(
        [&](const std::vector<std::string>& rows) {
            // The text has to lie within one row; text wrapped onto the next is not found.
            for (const std::string& row : rows) {
                if (row.find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        timeout);
}

// tmux reads key names here, such as "Enter" or "C-c".
void TmuxPane::sendKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments = {"send-keys", "-t", "play"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    tmux(arguments);
}

void TmuxPane::typeText(const std::string& text) const {
    // With -l the text is typed letter by letter, so "Enter" would be five letters and not the
    // key.
    tmux({"send-keys", "-t", "play", "-l", text});
}

std::string TmuxPane::format(const std::string& name) const {
    std::string value = tmux({"display-message", "-p", "-t", "play", name}).output;
    // Drops the line end that tmux prints, so that callers can compare with a bare value such as
    // "0".
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

void TmuxPane::recordOutput(const std::filesystem::path& file) const {
    // A shell runs this command; the quotes keep a path with blanks whole.
    tmux({"pipe-pane", "-t", "play", "cat >> '" + file.string() + "'"});
}

void TmuxPane::resize(int columns, int rows) const {
    tmux(
        {"resize-window", "-t", "play", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxPane::killServer() {
    // A test may end the server early; the destructor's call then does nothing.
    if (running_) {
        tmux({"kill-server"});
        running_ = false;
    }
}

// A file that cannot be opened reads as empty, which waitForFile takes as not yet there.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

std::string waitForFile(const std::filesystem::path& path, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::string contents = readFile(path);
        // The closing newline marks a file as fully written, so a half-written number is not
        // taken. It stays in the result: a status of 0 comes back as "0\n", a timeout as an empty
        // string.
        if (!contents.empty() && contents.back() == '\n') {
            return contents;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace bigdeal
