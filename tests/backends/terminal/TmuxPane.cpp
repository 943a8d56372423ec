/*
 * Drives a private tmux server through short-lived tmux client commands, each naming the same
 * socket in the pane's folder. start() spawns the server in the foreground, waits for that socket
 * and creates the session "play", which the later commands target. Reading goes through
 * capture-pane and display-message, and the wait methods poll the captured screen. The other calls
 * need start() to have run first.
 */
#include "TmuxPane.h"

#include <thread>

#include "support/TextFiles.h"

namespace bigdeal {

using support::characterCount;
using support::lines;
using support::runCommand;

bool tmuxAvailable() {
    return runCommand({"tmux", "-V"}).exitStatus == 0 &&
           runCommand({"bash", "-c", "true"}).exitStatus == 0;
}

// The body runs before the members are destroyed, so the folder still holds the socket that
// kill-server needs.
TmuxPane::~TmuxPane() {
    killServer();
}

// The socket and the empty configuration are global options, so they must stand before the tmux
// command. With /dev/null, no user settings change the pane.
support::ProgramResult TmuxPane::tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"tmux", "-S", socket_.string(), "-f", "/dev/null"});
    return runCommand(arguments);
}

void TmuxPane::start(const std::string& script, int columns, int rows) {
    const std::filesystem::path file = folder() / "run.sh";
    support::writeFile(file, script);
    // Each command would start a daemon of its own if the server's socket were not there yet.
    server_ = std::make_unique<support::SpawnedProgram>(support::Launch{
        .program = "tmux", .arguments = {"-S", socket_.string(), "-f", "/dev/null", "-D"}});
    const auto deadline = std::chrono::steady_clock::now() + support::settleLimit();
    // exitWithin also serves as the 10 ms pause between looks at the socket. A server that did not
    // start or has exited ends the wait before the deadline.
    while (!std::filesystem::exists(socket_) && server_->started() &&
           !server_->exitWithin(std::chrono::milliseconds(10)) &&
           std::chrono::steady_clock::now() < deadline) {
    }
    tmux({"new-session", "-d", "-s", "play", "-x", std::to_string(columns), "-y",
          std::to_string(rows), "bash " + file.string()});
}

std::vector<std::string> TmuxPane::screen() const {
    const std::string text = tmux({"capture-pane", "-p", "-t", "play"}).standardOutput;
    // The leading "0" keeps std::stoi from throwing when tmux prints nothing: the width is then 0
    // and no row is padded. "0100" still reads as decimal 100.
    const int width = std::stoi("0" + format("#{pane_width}"));
    std::vector<std::string> rows;
    for (std::string& line : lines(text)) {
        // Counts characters, not bytes, so that a row with multi-byte UTF-8 is padded to the right
        // width.
        const std::size_t length = characterCount(line);
        if (length < static_cast<std::size_t>(width)) {
            line.append(static_cast<std::size_t>(width) - length, ' ');
        }
        rows.push_back(std::move(line));
    }
    return rows;
}

std::string TmuxPane::screenWithColours() const {
    return tmux({"capture-pane", "-p", "-e", "-t", "play"}).standardOutput;
}

bool TmuxPane::waitForScreen(const std::function<bool(const std::vector<std::string>&)>& test,
                             std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The test runs before the clock is checked, so even a timeout of zero looks at the screen
    // once.
    for (;;) {
        if (test(screen())) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Each row is searched by itself, so text that wraps onto the next row is not found.
bool TmuxPane::waitForText(const std::string& text, std::chrono::milliseconds timeout) const {
    return waitForScreen(
        [&](const std::vector<std::string>& rows) {
            for (const std::string& row : rows) {
                if (row.find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        },
        timeout);
}

void TmuxPane::sendKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments = {"send-keys", "-t", "play"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    tmux(arguments);
}

void TmuxPane::typeText(const std::string& text) const {
    // With -l tmux takes the text literally: "Enter" is typed as five letters, not pressed as a
    // key.
    tmux({"send-keys", "-t", "play", "-l", text});
}

std::string TmuxPane::format(const std::string& name) const {
    std::string value = tmux({"display-message", "-p", "-t", "play", name}).standardOutput;
    while (!value.empty() && value.back() == '\n') {
        value.pop_back();
    }
    return value;
}

void TmuxPane::recordOutput(const std::filesystem::path& file) const {
    tmux({"pipe-pane", "-t", "play", "cat >> '" + file.string() + "'"});
}

void TmuxPane::resize(int columns, int rows) const {
    tmux(
        {"resize-window", "-t", "play", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

void TmuxPane::killServer() {
    if (server_) {
        tmux({"kill-server"});
        server_->exitWithin(support::settleLimit());
        // Makes a second call, such as the destructor's after an explicit kill, do nothing.
        server_.reset();
    }
}

}  // namespace bigdeal
