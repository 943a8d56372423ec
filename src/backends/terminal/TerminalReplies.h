// What the terminal sends that is no key: its answers to queries (device attributes, kitty's
// graphics answer, mode reports, cursor reports) and the control strings (OSC, DCS, APC, PM,
// SOS) that any program's query may bring. They are read whole and never typed.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace bigdeal {

/// An answer of the terminal, as far as bigdeal asks for it.
struct TerminalReply {
    enum class Kind {
        DeviceAttributes,  ///< CSI ? … c: the parameters, e.g. "?62;4;22"
        KittyGraphics,     ///< APC G…: the string, e.g. "Gi=31;OK"
        ModeReport,        ///< CSI ? … $ y: the parameters, e.g. "?80;2"
        CursorPosition,    ///< CSI row ; column R: the parameters, e.g. "31;1"
    };
    Kind kind;
    std::string text;
    friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

/// Reads replies at the start of the terminal's bytes, before they are taken for keys. A
/// control string is read up to ST or BEL however the reads split it; what it holds is kept
/// only up to a bound, and a terminal that stays quiet before the terminator ends it.
class ReplyReader {
  public:
    /// What `read` found at the start of the bytes.
    struct Outcome {
        enum class Kind { NoReply, NeedMore, Consumed } kind = Kind::NoReply;
        std::size_t consumed = 0;  ///< with Consumed: the bytes that belonged to replies
    };

    /// Looks at the start of `bytes`; with `quiet` the terminal sent nothing more after them.
    Outcome read(std::string_view bytes, bool quiet);
    /// The cursor's position was asked: the next report of one is the answer, also in the top
    /// row, where it reads as F3 with modifiers would.
    void expectPositionReport() { positionAsked_ = true; }
    /// True while a control string is open: only its terminator or a quiet time ends it.
    bool insideString() const { return inString_; }
    /// The terminal went quiet: an open control string is ended.
    void timeout();
    /// True when an answer is ready.
    bool hasReply() const { return !replies_.empty(); }
    /// Takes the oldest answer.
    TerminalReply takeReply();
    /// Drops every answer and an open string.
    void clear();

  private:
    Outcome readString(std::string_view bytes, bool quiet);
    Outcome readReport(std::string_view bytes, bool quiet);
    void keep(TerminalReply::Kind kind, std::string text);

    bool inString_ = false;
    bool positionAsked_ = false;
    char introducer_ = 0;  ///< the byte after Esc that opened the string
    std::string body_;     ///< what the open string holds, up to the bound
    std::deque<TerminalReply> replies_;
};

}  // namespace bigdeal
