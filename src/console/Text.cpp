/*
 * Turns UTF-8 text into code page 437 bytes, leaving the whole conversion to utf8ToCp437.
 */
#include "console/Text.h"

#include "pc/Cp437.h"

namespace bigdeal {

Text cp437(std::string_view utf8) {
    return utf8ToCp437(utf8);
}

}  // namespace bigdeal
