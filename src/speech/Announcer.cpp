#include "speech/Announcer.h"

#include <utility>
#include <vector>

#include "pc/Cp437.h"

namespace bigdeal::speech {

namespace {

/// Text as it is said: picture cells as blanks, each run of blanks as one, none at the ends.
class SpokenText {
  public:
    void add(char32_t character) {
        if (character == U' ' || character == U'\0' || isPictureCharacter(character)) {
            blankPending_ = !text_.empty();
            return;
        }
        if (blankPending_) {
            text_ += ' ';
            blankPending_ = false;
        }
        appendUtf8(text_, character);
    }
    std::string take() { return std::move(text_); }

  private:
    std::string text_;
    bool blankPending_ = false;
};

bool hasReadings(const Frame& frame) {
    return frame.modeNumber != 0 &&
           frame.cells.size() == static_cast<std::size_t>(frame.rows * frame.columns);
}

const CellReading& cellAt(const Frame& frame, int row, int column) {
    return frame.cells[static_cast<std::size_t>((row - 1) * frame.columns + column - 1)];
}

bool isWritten(const Frame& frame, int row) {
    return row >= 1 && row <= 32 && (frame.writtenRows >> (row - 1) & 1u) != 0;
}

/// Whether the row's last cell shows a character: text printed up to the margin wraps onto
/// the next row, so a question that starts there may have begun on this one.
bool endsAtMargin(const Frame& frame, int row) {
    const char32_t last = cellAt(frame, row, frame.columns).character;
    return last != U' ' && !isPictureCharacter(last);
}

/// The row nearest above the cursor, or on it, that shows the key the show waits for in its
/// brackets ("<a> drücken"); else the nearest that says anything. 0 when there is none.
int keyQuestionRow(const Frame& frame) {
    const int from = frame.cursorRow < frame.rows ? frame.cursorRow : frame.rows;
    if (frame.awaitedKey != 0) {
        const std::string bracketed{'<', frame.awaitedKey, '>'};
        for (int row = from; row >= 1; --row) {
            if (spokenRow(frame, row).find(bracketed) != std::string::npos) {
                return row;
            }
        }
    }
    for (int row = from; row >= 1; --row) {
        if (!spokenRow(frame, row).empty()) {
            return row;
        }
    }
    return 0;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

}  // namespace

bool isPictureCharacter(char32_t character) {
    return character == U'\uFFFD' || (character >= U'\u2500' && character <= U'\u259F');
}

std::string spokenRow(const Frame& frame, int row, int endColumn) {
    if (!hasReadings(frame) || row < 1 || row > frame.rows) {
        return {};
    }
    SpokenText text;
    for (int column = 1; column < endColumn && column <= frame.columns; ++column) {
        text.add(cellAt(frame, row, column).character);
    }
    return text.take();
}

std::string spokenRow(const Frame& frame, int row) {
    return spokenRow(frame, row, frame.columns + 1);
}

Announcement Announcer::next(const Frame& frame) {
    if (frame.wait == WaitKind::Edit) {
        return typedLine(frame);
    }
    return atWait(frame);
}

Announcement Announcer::atWait(const Frame& frame) {
    // The question's rows: the first and the last.
    int questionTop = 0;
    int questionBottom = 0;
    std::string question;
    lineRow_ = 0;
    if (frame.wait == WaitKind::Line && frame.cursorRow >= 1 && frame.cursorRow <= frame.rows) {
        questionTop = questionBottom = frame.cursorRow;
        question = spokenRow(frame, frame.cursorRow, frame.cursorColumn);
        const int above = frame.cursorRow - 1;
        if (above >= 1 && hasReadings(frame) &&
            cellAt(frame, frame.cursorRow, 1).character != U' ' && endsAtMargin(frame, above)) {
            questionTop = above;
            question = spokenRow(frame, above) + question;
        }
        lineRow_ = frame.cursorRow;
        lineColumn_ = frame.cursorColumn;
        typed_.clear();
    } else if (frame.wait == WaitKind::Key) {
        questionTop = questionBottom = keyQuestionRow(frame);
        question = spokenRow(frame, questionTop);
    }
    std::vector<std::string> lines;
    for (int row = 1; row <= frame.rows; ++row) {
        if (row >= questionTop && row <= questionBottom && questionTop != 0) {
            continue;
        }
        if (isWritten(frame, row)) {
            std::string text = spokenRow(frame, row);
            if (!text.empty()) {
                lines.push_back(std::move(text));
            }
        }
    }
    if (!question.empty()) {
        lines.push_back(std::move(question));
    }
    if (frame.wait == WaitKind::End) {
        lines.emplace_back(kShowOver);
        return {Announcement::Kind::End, joined(lines)};
    }
    if (lines.empty()) {
        return {};
    }
    return {Announcement::Kind::Wait, joined(lines)};
}

Announcement Announcer::typedLine(const Frame& frame) {
    if (lineRow_ == 0 || !hasReadings(frame)) {
        return {};
    }
    // From the line's start to the cursor: what lies behind it on the screen may be an old
    // answer that the typed line has not reached.
    const int lastRow = frame.editCursor.row != 0 ? frame.editCursor.row : lineRow_;
    const int endColumn = frame.editCursor.row != 0 ? frame.editCursor.column : frame.columns + 1;
    SpokenText text;
    for (int row = lineRow_; row <= lastRow && row <= frame.rows; ++row) {
        const int from = row == lineRow_ ? lineColumn_ : 1;
        const int to = row == lastRow ? endColumn : frame.columns + 1;
        for (int column = from; column < to && column <= frame.columns; ++column) {
            text.add(cellAt(frame, row, column).character);
        }
    }
    std::string said = text.take();
    if (said == typed_) {
        return {};
    }
    typed_ = said;
    return {Announcement::Kind::TypedLine, std::move(said)};
}

}  // namespace bigdeal::speech
