#include "SpeechRecorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include "support/ProcessState.h"
#include "support/TextFiles.h"

namespace bigdeal::support {

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

/// The line the output module writes after each utterance.
constexpr const char* kEndOfUtterance = "\x1e";

/// Seconds the service waits for a new client once the last one has gone.
constexpr int kIdleSeconds = 1;

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

}  // namespace

bool speechDispatcherAvailable() {
    return ::access("/usr/bin/speech-dispatcher", X_OK) == 0 &&
           ::access("/usr/lib/speech-dispatcher-modules/sd_generic", X_OK) == 0;
}

SpeechRecorder::SpeechRecorder() {
    const fs::path config = folder_.path() / "config" / "speech-dispatcher";
    fs::create_directories(config / "modules");
    fs::create_directories(folder_.path() / "run");
    ::chmod((folder_.path() / "run").c_str(), 0700);
    // No sound device: the null device of ALSA, which the generic module never plays on.
    writeText(config / "speechd.conf",
              "Timeout " + std::to_string(kIdleSeconds) +
                  "\n"
                  "AudioOutputMethod \"alsa\"\n"
                  "AudioALSADevice \"null\"\n"
                  "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
                  "DefaultModule recorder\n"
                  "DefaultLanguage \"de\"\n");
    // The module runs this for each utterance, with the text in place of $DATA; an utterance
    // is never cut into pieces.
    writeText(config / "modules" / "recorder.conf",
              "GenericExecuteSynth \"printf '%s\\\\n" + std::string(kEndOfUtterance) +
                  "\\\\n' \\'$DATA\\' >> " + (folder_.path() / "said.txt").string() +
                  "\"\n"
                  "GenericMaxChunkLength 1000000\n"
                  "GenericLanguage \"de\" \"de\" \"utf-8\"\n"
                  "AddVoice \"de\" \"MALE1\" \"de\"\n");
}

SpeechRecorder::~SpeechRecorder() {
    const pid_t pid = servicePid();
    if (pid > 0 && !awaitServiceGone(scaled(std::chrono::seconds(kIdleSeconds + 5)))) {
        ::kill(pid, SIGTERM);
        // A service stalled in its audio output (no sound server) ignores SIGTERM too; the
        // test's own service goes with the test all the same.
        if (!awaitServiceGone(settleLimit())) {
            ::kill(pid, SIGKILL);
            awaitServiceGone(settleLimit());
        }
    }
}

std::vector<std::string> SpeechRecorder::environment() const {
    return {"XDG_CONFIG_HOME=" + (folder_.path() / "config").string(),
            "XDG_RUNTIME_DIR=" + (folder_.path() / "run").string()};
}

std::vector<std::string> SpeechRecorder::utterances() const {
    std::vector<std::string> said;
    std::ifstream file(folder_.path() / "said.txt");
    std::string line;
    std::string utterance;
    bool first = true;
    bool repeated = false;
    while (std::getline(file, line)) {
        if (line == kEndOfUtterance) {
            said.push_back(utterance);
            utterance.clear();
            first = true;
            repeated = false;
            continue;
        }
        // When an utterance is cut short while the module still runs its command (a key
        // pressed just as it was said), the generic module now and then passes the next one
        // on with a copy of its later lines behind it, after a '.' (speech-dispatcher 0.11.4).
        // That copy is no part of what the program said; the show's texts have no line that
        // starts with a '.'.
        repeated = repeated || (!first && line.starts_with('.'));
        if (!repeated) {
            utterance += (first ? "" : "\n") + line;
        }
        first = false;
    }
    return said;
}

std::vector<std::string> SpeechRecorder::awaitUtterances(std::size_t count,
                                                         milliseconds timeout) const {
    const auto deadline = steady_clock::now() + timeout;
    std::vector<std::string> said = utterances();
    while (said.size() < count && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(20));
        said = utterances();
    }
    return said;
}

bool SpeechRecorder::started() const {
    return fs::exists(folder_.path() / "run" / "speech-dispatcher");
}

pid_t SpeechRecorder::servicePid() const {
    std::ifstream file(folder_.path() / "run" / "speech-dispatcher" / "pid" /
                       "speech-dispatcher.pid");
    pid_t pid = 0;
    file >> pid;
    return pid;
}

bool SpeechRecorder::awaitServiceGone(milliseconds timeout) const {
    // Gone, or ended and left for its parent (the system's first process) to reap.
    const pid_t pid = servicePid();
    return pid <= 0 || awaitProcessState(pid, " Z", timeout);
}

std::vector<std::string> SpeechRecorder::processesLeft() const {
    const std::string mark = "XDG_RUNTIME_DIR=" + (folder_.path() / "run").string();
    std::vector<std::string> left;
    std::error_code status;
    for (fs::directory_iterator entry("/proc", status), end; !status && entry != end;
         entry.increment(status)) {
        const std::string name = entry->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t pid = std::stoi(name);
        const char state = processState(pid);
        if (pid == ::getpid() || state == ' ' || state == 'Z') {
            continue;
        }
        std::ifstream environ(entry->path() / "environ", std::ios::binary);
        std::string variable;
        while (std::getline(environ, variable, '\0')) {
            if (variable == mark) {
                std::ifstream comm(entry->path() / "comm");
                std::string command;
                std::getline(comm, command);
                left.push_back(command);
                break;
            }
        }
    }
    return left;
}

}  // namespace bigdeal::support
