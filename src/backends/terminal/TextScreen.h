// The screen as text alone, for a screen reader or a braille display: the text rows as
// characters in the terminal's own colours, the cells of pictures as blanks, the cursor where
// the player types, and every change written as whole rows, which a screen reader reads out.
#pragma once

#include <string>
#include <vector>

#include "backends/terminal/ScreenPainter.h"
#include "host/Frame.h"

namespace bigdeal {

/// What the text terminal shows of a frame.
struct TextPicture {
    std::vector<std::string> rows;  ///< UTF-8, without the blanks at their ends
    TerminalPosition cursor;        ///< 1-based
    friend bool operator==(const TextPicture&, const TextPicture&) = default;
};

/// The frame's text: each cell's character, a blank for a cell of a picture or a block or box
/// character, as the announcements leave them out, so that a screen reader reads each row as
/// they say it; the cursor at the line editor's cursor while a line is typed, else at the
/// console's.
TextPicture textPictureOf(const Frame& frame);

/// Knows what the terminal shows and writes the rows that differ in the next picture.
class TextPainter {
  public:
    /// The bytes that turn what the terminal shows into the picture, in a terminal of `size`
    /// at least as large as the picture.
    std::string paint(const TextPicture& picture, TerminalSize size);

    /// What the terminal shows is unknown: the next painting clears it and writes every row.
    void forget() { known_ = false; }

  private:
    bool known_ = false;
    TerminalSize shownSize_{};
    TextPicture shown_;
};

}  // namespace bigdeal
