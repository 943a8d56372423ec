// Turns the bytes a terminal sends for its keys (xterm, VT220, rxvt and Linux console forms,
// UTF-8 characters) into the key texts of the PC keyboard: one code page 437 byte, or the
// byte 0 and a scan code.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "backends/terminal/TerminalReplies.h"

namespace bigdeal {

/// Decodes terminal key bytes; the terminal's replies among them are set apart, never typed.
/// Pure: the caller says when the terminal has been quiet long enough for a lone Esc to be the
/// Esc key rather than the start of a sequence.
class TerminalKeyDecoder {
  public:
    /// Takes the next bytes read from the terminal, however the reads split them.
    void feed(std::string_view bytes);
    /// The terminal sent nothing for a while: what is held back as the start of a sequence is
    /// decided now (a lone Esc is Esc, Esc O is Alt+O, anything else unfinished is dropped).
    void timeout();
    /// True when a complete key is ready.
    bool hasKey() const { return !keys_.empty(); }
    /// Takes the oldest complete key.
    std::string takeKey();
    /// True when bytes are held back that only more bytes or a `timeout` can decide.
    bool isHoldingBack() const { return !pending_.empty() || replies_.insideString(); }
    /// The cursor's position was asked: its report is an answer, never a key.
    void expectPositionReport() { replies_.expectPositionReport(); }
    /// True when an answer of the terminal to a query is ready.
    bool hasReply() const { return replies_.hasReply(); }
    /// Takes the oldest answer.
    TerminalReply takeReply() { return replies_.takeReply(); }
    /// Drops every key and every held-back byte.
    void clear();
    /// Drops the complete keys but keeps what is held back, which may begin an answer whose
    /// rest is still to come.
    void dropKeys() { keys_.clear(); }

  private:
    /// Decodes as much of `pending_` as can be decided; with `quiet`, all of it.
    void decode(bool quiet);

    std::string pending_;
    std::deque<std::string> keys_;
    ReplyReader replies_;
};

}  // namespace bigdeal
