// Weston reads no configuration and draws in software, so that it starts alike on every
// machine; it is ready once its socket is there and its window is shown. Its programs get a
// pointer that shows nothing: Weston draws the pointer into its output, over their picture;
// and, in the sanitizers' build, the leak suppressions of SDL's Wayland driver.
#include "NestedWeston.h"

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <thread>

#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {

namespace {

constexpr const char* kSocketName = "bigdeal-wayland";
constexpr const char* kCursorTheme = "invisible";

/// An Xcursor file of one image, a single transparent pixel: a header, a table of contents
/// of one entry, and the image, each of 32-bit little-endian words.
std::string invisibleCursor() {
    constexpr std::uint32_t kImage = 0xfffd0002;
    constexpr std::uint32_t kNominalSize = 24;
    constexpr std::uint32_t kHeaderBytes = 16;
    constexpr std::uint32_t kTableBytes = 12;
    std::string bytes;
    auto put = [&bytes](std::initializer_list<std::uint32_t> words) {
        for (std::uint32_t word : words) {
            for (int shift = 0; shift < 32; shift += 8) {
                bytes += static_cast<char>((word >> shift) & 0xffu);
            }
        }
    };
    put({0x72756358, kHeaderBytes, 0x10000, 1});
    put({kImage, kNominalSize, kHeaderBytes + kTableBytes});
    // The image's header: its size, type, nominal size, version, width, height, hot spot and
    // delay; then its one pixel, transparent.
    put({36, kImage, kNominalSize, 1, 1, 1, 0, 0, 0});
    put({0});
    return bytes;
}

}  // namespace

NestedWeston::NestedWeston(const VirtualDisplay& display,
                           const std::filesystem::path& runtimeFolder, int width, int height)
    : runtimeFolder_(runtimeFolder) {
    // Wayland's runtime folder belongs to its user alone.
    std::filesystem::permissions(runtimeFolder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    const std::filesystem::path cursors = runtimeFolder / "icons" / kCursorTheme / "cursors";
    std::filesystem::create_directories(cursors);
    for (const char* name : {"left_ptr", "default"}) {
        writeFile(cursors / name, invisibleCursor());
    }
    program_ = std::make_unique<SpawnedProgram>(
        Launch{.program = "weston",
               .arguments = {"--backend=x11-backend.so", "--shell=kiosk-shell.so",
                             std::string("--socket=") + kSocketName, "--no-config", "--use-pixman",
                             "--idle-time=0", "--width=" + std::to_string(width),
                             "--height=" + std::to_string(height)},
               .environment = environmentWith(
                   {"DISPLAY=" + display.name(), "XDG_RUNTIME_DIR=" + runtimeFolder.string(),
                    "HOME=" + runtimeFolder.string()},
                   {"WAYLAND_DISPLAY", "WAYLAND_SOCKET"}),
               .folder = runtimeFolder,
               .ownGroup = true});
    if (!program_->started()) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + settleLimit();
    while (!std::filesystem::exists(runtimeFolder / kSocketName) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (auto window = display.findWindow("Weston Compositor - screen0",
                                         static_cast<int>(settleLimit().count()))) {
        output_ = *window;
    }
}

std::vector<std::string> NestedWeston::clientEnvironment(
    const std::vector<std::string>& settings) const {
    std::vector<std::string> all{"WAYLAND_DISPLAY=" + std::string(kSocketName),
                                 "XDG_RUNTIME_DIR=" + runtimeFolder_.string(),
                                 "LC_ALL=C.UTF-8",
                                 "XCURSOR_PATH=" + (runtimeFolder_ / "icons").string(),
                                 std::string("XCURSOR_THEME=") + kCursorTheme,
                                 "LSAN_OPTIONS=suppressions=" BIGDEAL_TEST_DIR
                                 "/backends/window/wayland_lsan.supp:print_suppressions=0:"
                                 "intercept_tls_get_addr=0"};
    all.insert(all.end(), settings.begin(), settings.end());
    return environmentWith(all, {"DISPLAY", "SDL_VIDEODRIVER"});
}

}  // namespace bigdeal::support
