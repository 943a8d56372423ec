/*
 * Turns a picture of cells into the escape sequences and text that bring the terminal from its
 * last known state to that picture. A painting takes one of three ways: a request to enlarge a
 * terminal that is too small, a full repaint after a clear, or only the cells that differ from the
 * picture kept from last time. The colours and underline in force are remembered between cells and
 * paintings. That memory changes as the bytes are built, so the caller must send every returned
 * string, in order, or call `forget`.
 */
#include "backends/terminal/ScreenPainter.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "backends/terminal/CursorMove.h"
#include "pc/Cp437.h"

namespace bigdeal {

namespace {

constexpr std::string_view kResetAndClear = "\x1b[0m\x1b[2J";

/// The terminal cells that a UTF-8 text of narrow characters takes.
int cellsOf(std::string_view utf8) {
    int cells = 0;
    for (const char byte : utf8) {
        // UTF-8 continuation bytes have the form 10xxxxxx and take no cell of their own:
        // "vergrößern" is 12 bytes but counts as 10.
        cells += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return cells;
}

int squaredDistance(Rgb a, int red, int green, int blue) {
    const int dr = a.red - red;
    const int dg = a.green - green;
    const int db = a.blue - blue;
    return dr * dr + dg * dg + db * db;
}

/// The standard colours as the EGA shows them, in the ANSI order.
constexpr std::array<Rgb, 16> kStandardColours = {{
    {0, 0, 0},
    {170, 0, 0},
    {0, 170, 0},
    {170, 85, 0},
    {0, 0, 170},
    {170, 0, 170},
    {0, 170, 170},
    {170, 170, 170},
    {85, 85, 85},
    {255, 85, 85},
    {85, 255, 85},
    {255, 255, 85},
    {85, 85, 255},
    {255, 85, 255},
    {85, 255, 255},
    {255, 255, 255},
}};

/// The words of the request to enlarge the terminal; a size is one word, so that no line
/// breaks inside it.
std::vector<std::string> enlargeRequestWords(TerminalSize size) {
    return {"Bitte",
            "vergr\u00f6\u00dfern",
            "Sie",
            "das",
            "Fenster",
            "auf",
            "mindestens",
            std::to_string(kSmallestTerminal.columns) + " \u00d7 " +
                std::to_string(kSmallestTerminal.rows),
            "(jetzt",
            std::to_string(size.columns) + " \u00d7 " + std::to_string(size.rows) + ")."};
}

/// The words in lines of at most `width` cells; a longer word stands alone.
std::vector<std::string> wrapped(const std::vector<std::string>& words, int width) {
    std::vector<std::string> lines;
    for (const std::string& word : words) {
        // The 1 is the joining space. At width 20, "Bitte vergrößern" (16) still takes "Sie" (16 +
        // 1 + 3 = 20), and "das" starts the next line.
        if (!lines.empty() && cellsOf(lines.back()) + 1 + cellsOf(word) <= width) {
            lines.back() += ' ' + word;
        } else {
            lines.push_back(word);
        }
    }
    return lines;
}

}  // namespace

int nearestPaletteColour(Rgb colour) {
    constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
    const auto nearestLevel = [&](int value) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < kCubeLevels.size(); ++i) {
            if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value)) {
                best = i;
            }
        }
        return best;
    };
    // The squared distance is a sum over the channels, so the nearest level of each channel by
    // itself gives the nearest cube colour.
    const std::size_t r = nearestLevel(colour.red);
    const std::size_t g = nearestLevel(colour.green);
    const std::size_t b = nearestLevel(colour.blue);
    int best = 16 + static_cast<int>(36 * r + 6 * g + b);
    int bestDistance = squaredDistance(colour, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
    // The grey ramp, 8 to 238 in steps of 10, wins only when strictly nearer. For (85, 85, 85) the
    // cube offers 95 in each channel, distance 300; grey 88 at step 8 has distance 27, so the
    // result is 240.
    for (int step = 0; step < 24; ++step) {
        const int grey = 8 + 10 * step;
        const int distance = squaredDistance(colour, grey, grey, grey);
        if (distance < bestDistance) {
            best = 232 + step;
            bestDistance = distance;
        }
    }
    return best;
}

int nearestStandardColour(Rgb colour) {
    const auto distance = [&](std::size_t i) {
        const Rgb standard = kStandardColours[i];
        return squaredDistance(colour, standard.red, standard.green, standard.blue);
    };
    std::size_t best = 0;
    for (std::size_t i = 1; i < kStandardColours.size(); ++i) {
        if (distance(i) < distance(best)) {
            best = i;
        }
    }
    return static_cast<int>(best);
}

void ScreenPainter::appendColour(std::string& out, bool background, Rgb colour) const {
    if (depth_ == ColourDepth::Standard16) {
        const int number = nearestStandardColour(colour);
        // Numbers 0 to 7 use the codes from 30 or 40, the bright ones those from 90 or 100: bright
        // blue, 12, becomes 94 as foreground and 104 as background.
        const int base = number < 8 ? (background ? 40 : 30) : (background ? 100 : 90);
        out += std::to_string(base + number % 8);
        return;
    }
    out += background ? "48" : "38";
    if (depth_ == ColourDepth::TrueColour) {
        out += ";2;";
        out += std::to_string(colour.red);
        out += ';';
        out += std::to_string(colour.green);
        out += ';';
        out += std::to_string(colour.blue);
    } else {
        out += ";5;";
        out += std::to_string(nearestPaletteColour(colour));
    }
}

