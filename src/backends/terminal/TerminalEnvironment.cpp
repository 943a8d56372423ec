/*
 * Independent lookups that turn environment texts into terminal settings, each with a plain
 * fallback when nothing usable is found: 16 colours, a delay of 100 ms, no graphics.
 */
#include "backends/terminal/TerminalEnvironment.h"

#include <chafa.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace bigdeal {

namespace {

constexpr std::chrono::milliseconds kDefaultEscapeDelay{100};

}  // namespace

ColourDepth colourDepthOf(const char* colorTerm, const char* term) {
    // COLORTERM must match exactly, while TERM need only contain "256color", as "xterm-256color"
    // and "screen-256color" do.
    if (colorTerm != nullptr &&
        (std::strcmp(colorTerm, "truecolor") == 0 || std::strcmp(colorTerm, "24bit") == 0)) {
        return ColourDepth::TrueColour;
    }
    if (term != nullptr && std::string_view(term).find("256color") != std::string_view::npos) {
        return ColourDepth::Palette256;
    }
    return ColourDepth::Standard16;
}

std::chrono::milliseconds escapeDelayOf(const char* escDelay) {
    if (escDelay == nullptr) {
        return kDefaultEscapeDelay;
    }
    const std::string_view text(escDelay);
    int milliseconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
    // The number must fill the whole text: "50ms" stops at the "m" and gets the default, as do a
    // negative value and one too large for an int. "0" is accepted.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() ||
        milliseconds < 0) {
        return kDefaultEscapeDelay;
    }
    return std::chrono::milliseconds(milliseconds);
}

GraphicsProtocol graphicsProtocolOf(char** environment) {
    // The pointer releases the reference to the terminal info on every return below.
    const std::unique_ptr<ChafaTermInfo, decltype(&chafa_term_info_unref)> info(
        chafa_term_db_detect(chafa_term_db_get_default(), environment), chafa_term_info_unref);
    if (!info) {
        return GraphicsProtocol::None;
    }
    if (chafa_term_info_have_seq(info.get(), CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) {
        return GraphicsProtocol::Kitty;
    }
    if (chafa_term_info_have_seq(info.get(), CHAFA_TERM_SEQ_BEGIN_SIXELS)) {
        return GraphicsProtocol::Sixel;
    }
    return GraphicsProtocol::None;
}

}  // namespace bigdeal
