// SDL loads ALSA at run time, so the program does not link it: its error handler is set through
// the library SDL already loaded, which is then shared by both.
#include "backends/window/SoundLibraryMessages.h"

#include <dlfcn.h>

namespace bigdeal::window {

namespace {

/// ALSA's error handler, with the library's own parameters: file, line, function, error code
/// and a printf format with its values.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void silenceSoundLibraryMessages() {
    // Only a library already loaded is asked: one that SDL did not load makes no noise.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        return;
    }
    if (auto setHandler =
            reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
        setHandler(&ignoreAlsaMessage);
    }
    dlclose(library);
}

}  // namespace bigdeal::window
