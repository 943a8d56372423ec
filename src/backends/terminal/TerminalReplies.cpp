#include "backends/terminal/TerminalReplies.h"

namespace bigdeal {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBell = '\x07';
/// Of a control string no more is kept; the rest is read and dropped.
constexpr std::size_t kLongestKeptString = 1024;
/// Answers nobody takes are dropped beyond this many.
constexpr std::size_t kMostReplies = 16;
/// A report longer than this is none; it is left to the key decoder, which drops it.
constexpr std::size_t kLongestReport = 64;

using Outcome = ReplyReader::Outcome;

constexpr Outcome noReply() {
    return {Outcome::Kind::NoReply, 0};
}
constexpr Outcome needMore() {
    return {Outcome::Kind::NeedMore, 0};
}
constexpr Outcome consumed(std::size_t count) {
    return {Outcome::Kind::Consumed, count};
}

/// The bytes after Esc that open OSC, DCS, APC, PM and SOS.
bool opensString(char byte) {
    return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

/// Whether a report in the top row counts, where it reads as a key would.
enum class TopRow { Excluded, Included };

/// A cursor position report, CSI row ; column R, as against xterm's F3 with modifiers,
/// CSI 1 ; m R: a key has row 1 and a modifier of at most 16.
bool isPositionReport(std::string_view parameters, TopRow topRow = TopRow::Excluded) {
    const std::size_t separator = parameters.find(';');
    if (separator == std::string_view::npos || separator == 0 ||
        separator + 1 == parameters.size()) {
        return false;
    }
    const std::string_view row = parameters.substr(0, separator);
    const std::string_view column = parameters.substr(separator + 1);
    for (const std::string_view number : {row, column}) {
        for (const char c : number) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
    }
    return topRow == TopRow::Included || row != "1" || column.size() > 2 ||
           std::stoi(std::string(column)) > 16;
}

}  // namespace

Outcome ReplyReader::read(std::string_view bytes, bool quiet) {
    if (inString_) {
        return readString(bytes, quiet);
    }
    if (bytes.empty() || bytes[0] != kEsc) {
        return noReply();
    }
    if (bytes.size() < 2) {
        return noReply();
    }
    if (opensString(bytes[1])) {
        // Esc P and Esc X alone are also Alt+Shift+P and X: a string only when more follows
        // in the same burst.
        if (bytes.size() < 3) {
            return quiet ? noReply() : needMore();
        }
        inString_ = true;
        introducer_ = bytes[1];
        body_.clear();
        const Outcome rest = readString(bytes.substr(2), quiet);
        return consumed(2 + rest.consumed);
    }
    if (bytes[1] == '[') {
        return readReport(bytes, quiet);
    }
    return noReply();
}

Outcome ReplyReader::readString(std::string_view bytes, bool quiet) {
    std::size_t at = 0;
    bool terminated = false;
    while (at < bytes.size() && !terminated) {
        const char byte = bytes[at];
        if (byte == kBell) {
            at += 1;
            terminated = true;
        } else if (byte == kEsc && at + 1 >= bytes.size()) {
            // Perhaps the start of the terminator: decided by the next byte, or by a quiet
            // time, which makes it the Esc key.
            inString_ = !quiet;
            return consumed(at);
        } else if (byte == kEsc && bytes[at + 1] == '\\') {
            at += 2;
            terminated = true;
        } else if (byte == kEsc) {
            // A sequence inside a string cuts it short; the sequence is read anew.
            inString_ = false;
            return consumed(at);
        } else {
            if (body_.size() < kLongestKeptString) {
                body_ += byte;
            }
            ++at;
        }
    }
    if (!terminated) {
        inString_ = !quiet;
        return consumed(at);
    }
    inString_ = false;
    if (introducer_ == '_' && body_.starts_with('G')) {
        keep(TerminalReply::Kind::KittyGraphics, std::move(body_));
    }
    body_.clear();
    return consumed(at);
}

Outcome ReplyReader::readReport(std::string_view bytes, bool quiet) {
    // Esc [ parameters final; only the forms that no key takes are reports.
    std::size_t at = 2;
    while (at < bytes.size() && at <= kLongestReport) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x40 && byte <= 0x7E) {
            break;
        }
        if (byte < 0x20 || byte > 0x3F) {
            return noReply();
        }
        ++at;
    }
    if (at > kLongestReport) {
        return noReply();
    }
    if (at >= bytes.size()) {
        return quiet ? noReply() : needMore();
    }
    const std::string_view parameters = bytes.substr(2, at - 2);
    const char final = bytes[at];
    // A private marker (? > = <) begins no key: device attributes, mode reports, kitty's
    // keyboard flags.
    if (!parameters.empty() && parameters[0] >= 0x3C && parameters[0] <= 0x3F) {
        if (final == 'c' && parameters[0] == '?') {
            keep(TerminalReply::Kind::DeviceAttributes, std::string(parameters));
        } else if (final == 'y' && parameters[0] == '?' && parameters.ends_with('$')) {
            keep(TerminalReply::Kind::ModeReport,
                 std::string(parameters.substr(0, parameters.size() - 1)));
        }
        return consumed(at + 1);
    }
    if (final == 'R' && (isPositionReport(parameters) ||
                         (positionAsked_ && isPositionReport(parameters, TopRow::Included)))) {
        if (positionAsked_) {
            keep(TerminalReply::Kind::CursorPosition, std::string(parameters));
            positionAsked_ = false;
        }
        return consumed(at + 1);
    }
    return noReply();
}

void ReplyReader::keep(TerminalReply::Kind kind, std::string text) {
    if (replies_.size() < kMostReplies) {
        replies_.push_back({kind, std::move(text)});
    }
}

void ReplyReader::timeout() {
    inString_ = false;
    body_.clear();
}

TerminalReply ReplyReader::takeReply() {
    TerminalReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

void ReplyReader::clear() {
    inString_ = false;
    positionAsked_ = false;
    body_.clear();
    replies_.clear();
}

}  // namespace bigdeal
