// speech-dispatcher as a test hears it: the user's own configuration and runtime folder for
// the program under test, with an output module that writes each utterance to a file instead
// of a sound device. The program's client library starts the service there on demand, as it
// does on a desktop; the service ends by its idle timeout once the program is gone.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TemporaryFolder.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {

/// True when speech-dispatcher and its generic output module are installed.
bool speechDispatcherAvailable();

class SpeechRecorder {
  public:
    SpeechRecorder();
    /// Waits for the service to end by its idle timeout, and ends it if it does not.
    ~SpeechRecorder();
    SpeechRecorder(const SpeechRecorder&) = delete;
    SpeechRecorder& operator=(const SpeechRecorder&) = delete;

    /// The settings (NAME=value) that lead the program's client library here.
    std::vector<std::string> environment() const;

    /// Everything said so far, one utterance each.
    std::vector<std::string> utterances() const;
    /// Waits until `count` utterances have been said; what has been said by then.
    std::vector<std::string> awaitUtterances(
        std::size_t count, std::chrono::milliseconds timeout = settleLimit()) const;

    /// True once the service was started here.
    bool started() const;
    /// The service's process, 0 when it never started.
    pid_t servicePid() const;
    /// True once the service is gone, waiting up to the timeout.
    bool awaitServiceGone(std::chrono::milliseconds timeout) const;

    /// The names of the processes still running with this runtime folder in their environment:
    /// whatever the program, or anything it started, left behind (a message bus, a sound
    /// server, the service's output modules).
    std::vector<std::string> processesLeft() const;

  private:
    TemporaryFolder folder_;
};

}  // namespace bigdeal::support
