/*
 * Plays the host's side of a test without a terminal: output is deep-copied into `frames`, and
 * input is served from the front of the `keys_` queue. Both key calls report End once that queue
 * is empty, so a game loop runs to its end instead of blocking.
 */
#include "support/FakeHost.h"

#include "console/Cp437.h"

namespace bigdeal::support {

void FakeHost::present(const Frame& frame) {
    PresentedFrame copy;
    copy.frame = frame;
    copy.pixels.assign(frame.pixels.begin(), frame.pixels.end());
    copy.cells.assign(frame.cells.begin(), frame.cells.end());
    frames.push_back(std::move(copy));
    auto& stored = frames.back();
    // The spans copied from the caller still view its buffers. They are pointed at the stored
    // vectors after the push, and a copy of this entry would go on viewing the original entry's
    // vectors.
    stored.frame.pixels = stored.pixels;
    stored.frame.cells = stored.cells;
}

KeyInput FakeHost::pollKey() {
    // Tested before `keysWaiting`, so an exhausted queue ends input even while the player is set
    // to type slowly.
    if (keys_.empty()) {
        return {KeyInput::Kind::End, {}};
    }
    if (!keysWaiting) {
        return {KeyInput::Kind::None, {}};
    }
    KeyInput key{KeyInput::Kind::Key, keys_.front()};
    keys_.pop_front();
    return key;
}

KeyInput FakeHost::waitKey() {
    if (keys_.empty()) {
        return {KeyInput::Kind::End, {}};
    }
    KeyInput key{KeyInput::Kind::Key, keys_.front()};
    keys_.pop_front();
    return key;
}

std::vector<std::string> screenLines(const Frame& frame) {
    std::vector<std::string> lines;
    for (int row = 0; row < frame.rows; ++row) {
        std::string line;
        for (int column = 0; column < frame.columns; ++column) {
            const auto index = static_cast<std::size_t>(row * frame.columns + column);
            appendUtf8(line, frame.cells[index].character);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace bigdeal::support
