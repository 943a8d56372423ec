// The terminal backend painting whole screens on a terminal that shows nothing yet: the door
// screen of the final, a picture of solid rectangles and stripes, and a screen full of text;
// and the door screen as a kitty picture of a terminal with cells of 10 × 20 pixels. The
// counters give the bytes written for one screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backends/terminal/CellPicture.h"
#include "backends/terminal/PixelPicture.h"
#include "backends/terminal/ScreenPainter.h"
#include "console/Console.h"
#include "pc/Cp437.h"
#include "show/Show.h"
#include "support/ScriptedHost.h"

namespace bigdeal {
namespace {

/// A frame that owns its pixels and cell readings.
struct StoredFrame {
    Frame header;
    std::vector<std::uint8_t> pixels;
    std::vector<CellReading> cells;

    void store(const Frame& from) {
        header = from;
        pixels.assign(from.pixels.begin(), from.pixels.end());
        cells.assign(from.cells.begin(), from.cells.end());
    }

    /// The frame, its spans on this copy's pixels and readings.
    Frame frame() const {
        Frame view = header;
        view.pixels = pixels;
        view.cells = cells;
        return view;
    }
};

/// Plays keys and keeps the first frame presented whose text contains `wanted`; input ends
/// there.
class CapturingHost : public support::ScriptedHost {
  public:
    CapturingHost(std::vector<std::string> keys, std::string wanted)
        : ScriptedHost(std::move(keys)), wanted_(std::move(wanted)) {
        time = {20, 15, 0, 0};
    }

    void present(const Frame& frame) override {
        if (found_) {
            return;
        }
        std::u32string text;
        for (const CellReading& cell : frame.cells) {
            text.push_back(cell.character);
        }
        std::u32string wanted;
        for (const char c : wanted_) {
            wanted.push_back(static_cast<unsigned char>(c));
        }
        if (text.find(wanted) != std::u32string::npos) {
            captured.store(frame);
            found_ = true;
            discardTypedAhead();
        }
    }
    bool wantsEditFrames() const override { return false; }

    StoredFrame captured;

  private:
    std::string wanted_;
    bool found_ = false;
};

/// Five rounds that keep box 1 and the standings: the keys to the first finalist's door
/// question, one key text for each character.
std::vector<std::string> keysToTheDoors() {
    const std::string typed =
        "aAnna\r1\r1\r1\r1\rwaBernd\r1\r1\r1\r1\rwaCarla\r1\r1\r1\r1\rwaDora\r1\r1\r1\r1\r"
        "waEmil\r1\r1\r1\r1\rwbw";
    std::vector<std::string> keys;
    for (const char c : typed) {
        keys.emplace_back(1, c);
    }
    return keys;
}

/// Runs `play` on a console of the host until the host has its frame.
template <typename Play>
StoredFrame capture(CapturingHost& host, Play play) {
    Console console{host};
    try {
        play(console);
    } catch (const ProgramEnd&) {
    }
    return host.captured;
}

StoredFrame doorScreen() {
    CapturingHost host(keysToTheDoors(), "TOR 1");
    return capture(host, [](Console& console) {
        ShowState state;
        runShow(state, console);
    });
}

StoredFrame fullTextScreen() {
    CapturingHost host({}, "WWWW");
    return capture(host, [](Console& console) {
        console.selectMode(9);
        const Text line(80, 'W');
        for (int row = 1; row <= 25; ++row) {
            console.setCursor(row, 1);
            console.printText(line, PrintEnd::SameLine);
        }
        console.waitForKey("a");
    });
}

/// Paints the stored frame whole, as on a terminal that shows nothing yet. With
/// `newPicture`, the block matcher is made anew for each painting (outside the measure), as
/// it would otherwise answer the same picture cells from what it kept.
void paintWhole(benchmark::State& state, const StoredFrame& stored, bool newPicture) {
    std::size_t bytes = 0;
    auto blocks = std::make_unique<BlockSymbols>();
    for (auto _ : state) {
        if (newPicture) {
            state.PauseTiming();
            blocks = std::make_unique<BlockSymbols>();
            state.ResumeTiming();
        }
        ScreenPainter painter(ColourDepth::TrueColour);
        const std::string out = painter.paint(pictureOf(stored.frame(), *blocks), {80, 25});
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void doorScreenTrueColour(benchmark::State& state) {
    static const StoredFrame stored = doorScreen();
    paintWhole(state, stored, true);
}
BENCHMARK(doorScreenTrueColour)->Unit(benchmark::kMicrosecond);

// The door screen again with picture cells unchanged, as while a line is typed on it.
void doorScreenPictureCellsKept(benchmark::State& state) {
    static const StoredFrame stored = doorScreen();
    paintWhole(state, stored, false);
}
BENCHMARK(doorScreenPictureCellsKept)->Unit(benchmark::kMicrosecond);

void fullTextScreenTrueColour(benchmark::State& state) {
    static const StoredFrame stored = fullTextScreen();
    paintWhole(state, stored, false);
}
BENCHMARK(fullTextScreenTrueColour)->Unit(benchmark::kMicrosecond);

void doorScreenKittyPicture(benchmark::State& state) {
    static const StoredFrame stored = doorScreen();
    const PicturePlacement placement = placementOf({80, 25}, {800, 500});
    std::size_t bytes = 0;
    for (auto _ : state) {
        PixelPicture picture(GraphicsProtocol::Kitty);
        picture.show(stored.frame());
        const std::string out = picture.draw(placement, TextUnder{true, {}});
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(doorScreenKittyPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bigdeal