void ScreenPainter::appendAttributes(std::string& out, const TerminalCell& cell) {
    // A blank shows no foreground, unless it is underlined, so whatever is in force serves.
    const bool showsForeground = cell.character != U' ' || cell.underline;
    const bool foregroundChanges = showsForeground && foreground_ != cell.foreground;
    const bool backgroundChanges = background_ != cell.background;
    const bool underlineChanges = underline_ != cell.underline;
    // Returning before anything is appended matters: a sequence without parameters, `ESC[m`, would
    // reset every attribute.
    if (!foregroundChanges && !backgroundChanges && !underlineChanges) {
        return;
    }
    out += "\x1b[";
    bool first = true;
    const auto separate = [&] {
        if (!first) {
            out += ';';
        }
        first = false;
    };
    if (underlineChanges) {
        separate();
        out += cell.underline ? "4" : "24";
        underline_ = cell.underline;
    }
    if (foregroundChanges) {
        separate();
        appendColour(out, false, cell.foreground);
        // Recorded only when it is really sent. After a blank that skipped its foreground, the
        // next visible cell is still compared with the colour the terminal has.
        foreground_ = cell.foreground;
    }
    if (backgroundChanges) {
        separate();
        appendColour(out, true, cell.background);
        background_ = cell.background;
    }
    out += 'm';
}

void ScreenPainter::appendMargins(std::string& out, TerminalSize size, TerminalPosition corner,
                                  const CellPicture& picture) {
    const auto blanks = [&](int row, int column, int count) {
        if (count > 0) {
            appendCursorMove(out, row, column);
            out.append(static_cast<std::size_t>(count), ' ');
        }
    };
    // The first column right of the picture. With 80 columns centred in 100, the corner is at
    // column 11 and `right` is 91, leaving 10 blanks on either side.
    const int right = corner.column + picture.columns;
    for (int row = 1; row <= size.rows; ++row) {
        if (row < corner.row || row >= corner.row + picture.rows) {
            blanks(row, 1, size.columns);
        } else {
            blanks(row, 1, corner.column - 1);
            blanks(row, right, size.columns - right + 1);
        }
    }
}

std::string ScreenPainter::paintEnlargeRequest(TerminalSize size) {
    // The text names the current size, so a request already on the screen is kept only while that
    // size stays the same.
    if (known_ && showingRequest_ && shownSize_ == size) {
        return {};
    }
    const std::vector<std::string> lines = wrapped(enlargeRequestWords(size), size.columns);
    std::string out(kResetAndClear);
    painted_.clear();
    clearedAll_ = true;
    int row = (size.rows - static_cast<int>(lines.size())) / 2 + 1;
    for (const std::string& line : lines) {
        const int width = cellsOf(line);
        appendCursorMove(out, row < 1 ? 1 : row,
                         size.columns > width ? (size.columns - width) / 2 + 1 : 1);
        out += line;
        ++row;
    }
    known_ = true;
    // `shown_` still holds the picture from before the request; this flag makes the next `paint`
    // of a picture draw everything instead of comparing with it.
    showingRequest_ = true;
    shownSize_ = size;
    // The reset at the start of `out` put the terminal's own colours in force, which nullopt
    // stands for.
    foreground_.reset();
    background_.reset();
    underline_ = false;
    return out;
}

std::string ScreenPainter::paint(const CellPicture& picture, TerminalSize size) {
    if (size.columns < kSmallestTerminal.columns || size.rows < kSmallestTerminal.rows) {
        return paintEnlargeRequest(size);
    }
    std::string out;
    // Equal dimensions are also what lets the loop below use one index for both `shown_.cells` and
    // `picture.cells`. The border counts because the margins are drawn in it, and they are written
    // only in a full repaint.
    const bool everything = !known_ || showingRequest_ || shownSize_ != size ||
                            shown_.columns != picture.columns || shown_.rows != picture.rows ||
                            shown_.border != picture.border;
    // Emptied even if no cell turns out to differ, so that `painted` never reports cells of an
    // earlier painting.
    painted_.clear();
    clearedAll_ = everything;
    // An odd spare row or column falls below or to the right: 80 columns in 81 start at column 1.
    const int top = (size.rows - picture.rows) / 2 + 1;
    const int left = (size.columns - picture.columns) / 2 + 1;
    if (everything) {
        // Cleared in the screen's colour 0, so that no cell beside the grid shows the
        // terminal's own background; and the cells beside the grid written as blanks in it,
        // since a terminal without `bce` (GNU screen) erases in its own colours.
        out += "\x1b[0;";
        appendColour(out, true, picture.border);
        out += "m\x1b[2J";
        foreground_.reset();
        // The clear has already selected this background, so cells with the border's colour need
        // no background code.
        background_ = picture.border;
        underline_ = false;
        appendMargins(out, size, {top, left}, picture);
    }
    std::size_t index = 0;
    for (int row = 0; row < picture.rows; ++row) {
        bool cursorThere = false;
        for (int column = 0; column < picture.columns; ++column, ++index) {
            const TerminalCell& cell = picture.cells[index];
            if (!everything && shown_.cells[index] == cell) {
                // Skipped cells leave the cursor behind, so the next changed cell needs its own
                // move. Within a run of changed cells, writing one brings the cursor to the next;
                // each row starts anew, without relying on line wrap.
                cursorThere = false;
                continue;
            }
            if (!cursorThere) {
                appendCursorMove(out, top + row, left + column);
                cursorThere = true;
            }
            appendAttributes(out, cell);
            appendUtf8(out, cell.character);
            painted_.push_back({top + row, left + column});
        }
    }
    known_ = true;
    showingRequest_ = false;
    shownSize_ = size;
    shown_ = picture;
    return out;
}

}  // namespace bigdeal
