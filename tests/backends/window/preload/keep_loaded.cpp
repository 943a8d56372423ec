// Preloaded into the window tests and the programs they start when built with the sanitizers:
// a closed library stays mapped. The display drivers are closed when SDL lets go of the X
// display, and what they still hold in their globals would then be reported at exit as leaks
// of "<unknown module>", which no suppression can name.

/// Keeps the library loaded; closing it always succeeds.
extern "C" int dlclose(void* /*handle*/) {
    return 0;
}

/// Being preloaded puts this library ahead of the sanitizer runtime, which it defines only
/// dlclose for; the runtime's check that it comes first would otherwise end every program.
extern "C" const char* __asan_default_options() {
    return "verify_asan_link_order=0";
}
