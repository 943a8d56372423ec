// Key texts as the console takes them: one character byte, or the byte 0 and a scan code.
#pragma once

#include <string>
#include <vector>

#include "pc/ScanCodes.h"

namespace bigdeal::support {

/// The key text of a key without a character: the byte 0 and the scan code.
inline std::string scan(int code) {
    return keyText(static_cast<ScanCode>(code));
}

/// The key text of a key with a character: its one byte.
inline std::string byte(int code) {
    return std::string(1, static_cast<char>(code));
}

/// One key per byte of the text; '\r' is Enter.
inline std::vector<std::string> typed(const std::string& text) {
    std::vector<std::string> keys;
    for (const char c : text) {
        keys.emplace_back(1, c);
    }
    return keys;
}

}  // namespace bigdeal::support
