// The cells of a tmux pane as `capture-pane -e` writes them: each character with its 24-bit
// colours and its underline.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Frame.h"

namespace bigdeal {

struct PaneCell {
    char32_t character = U' ';
    std::optional<Rgb> foreground;  ///< nullopt: the terminal's own, or not a 24-bit colour
    std::optional<Rgb> background;
    bool underline = false;

    /// The colours the cell shows: its background, and its foreground unless it is a blank.
    std::vector<Rgb> shownColours() const;
};

/// The rows of cells of a capture with colour sequences; rows end where tmux ended them.
std::vector<std::vector<PaneCell>> paneCellsOf(const std::string& capture);

}  // namespace bigdeal
