/*
 * Turns a tmux capture into rows of cells by replaying its colour sequences. One pen runs through
 * the whole text: a sequence ending in `m` changes it, and each character is stored with the pen
 * as it stands at that moment. Only 24-bit colours are kept as values; choosing a palette or
 * default colour clears the entry.
 */
#include "PaneCells.h"

#include <sstream>

#include "pc/Cp437.h"

namespace bigdeal {

namespace {

std::vector<int> numbersOf(const std::string& parameters) {
    std::vector<int> numbers;
    std::istringstream in(parameters);
    std::string number;
    while (std::getline(in, number, ';')) {
        numbers.push_back(number.empty() ? 0 : std::stoi(number));
    }
    // "ESC[m" has no parameters and means a reset, the same as 0.
    if (numbers.empty()) {
        numbers.push_back(0);
    }
    return numbers;
}

/// The pen of the capture: what the next character is written with.
struct Pen {
    std::optional<Rgb> foreground;
    std::optional<Rgb> background;
    bool underline = false;

    void apply(const std::vector<int>& numbers) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const int n = numbers[i];
            if (n == 0) {
                *this = Pen{};
            } else if (n == 4 || n == 24) {
                underline = n == 4;
            } else if ((n == 38 || n == 48) && i + 1 < numbers.size()) {
                std::optional<Rgb> colour;
                if (numbers[i + 1] == 2 && i + 4 < numbers.size()) {
                    colour = Rgb{static_cast<std::uint8_t>(numbers[i + 2]),
                                 static_cast<std::uint8_t>(numbers[i + 3]),
                                 static_cast<std::uint8_t>(numbers[i + 4])};
                    // Steps over the colour's own numbers, the loop adding one more: in
                    // "38;2;10;20;30;4" the next number looked at is the 4, which turns the
                    // underline on.
                    i += 4;
                } else {
                    // A palette colour as in "38;5;4" is skipped whole, or its index 4 would be
                    // taken for an underline. `colour` stays empty and replaces the earlier one.
                    i += 2;
                }
                (n == 38 ? foreground : background) = colour;
            } else if (n == 39 || (n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
                foreground.reset();
            } else if (n == 49 || (n >= 40 && n <= 47) || (n >= 100 && n <= 107)) {
                background.reset();
            }
        }
    }
};

}  // namespace

std::vector<Rgb> PaneCell::shownColours() const {
    std::vector<Rgb> colours;
    if (background) {
        colours.push_back(*background);
    }
    // An underlined blank still shows its foreground, in the line.
    if ((character != U' ' || underline) && foreground) {
        colours.push_back(*foreground);
    }
    return colours;
}

std::vector<std::vector<PaneCell>> paneCellsOf(const std::string& capture) {
    std::vector<std::vector<PaneCell>> rows(1);
    Pen pen;
    std::size_t pos = 0;
    while (pos < capture.size()) {
        if (capture[pos] == '\n') {
            // The pen is left as it is, so colours carry over into the next row.
            rows.emplace_back();
            ++pos;
            continue;
        }
        if (capture[pos] == '\x1b' && pos + 1 < capture.size() && capture[pos + 1] == '[') {
            const std::size_t end = capture.find_first_not_of("0123456789;", pos + 2);
            if (end == std::string::npos) {
                break;
            }
            // Other sequences of this form are skipped without touching the pen.
            if (capture[end] == 'm') {
                pen.apply(numbersOf(capture.substr(pos + 2, end - pos - 2)));
            }
            pos = end + 1;
            continue;
        }
        const char32_t character = decodeUtf8(capture, pos).value_or(U'?');
        rows.back().push_back({character, pen.foreground, pen.background, pen.underline});
    }
    // A final newline opens a row that nothing follows: "a\nb\n" gives two rows, not three. An
    // empty capture gives none.
    if (rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

}  // namespace bigdeal
