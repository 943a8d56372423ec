// The machine the show runs on: display modes and text output, drawing, keyboard and line
// input, random numbers and the end of the program. It owns the display state, reads keys and
// the clock from the host and presents every change to it before a wait.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/Framebuffer.h"
#include "console/InputRequest.h"
#include "console/ModeInfo.h"
#include "console/ProgramEnd.h"
#include "console/Random.h"
#include "console/Text.h"
#include "host/Host.h"

namespace bigdeal {

/// A pixel position.
struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// A point handed to a drawing operation: two 16-bit integers, or two single-precision numbers
/// rounded to the nearest pixel (a half to the even neighbour).
struct PointCoordinate {
    PointCoordinate(std::int16_t x, std::int16_t y);
    PointCoordinate(float x, float y);
    Point pixel;
};

/// The rectangle to which drawing is clipped, corners included.
struct DrawingArea {
    Point topLeft;
    Point bottomRight;
};

/// Everything the screen is: the mode in force, its pixels, the text cursor and window, and
/// the drawing state.
struct DisplayState {
    const ModeInfo* info = &modeInfo(ScreenMode::StartupText);
    Framebuffer pixels{info->widthPixels, info->heightPixels};
    int cursorRow = 1;
    int cursorColumn = 1;  ///< columns + 1 is the pending wrap
    int textWindowTop = 1;
    int textWindowBottom = 24;
    std::uint8_t textColour = info->textColour;
    Point lastPoint;
    DrawingArea drawingArea;
    /// The rows written since the last wait, as `Frame::writtenRows` tells them.
    std::uint32_t writtenRows = 0;
};

class Console {
  public:
    explicit Console(Host& host);

    // Screen modes and text output.

    /// Switches to display mode 1, 2, 8 or 9; the mode in force changes nothing. Error 5 for
    /// any other number.
    void selectMode(int mode);
    /// Blanks the screen of the mode in force; cursor to row 1, column 1.
    void clearScreen();
    /// Rows 1 to 25, columns 1 to the mode's columns; error 5 outside.
    void setCursor(int row, int column);
    /// The fit check, the characters, and a line end if asked.
    void printText(const Text& text, bool withLineEnd);
    /// The value in the integer output format: sign or blank, digits, one blank.
    void printInteger(std::int16_t value, bool withLineEnd);
    /// The characters at the cursor, wrapping at the margin; no fit check, no line end.
    void writeText(const Text& text);
    /// Cursor to column 1 of the next row; scrolls rows 1 to 24 when on row 24 or 25.
    void lineEnd();

    // Drawing.

    /// The outline of the rectangle with these opposite corners, clipped to the drawing area.
    void drawBox(PointCoordinate first, PointCoordinate second, int colour);
    /// Fills the region around the start up to the border colour; −1 as border is the paint
    /// colour. Error 7 when the queue of waiting spans is full.
    void floodFill(PointCoordinate start, int paintColour, int borderColour = -1);

    // Keyboard and line input.

    /// The next key text, or the empty text when none is waiting. Ctrl+Break is dropped.
    Text pollKey();
    /// Takes keys until the one lower-case letter arrives; every other key is dropped.
    void waitForKey(std::string_view letter);
    /// A line input with one integer item.
    std::int16_t inputInteger(const Text& prompt);
    /// A line input with one text item.
    Text inputText(const Text& prompt);
    /// Prompt, edited line, items read and assigned; asks again until the line can be read.
    void lineInput(const InputRequest& request);

    // Random numbers.

    /// The time of day from the host's clock, in seconds since midnight.
    float secondsSinceMidnight();
    void seedRandom(double value);
    float nextRandom();
    /// A whole number from 0 to m − 1.
    std::int16_t draw(std::int32_t m);
    /// The value rounded half to even; error 6 outside −32768 to 32767.
    std::int16_t toInteger16(double value);

    // End of the program.

    /// Back to the start-up text mode, exit status 0.
    [[noreturn]] void endProgram();
    /// Reports the error at the cursor and ends the program with exit status 1.
    [[noreturn]] void raiseRuntimeError(RuntimeError error, std::string_view where);

    const DisplayState& display() const { return display_; }
    const RandomSource& random() const { return random_; }

  private:
    friend class LineEditor;

    /// Switches to another mode: blank pixels, its palette, text grid and colour, cursor home.
    void enterMode(ScreenMode mode);
    void writeCharacter(std::uint8_t code);
    void scrollTextWindow();
    void resetDrawingState();
    /// Shows the screen to the host, telling it what comes next and, while a line is edited,
    /// where the line editor's cursor is drawn.
    void present(WaitKind wait, char awaitedKey = 0, const EditCursor& cursor = {});
    /// Inverts the cell of the line editor's cursor; a second call takes the cursor away.
    void invertEditCursor(const EditCursor& cursor);
    /// The break path of the line input: message, and the end of the program.
    [[noreturn]] void breakProgram();
    /// The steps shared by a break and a run-time error when a person watches the console.
    void pressAnyKey();
    [[noreturn]] void finish(int exitStatus, std::string report);
    /// A colour argument settled to a colour number of the mode.
    std::uint8_t settleColour(int colour) const;
    void requireGraphicsMode(std::string_view where);

    Host& host_;
    DisplayState display_;
    RandomSource random_;
};

}  // namespace bigdeal
