/*
 * Plays the whole show on a scripted host that passes each presented frame to one announcer, and
 * returns the texts said at every frame but the line edits.
 */
#include "support/Announcements.h"

#include "console/Console.h"
#include "show/Show.h"
#include "speech/Announcer.h"
#include "support/ScriptedHost.h"

namespace bigdeal::support {

namespace {

/// Hands every frame to the announcer and keeps what is said at once.
class AnnouncedHost : public ScriptedHost {
  public:
    using ScriptedHost::ScriptedHost;
    void present(const Frame& frame) override {
        // The announcer compares a frame with earlier ones, so edit frames must reach it too,
        // although their text is dropped.
        const speech::Announcement said = announcer_.next(frame);
        if (frame.wait != WaitKind::Edit) {
            announcements.push_back(said.text);
        }
    }
    std::vector<std::string> announcements;

  private:
    speech::Announcer announcer_;
};

}  // namespace

std::vector<std::string> waitAnnouncements(const std::string& keys, const std::string& time) {
    AnnouncedHost host(scriptKeys(keys));
    host.time = *parseTimeOfDay(time);
    Console console{host};
    ShowState state;
    // A show that ends by exception still returns what was gathered.
    try {
        runShow(state, console);
    } catch (const ProgramEnd&) {
    }
    return host.announcements;
}

}  // namespace bigdeal::support
