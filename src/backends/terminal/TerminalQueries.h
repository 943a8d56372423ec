// What the terminal says it can draw when asked, besides what the environment says: many
// terminals that draw sixels or kitty's images are not named so in TERM; and where the shell
// left the cursor.
#pragma once

#include <string_view>

#include "backends/terminal/TerminalEnvironment.h"
#include "backends/terminal/TerminalReplies.h"

namespace bigdeal {

/// kitty's graphics query (a 1 × 1 image that is checked, not kept), whether sixels scroll
/// (mode 80, DECSDM), where the cursor is (still where the shell left it), then the device
/// attributes: every terminal answers those, in order, so that their answer ends the round.
inline constexpr std::string_view kGraphicsQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?80$p\x1b[6n\x1b[c";

/// The answers to `kGraphicsQueries` so far.
struct TerminalAnswers {
    bool kittyGraphics = false;
    bool sixels = false;            ///< attribute 4 among the device attributes
    bool sixelsFromCorner = false;  ///< mode 80 was found set
    int cursorRow = 0;              ///< the row of the shell's cursor, 1-based; 0: not said
    bool complete = false;          ///< the device attributes arrived, the last answer
};

/// Adds the reply to the answers.
void takeAnswer(TerminalAnswers& answers, const TerminalReply& reply);

/// The protocol to draw with: the environment's, else what the terminal answered; kitty's is
/// preferred to sixels.
GraphicsProtocol protocolOf(GraphicsProtocol fromEnvironment, const TerminalAnswers& answers);

}  // namespace bigdeal
