// What the environment says about the terminal: colour depth from COLORTERM and TERM, the
// lone-Esc delay from ESCDELAY, the graphics protocol as libchafa's terminal database finds it.
#include "backends/terminal/TerminalEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bigdeal {
namespace {

// Each test walks a table of inputs and expected results and passes the values straight to the
// function under test, so no variable of the test process has to be set. For single values a null
// pointer means unset, which is kept apart from the empty string; the protocol test builds a whole
// environment block instead.
struct DepthCase {
    const char* colorTerm;  ///< nullptr: unset
    const char* term;
    ColourDepth depth;
};

TEST(TerminalEnvironment, ColoursFollowWhatTheTerminalAnnounces) {
    // COLORTERM wins when it holds one of the two known words, even over the linux terminal; empty
    // or unknown, as with yes, it leaves the choice to TERM, where a 256color name gives the
    // palette and the rest get sixteen colours.
    const DepthCase cases[] = {
        {"truecolor", "xterm", ColourDepth::TrueColour},
        {"24bit", "linux", ColourDepth::TrueColour},
        {"truecolor", nullptr, ColourDepth::TrueColour},
        {nullptr, "xterm-256color", ColourDepth::Palette256},
        {"", "tmux-256color", ColourDepth::Palette256},
        {"yes", "screen-256color", ColourDepth::Palette256},
        {nullptr, "xterm", ColourDepth::Standard16},
        {nullptr, "linux", ColourDepth::Standard16},
        {nullptr, "vt100", ColourDepth::Standard16},
        {nullptr, nullptr, ColourDepth::Standard16},
    };
    for (const DepthCase& c : cases) {
        EXPECT_EQ(colourDepthOf(c.colorTerm, c.term), c.depth)
            << (c.colorTerm ? c.colorTerm : "(unset)") << " " << (c.term ? c.term : "(unset)");
    }
}

struct DelayCase {
    const char* escDelay;
    int milliseconds;
};

TEST(TerminalEnvironment, EscDelayIsHonouredWithAHundredMillisecondsByDefault) {
    // The whole text must be a number that is not negative: 40ms gives the default of 100, not 40.
    // Zero is a valid delay and must not be mistaken for a failed reading.
    const DelayCase cases[] = {
        {nullptr, 100}, {"", 100},  {"abc", 100}, {"-5", 100},    {"40ms", 100},
        {"0", 0},       {"25", 25}, {"250", 250}, {"1000", 1000},
    };
    for (const DelayCase& c : cases) {
        EXPECT_EQ(escapeDelayOf(c.escDelay).count(), c.milliseconds)
            << (c.escDelay ? c.escDelay : "(unset)");
    }
}

struct ProtocolCase {
    std::vector<std::string> environment;
    GraphicsProtocol protocol;
};

TEST(TerminalEnvironment, GraphicsProtocolIsFoundAsLibchafaFindsIt) {
    // The same TERM gives Sixel with WezTerm's TERM_PROGRAM and None without it.
    const ProtocolCase cases[] = {
        {{"TERM=xterm-kitty"}, GraphicsProtocol::Kitty},
        {{"TERM=foot"}, GraphicsProtocol::Sixel},
        {{"TERM=mlterm"}, GraphicsProtocol::Sixel},
        {{"TERM=xterm-256color", "TERM_PROGRAM=WezTerm"}, GraphicsProtocol::Sixel},
        {{"TERM=xterm-256color"}, GraphicsProtocol::None},
        {{"TERM=screen", "TERM_PROGRAM=tmux"}, GraphicsProtocol::None},
        {{"TERM=linux"}, GraphicsProtocol::None},
        {{}, GraphicsProtocol::None},
    };
    for (const ProtocolCase& c : cases) {
        // The block needs writable char pointers, so the strings are copied; the copies must stay
        // alive and unchanged until the call is over.
        std::vector<std::string> texts = c.environment;
        std::vector<char*> environment;
        for (std::string& text : texts) {
            environment.push_back(text.data());
        }
        // The null pointer ends the block, as in environ; an empty environment consists of it
        // alone.
        environment.push_back(nullptr);
        EXPECT_EQ(graphicsProtocolOf(environment.data()), c.protocol)
            << (c.environment.empty() ? "(empty)" : c.environment.front());
    }
}

}  // namespace
}  // namespace bigdeal
