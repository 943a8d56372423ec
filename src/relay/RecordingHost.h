// A host that plays on another one and records the game as it goes: the clock reading that
// seeds it and every key the console takes, with a mark wherever a poll finds no key waiting.
// Keys pass through here and nowhere else on their way to the console, so the record holds
// exactly what the console read, and in the same groups.
#pragma once

#include <memory>

#include "relay/ForwardingHost.h"
#include "relay/RecordSink.h"
#include "relay/ReplayFormat.h"

namespace bigdeal {

class RecordingHost : public ForwardingHost {
  public:
    /// The header of a record of a game played on `host`: its clock read now, whether a person
    /// plays at it.
    static ReplayHeader headerFor(const Host& host);

    /// Records into `record`, which holds the header already; the clock reads the header's
    /// time.
    RecordingHost(std::unique_ptr<Host> inner, std::unique_ptr<RecordSink> record,
                  const ReplayHeader& header);

    /// At the end, throws RecordError when the record is no longer at its name.
    void present(const Frame& frame) override;
    KeyInput pollKey() override;
    KeyInput waitKey() override;
    /// The show reads the clock once, later than the header was written; the record must hold
    /// what it reads.
    TimeOfDay clock() const override { return time_; }

  private:
    /// Writes the key down before the console sees it.
    KeyInput taken(KeyInput key);

    std::unique_ptr<RecordSink> record_;
    TimeOfDay time_;
};

}  // namespace bigdeal
