// Where a record goes as the game is played: a file for the program, memory for the web page,
// which offers it for download.
#pragma once

#include <string_view>

namespace bigdeal {

class RecordSink {
  public:
    virtual ~RecordSink() = default;

    /// Writes the bytes behind those already written; throws when it cannot.
    virtual void append(std::string_view bytes) = 0;

    /// At the end of the game: throws when the record is lost (a file removed or replaced
    /// while the game ran).
    virtual void checkInPlace() const = 0;
};

}  // namespace bigdeal
