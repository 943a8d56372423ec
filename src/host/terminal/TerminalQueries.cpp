/*
 * Collects a terminal's replies into one set of answers and chooses the graphics protocol from it.
 * `takeAnswer` takes one reply at a time and only ever sets flags, so the replies may come in any
 * order and a later one takes nothing back. The device attributes mark the answers complete,
 * whatever they list.
 */
#include "host/terminal/TerminalQueries.h"

namespace bigdeal {

namespace {

/// True when the list "a;b;c" (after a leading '?') holds the number.
bool listHolds(std::string_view list, std::string_view number) {
    if (list.starts_with('?')) {
        list.remove_prefix(1);
    }
    while (!list.empty()) {
        const std::size_t end = list.find(';');
        // Whole items are compared, so "4" is not found in "14;42"; for the last item `end` is
        // npos and `substr` takes the rest.
        if (list.substr(0, end) == number) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        list.remove_prefix(end + 1);
    }
    return false;
}

}  // namespace

void takeAnswer(TerminalAnswers& answers, const TerminalReply& reply) {
    switch (reply.kind) {
        case TerminalReply::Kind::KittyGraphics:
            answers.kittyGraphics = answers.kittyGraphics || reply.text == "Gi=31;OK";
            break;
        case TerminalReply::Kind::ModeReport:
            // 1: set, 3: permanently set.
            if (reply.text == "?80;1" || reply.text == "?80;3") {
                answers.sixelsFromCorner = true;
            }
            break;
        case TerminalReply::Kind::DeviceAttributes:
            // The first number is the terminal's class; attribute 4 is sixel graphics.
            answers.sixels =
                answers.sixels || listHolds(reply.text.substr(reply.text.find(';') + 1), "4");
            answers.complete = true;
            break;
    }
}

// A protocol known from the environment outranks the answers, and kitty is preferred when the
// terminal offers both.
GraphicsProtocol protocolOf(GraphicsProtocol fromEnvironment, const TerminalAnswers& answers) {
    if (fromEnvironment != GraphicsProtocol::None) {
        return fromEnvironment;
    }
    if (answers.kittyGraphics) {
        return GraphicsProtocol::Kitty;
    }
    if (answers.sixels) {
        return GraphicsProtocol::Sixel;
    }
    return GraphicsProtocol::None;
}

}  // namespace bigdeal
