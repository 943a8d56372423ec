// The whole show on arbitrary keys and an arbitrary clock: every frame it presents is a picture
// of the size its mode says, with a text grid to match; the show ends normally when the keys
// run out, and its last frame can be described as a dump and painted for a terminal. The host
// ends input once the keys are used up and every wait of the show waits on a key, so no run
// can hang.
//
// Only the last frame is described and painted: for every frame, finding the block symbols of
// the picture cells cost ten times the show itself, and the description a sixth of it. Since
// the keys can run out anywhere, every screen of the show is the last of some input. The
// painting of one frame after another is terminal_paint_fuzz's.
//
// The first four bytes are the time of day (hours, minutes, seconds, hundredths, each taken
// modulo its range), which seeds the generator; the fifth chooses the typing speed, the colours
// and the size of the terminal the last frame is painted for, and whether the host takes the
// frames of a line being edited (the terminal host does, the headless host does not); the rest
// are the keys, as the headless host reads them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "backends/headless/DumpWriter.h"
#include "backends/terminal/BlockSymbols.h"
#include "backends/terminal/CellPicture.h"
#include "backends/terminal/ScreenPainter.h"
#include "common/Require.h"
#include "console/Console.h"
#include "show/Show.h"
#include "support/ScriptedHost.h"

namespace {

using bigdeal::Frame;
using bigdeal::fuzzing::require;

constexpr std::array<bigdeal::ColourDepth, 3> kColourDepths = {
    bigdeal::ColourDepth::TrueColour,
    bigdeal::ColourDepth::Palette256,
    bigdeal::ColourDepth::Standard16,
};

/// Terminals of the smallest size, of odd sizes that centre unevenly, large, and too small.
constexpr std::array<bigdeal::TerminalSize, 4> kTerminalSizes = {{
    {80, 25},
    {81, 26},
    {132, 43},
    {79, 25},
}};

/// Checks the shape of every frame, and looks at the last as the headless host's dumps and the
/// terminal host's painting do.
class LookingHost : public bigdeal::support::ScriptedHost {
  public:
    LookingHost(std::string_view keys, std::uint8_t flags)
        : ScriptedHost(bigdeal::support::scriptKeys(keys)),
          painter_(kColourDepths[((flags >> 1) & 3u) % kColourDepths.size()]),
          terminalSize_(kTerminalSizes[(flags >> 3) & 3]),
          wantsEditFrames_((flags & 32) != 0) {
        keysWaiting = (flags & 1) == 0;
    }

    bool wantsEditFrames() const override { return wantsEditFrames_; }

    void present(const Frame& frame) override {
        require(frame.widthPixels > 0 && frame.heightPixels > 0);
        require(frame.pixels.size() == static_cast<std::size_t>(frame.widthPixels) *
                                           static_cast<std::size_t>(frame.heightPixels));
        require(frame.columns > 0 && frame.rows > 0);
        require(frame.cells.size() ==
                static_cast<std::size_t>(frame.columns) * static_cast<std::size_t>(frame.rows));
        require(frame.columns * 8 <= frame.widthPixels &&
                frame.rows * frame.cellHeightPixels <= frame.heightPixels);
        // One column beyond the last is the wrap still to come.
        require(frame.cursorRow >= 1 && frame.cursorRow <= frame.rows);
        require(frame.cursorColumn >= 1 && frame.cursorColumn <= frame.columns + 1);
        if (frame.wait == bigdeal::WaitKind::End) {
            bigdeal::DumpWriter::describe(frame);
            // Made once: setting libchafa up costs more than a search. What it keeps of the
            // last search only answers a frame that is the same to the pixel.
            static bigdeal::BlockSymbols blocks;
            painter_.paint(bigdeal::pictureOf(frame, blocks), terminalSize_);
        }
        lastWait_ = frame.wait;
    }

    bigdeal::WaitKind lastWait() const { return lastWait_; }

  private:
    bigdeal::ScreenPainter painter_;
    bigdeal::TerminalSize terminalSize_;
    bool wantsEditFrames_;
    bigdeal::WaitKind lastWait_ = bigdeal::WaitKind::Edit;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    const std::string_view keys{reinterpret_cast<const char*>(data + 5), size - 5};
    LookingHost host{keys, data[4]};
    host.time = {data[0] % 24, data[1] % 60, data[2] % 60, data[3] % 100};
    bigdeal::Console console{host};
    bigdeal::ShowState state;
    try {
        bigdeal::runShow(state, console);
    } catch (const bigdeal::ProgramEnd& end) {
        require(end.exitStatus == 0 && end.report.empty());
        require(host.lastWait() == bigdeal::WaitKind::End);
    }
    return 0;
}
