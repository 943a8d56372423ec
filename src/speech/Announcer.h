// What a screen reader is told of the show, read from the frames that the console presents, so
// that the page, the window and the terminal all say the same:
//
// - at each wait one announcement: the rows written since the wait before (in their order on
//   the screen, a row written again with the same text too, as the audience's call often is),
//   then the question of this wait, always last and once, even when it stands as it stood;
// - while a line is typed, the typed line, only when it changed;
// - at the end, the rows written since the last wait and "Die Show ist zu Ende.".
//
// Picture cells are never said: a cell that shows no character (U+FFFD), and the block and box
// characters U+2500 to U+259F that a solid or half-filled cell of a picture reads as. A row
// reads as its other characters, each run of blanks as one blank, trimmed; a row with nothing
// left is not said. Of a line question only the text before the cursor is said: behind it may
// stand an old answer, which the new one will cover.
//
// Use: one Announcer for each show, handed every frame the host is presented, in order (the
// host must want cell readings, and edit frames for the typed line):
//
//     const Announcement said = announcer.next(frame);
//
// and then, by `said.kind`: `Wait` and `End` are said at once, in place of whatever is still
// being said; `TypedLine` is said once the typing pauses (the page waits 700 ms), and dropped
// when another announcement comes first (an empty one, for a line emptied, says nothing but
// drops the one before); `None` says nothing and drops nothing. `said.text` is UTF-8, one line
// for each row, joined by '\n'.
#pragma once

#include <cstdint>
#include <string>

#include "host/Frame.h"

namespace bigdeal::speech {

/// What is said when the show is over, after the rows it wrote last.
inline constexpr const char* kShowOver = "Die Show ist zu Ende.";

struct Announcement {
    enum class Kind {
        None,       ///< nothing to say
        Wait,       ///< the show waits for a key or a line: say it now
        TypedLine,  ///< the line being typed changed: say it when typing pauses, if not empty
        End,        ///< the show is over: say it now
    };
    Kind kind = Kind::None;
    std::string text;  ///< UTF-8, one line for each row, joined by '\n'
};

/// True for a character that only a picture shows: U+FFFD, and U+2500 to U+259F.
bool isPictureCharacter(char32_t character);

/// Columns 1 to `endColumn` − 1 of the 1-based `row` as they are said: picture cells as blanks,
/// each run of blanks as one, trimmed; UTF-8. Empty for a frame without cell readings, and
/// for the start-up text mode, which the hosts show blank.
std::string spokenRow(const Frame& frame, int row, int endColumn);
/// The whole row as it is said.
std::string spokenRow(const Frame& frame, int row);

class Announcer {
  public:
    /// What to say for this frame, the next one the host is presented.
    Announcement next(const Frame& frame);

  private:
    Announcement atWait(const Frame& frame);
    Announcement typedLine(const Frame& frame);

    int lineRow_ = 0;  ///< where the line being typed starts; 0 when no line is asked
    int lineColumn_ = 0;
    std::string typed_;  ///< the typed line as last said
};

}  // namespace bigdeal::speech
