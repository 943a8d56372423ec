// Texts of the machine: byte strings in code page 437. Equal when length and bytes are equal;
// copies are independent.
#pragma once

#include <string>
#include <string_view>

namespace bigdeal {

/// A byte string in code page 437.
using Text = std::string;

/// The code page 437 text of a literal written in UTF-8 in the source.
Text cp437(std::string_view utf8);

}  // namespace bigdeal
