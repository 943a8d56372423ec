#include "backends/window/SpeechService.h"

#include <dlfcn.h>
#include <speech-dispatcher/libspeechd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>

namespace bigdeal::window {

/// The client library's calls, typed by its own header.
struct SpeechService::Library {
    decltype(::spd_open2)* open = nullptr;
    decltype(::spd_set_language)* setLanguage = nullptr;
    decltype(::spd_say)* say = nullptr;
    decltype(::spd_cancel)* cancel = nullptr;
    decltype(::spd_close)* close = nullptr;
};

namespace {

/// The client library's file as its runtime package installs it; the name with the version,
/// so that the development package is not needed to run.
constexpr const char* kLibraryFile = "libspeechd.so.2";

/// The language of every text the show says.
constexpr const char* kLanguage = "de";

template <typename Function>
bool bind(void* handle, const char* name, Function*& function) {
    function = reinterpret_cast<Function*>(::dlsym(handle, name));
    return function != nullptr;
}

/// The library's calls, loaded once. It is never unloaded: the GLib it brings cannot be.
const SpeechService::Library* loadLibrary(std::string& error) {
    static SpeechService::Library library;
    if (library.open != nullptr) {
        return &library;
    }
    void* handle = ::dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        error = "cannot speak: speech-dispatcher's client library (libspeechd2) is not installed";
        return nullptr;
    }
    SpeechService::Library calls;
    if (!bind(handle, "spd_set_language", calls.setLanguage) ||
        !bind(handle, "spd_say", calls.say) || !bind(handle, "spd_cancel", calls.cancel) ||
        !bind(handle, "spd_close", calls.close) || !bind(handle, "spd_open2", calls.open)) {
        error = std::string("cannot speak: ") + kLibraryFile + " lacks a call the window needs";
        return nullptr;
    }
    library = calls;
    return &library;
}

/// The library writes to the service's socket with write(2): were the service to go away, the
/// write would raise SIGPIPE and end the program. While this lives, that signal is held back
/// in this thread, and one it raised is taken before it is let through again.
class PipeSignalHeld {
  public:
    PipeSignalHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe_, &before_);
    }
    PipeSignalHeld(const PipeSignalHeld&) = delete;
    PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;
    ~PipeSignalHeld() {
        if (sigismember(&before_, SIGPIPE) == 0) {
            const timespec noWait{};
            while (::sigtimedwait(&pipe_, nullptr, &noWait) == SIGPIPE) {
            }
            ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
        }
    }

  private:
    sigset_t pipe_{};
    sigset_t before_{};
};

}  // namespace

std::unique_ptr<SpeechService> SpeechService::open(std::string& error) {
    const Library* library = loadLibrary(error);
    if (library == nullptr) {
        return nullptr;
    }
    const PipeSignalHeld held;
    // The library's own way to the service: the address the user set, else the user's own
    // socket, starting speech-dispatcher there if none runs, as it does for a screen reader.
    char* reason = nullptr;
    SPDConnection* connection =
        library->open("bigdeal", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &reason);
    // The library's reason runs over several lines and quotes the service's log.
    std::free(reason);
    if (connection == nullptr) {
        error = "cannot speak: speech-dispatcher does not answer (is it installed?)";
        return nullptr;
    }
    library->setLanguage(connection, kLanguage);
    return std::make_unique<SpeechService>(*library, connection);
}

SpeechService::SpeechService(const Library& library, void* connection)
    : library_(library), connection_(connection) {}

SpeechService::~SpeechService() {
    close();
}

void SpeechService::close() {
    if (connection_ != nullptr) {
        const PipeSignalHeld held;
        library_.close(static_cast<SPDConnection*>(connection_));
        connection_ = nullptr;
    }
}

void SpeechService::say(std::string_view text) {
    if (connection_ == nullptr) {
        return;
    }
    auto* connection = static_cast<SPDConnection*>(connection_);
    bool answered = false;
    {
        const PipeSignalHeld held;
        answered =
            library_.cancel(connection) == 0 &&
            (text.empty() || library_.say(connection, SPD_TEXT, std::string(text).c_str()) >= 0);
    }
    if (!answered) {
        close();
    }
}

}  // namespace bigdeal::window
