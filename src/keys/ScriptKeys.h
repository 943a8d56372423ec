// Key texts from a byte stream, as scripts and redirected standard input give them: byte 0 and
// the byte after it form one two-byte key (0 0 is Ctrl+Break), byte 10 is Enter, 13 followed
// by 10 is one Enter, every other byte is its own key.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace bigdeal {

class ScriptKeyDecoder {
  public:
    /// Takes the next bytes of the stream.
    void feed(std::string_view bytes);
    /// Ends the stream: a lone 0 left at the end becomes the key text "\0".
    void finish();
    /// True when a complete key is ready.
    bool hasKey() const { return !keys_.empty(); }
    /// Takes the oldest complete key.
    std::string takeKey();
    /// Drops every complete key and any half key.
    void clear();

  private:
    std::deque<std::string> keys_;
    bool pendingZero_ = false;  ///< a 0 byte waits for its scan code
    bool afterReturn_ = false;  ///< the last byte was 13, so a 10 now belongs to it
};

}  // namespace bigdeal
