/*
 * Sorts a byte stream into a queue of key texts; two flags carry a half-read pair over to the next
 * feed, so the stream may be cut anywhere.
 */
#include "keys/ScriptKeys.h"

#include <cstdint>

#include "pc/ScanCodes.h"

namespace bigdeal {

void ScriptKeyDecoder::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        if (pendingZero_) {
            pendingZero_ = false;
            // Through uint8_t, so that a byte such as 133 stays 133 where char is signed.
            keys_.push_back(keyText(static_cast<ScanCode>(static_cast<std::uint8_t>(byte))));
            continue;
        }
        const bool wasAfterReturn = afterReturn_;
        // Only a 10 directly after the 13 is swallowed: 13 10 10 gives two Enters.
        afterReturn_ = false;
        switch (byte) {
            case '\0':
                pendingZero_ = true;
                break;
            case '\n':
                if (!wasAfterReturn) {
                    keys_.push_back("\r");
                }
                break;
            case '\r':
                afterReturn_ = true;
                keys_.push_back("\r");
                break;
            default:
                keys_.push_back(std::string(1, byte));
                break;
        }
    }
}

void ScriptKeyDecoder::finish() {
    if (pendingZero_) {
        pendingZero_ = false;
        keys_.push_back(std::string(1, '\0'));
    }
}

std::string ScriptKeyDecoder::takeKey() {
    // The queue must not be empty here: ask hasKey() first.
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

void ScriptKeyDecoder::clear() {
    keys_.clear();
    // afterReturn_ stays, so a 10 arriving after its 13 was dropped adds no Enter.
    pendingZero_ = false;
}

}  // namespace bigdeal
