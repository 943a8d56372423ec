// The program on a bare pseudo-terminal whose other side the test holds: the test reads what
// the program writes when it chooses to, and answers as a terminal would, late or in pieces.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/Descriptor.h"
#include "support/SpawnedProgram.h"

namespace bigdeal {

/// How the program stands to the terminal: as a session leader with it as its controlling
/// terminal, as a program started without a job-control shell (`xterm -e`); or in a process
/// group of its own in the test's session, where a stop is not dropped.
enum class Standing { SessionLeader, ProcessGroup };

class BareTerminal {
  public:
    /// Opens the pseudo-terminal, 80 × 25 cells of 20 × 40 pixels; `ok` tells whether it could.
    BareTerminal();
    bool ok() const { return terminal_.get() >= 0; }

    /// Starts bigdeal with the arguments, and the environment's TERM and COLORTERM replaced
    /// (NAME=value each), on the terminal.
    bool start(Standing standing, const std::vector<std::string>& arguments,
               const std::vector<std::string>& settings = {});

    /// Reads what the program wrote until `done` holds for all of it, looking at least every
    /// 20 ms, at most `timeout`; the result of `done` at the end.
    bool readUntil(const std::function<bool(std::string_view)>& done,
                   std::chrono::milliseconds timeout);
    /// Reads until the text appears after `from` in what the program wrote; its position, or
    /// npos at the timeout.
    std::size_t readUntilFound(std::string_view text, std::size_t from,
                               std::chrono::milliseconds timeout);
    /// Everything read so far.
    const std::string& output() const { return output_; }

    /// Sends the bytes as the terminal's keyboard (its keys or its answers).
    void type(std::string_view bytes) const;

    /// True when the terminal takes no more of what the program writes until the test reads.
    bool isFull() const;

    /// The bytes typed that no program has read yet: what a shell would get, whole lines or
    /// not.
    int unreadInput() const;
    /// True when the terminal is in raw mode: no echo, no line editing.
    bool isRaw() const;

    support::SpawnedProgram& program() { return *program_; }

  private:
    Descriptor controller_;
    Descriptor terminal_;
    std::string output_;
    /// Killed and waited for, if it still runs, before the terminal closes.
    std::unique_ptr<support::SpawnedProgram> program_;
};

}  // namespace bigdeal
