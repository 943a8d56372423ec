/*
 * Folds the terminal's replies, one at a time, into a set of answers and picks a graphics protocol
 * from them. A yes once recorded is not taken back by a later reply. The choice does not check
 * that the answers are complete, so made too early it can miss a protocol still to be reported.
 */
#include "backends/terminal/TerminalQueries.h"

#include <charconv>

namespace bigdeal {

namespace {

/// True when the attributes of "?class;a;b;…" hold the number; the class is none of them.
bool attributesHold(std::string_view reply, std::string_view number) {
    std::size_t at = reply.find(';');
    while (at != std::string_view::npos) {
        const std::size_t end = reply.find(';', at + 1);
        // Whole fields are compared, so "4" is found in "?62;4;22" but not in "?62;14;22"; the
        // last field has no semicolon after it and runs to the end.
        if (reply.substr(at + 1, end == std::string_view::npos ? end : end - at - 1) == number) {
            return true;
        }
        at = end;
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
        case TerminalReply::Kind::CursorPosition: {
            const std::string_view row =
                std::string_view(reply.text).substr(0, reply.text.find(';'));
            int number = 0;
            const auto [end, error] = std::from_chars(row.data(), row.data() + row.size(), number);
            // A row too large for int leaves the earlier value standing; "31;1" gives 31.
            if (error == std::errc{} && end == row.data() + row.size() && number > 0) {
                answers.cursorRow = number;
            }
            break;
        }
        case TerminalReply::Kind::DeviceAttributes:
            // The first number is the terminal's class; attribute 4 is sixel graphics.
            answers.sixels = answers.sixels || attributesHold(reply.text, "4");
            // Set with or without sixels, since this reply ends the round either way.
            answers.complete = true;
            break;
    }
}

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
