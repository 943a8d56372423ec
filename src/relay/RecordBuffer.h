// A record kept in memory: the web page's, which it offers for download.
#pragma once

#include <string>
#include <string_view>

#include "relay/RecordSink.h"

namespace bigdeal {

class RecordBuffer : public RecordSink {
  public:
    /// Writes into `bytes`, which outlives the show so that its record can be saved after the
    /// end.
    explicit RecordBuffer(std::string& bytes) : bytes_(bytes) {}

    void append(std::string_view bytes) override { bytes_.append(bytes); }
    /// Memory is never taken away while the game runs.
    void checkInPlace() const override {}

  private:
    std::string& bytes_;
};

}  // namespace bigdeal
