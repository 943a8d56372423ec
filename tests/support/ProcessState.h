// What the system tells of a running process, read from /proc: its state, the processor time
// it used, and whether it sleeps waiting for input.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace bigdeal::support {

/// The process's state letter (R, S, T, Z…); ' ' once it is gone.
char processState(pid_t pid);

/// Polls until the process is in one of the states (letters as above); false at the timeout.
bool awaitProcessState(pid_t pid, const std::string& states, std::chrono::milliseconds timeout);

/// Processor time used so far, user and system, in clock ticks.
long cpuTicks(pid_t pid);

/// True while the process's main thread sleeps in poll, as a host does waiting for a key or
/// an event.
bool sleepsInPoll(pid_t pid);

/// True while the process's main thread sleeps in poll waiting to write somewhere, as a host
/// does while its terminal takes nothing more.
bool waitsToWrite(pid_t pid);

/// Polls until no process's command line names `text` (a test's own folder, say); false at the
/// timeout: something a test started is left behind.
bool awaitNoProcessNaming(const std::string& text, std::chrono::milliseconds timeout);

/// Polls until the process sleeps in poll at three readings in a row, which a pause or a
/// write that waits a moment for the other side does not; false at the timeout.
bool awaitInputWait(pid_t pid, std::chrono::milliseconds timeout);

}  // namespace bigdeal::support
