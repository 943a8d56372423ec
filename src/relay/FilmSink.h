// Where the film of a replay goes once it is complete: a file for the program, memory for the
// web page, which offers it for download.
#pragma once

#include <string_view>

namespace bigdeal {

class FilmSink {
  public:
    virtual ~FilmSink() = default;

    /// Keeps the whole film; throws when it cannot.
    virtual void keep(std::string_view gif) = 0;
};

}  // namespace bigdeal
