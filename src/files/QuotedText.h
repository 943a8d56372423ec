// Text that a person gave (a name, a path, an option's value) as a message shows it: in double
// quotes, so that an empty or an odd one shows, with what a terminal would act on escaped, so
// that the message stays one line and shows every byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bigdeal {

/// The text in double quotes. Characters of UTF-8 pass; control characters (C0, DEL, C1), bytes
/// that are no UTF-8, the quote and the backslash are escaped as in C (\n, \t, \", \\, \x1b).
std::string inQuotes(std::string_view text);

/// As `inQuotes`, for a value that may be of any length: at most its first kShownCharacters
/// characters, followed by "..." where it goes on.
std::string startInQuotes(std::string_view text);

inline constexpr std::size_t kShownCharacters = 40;

}  // namespace bigdeal
