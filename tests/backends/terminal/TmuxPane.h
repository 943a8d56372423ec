// A tmux pane of fixed size on a private tmux server, for playing the program in a real
// pseudo-terminal: start a command, send keys, read the screen, signal the program. The server
// is a child of the test, not a daemon, so that it dies with the test program, and with it
// the terminal of everything in its pane.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TimeLimits.h"

namespace bigdeal {

/// True when tmux and bash can be run on this machine.
bool tmuxAvailable();

class TmuxPane {
  public:
    /// A fresh folder; nothing runs yet.
    TmuxPane() = default;
    /// Kills the private server, waits until it is gone, and removes the folder.
    ~TmuxPane();
    TmuxPane(const TmuxPane&) = delete;
    TmuxPane& operator=(const TmuxPane&) = delete;

    /// A folder for the test's files, removed at the end.
    const std::filesystem::path& folder() const { return folder_.path(); }

    /// Starts the private server and runs the bash script in a pane of `columns` × `rows`.
    void start(const std::string& script, int columns = 100, int rows = 30);

    /// The text of the pane, one string per row, every row as wide as the pane.
    std::vector<std::string> screen() const;
    /// The pane with the colour sequences that tmux gives its cells.
    std::string screenWithColours() const;
    /// Polls the screen until the test holds or the time is up; true when it held.
    bool waitForScreen(const std::function<bool(const std::vector<std::string>&)>& test,
                       std::chrono::milliseconds timeout = support::settleLimit()) const;
    /// Polls until some row of the screen contains the text.
    bool waitForText(const std::string& text,
                     std::chrono::milliseconds timeout = support::settleLimit()) const;

    /// Sends tmux key names (Enter, C-c, Left, …).
    void sendKeys(const std::vector<std::string>& keys) const;
    /// Sends the text as typed characters.
    void typeText(const std::string& text) const;
    /// A tmux format of the pane, such as "#{alternate_on}" or "#{pane_tty}".
    std::string format(const std::string& name) const;
    /// Appends every byte that the pane's programs write from now on to the file.
    void recordOutput(const std::filesystem::path& file) const;
    /// Resizes the pane's window.
    void resize(int columns, int rows) const;
    /// Kills the server while its programs run, and waits until it is gone: the terminal goes
    /// away.
    void killServer();

  private:
    support::ProgramResult tmux(std::vector<std::string> arguments) const;

    support::TemporaryFolder folder_;
    std::filesystem::path socket_ = folder_.path() / "tmux";
    std::unique_ptr<support::SpawnedProgram> server_;
};

}  // namespace bigdeal
