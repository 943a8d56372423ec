// What a screen reader is told of a game played from a key script, for the tests of the hosts
// that say it: the show run here, its frames handed to the announcer as a host hands them.
#pragma once

#include <string>
#include <vector>

namespace bigdeal::support {

/// The announcements of the waits and of the end, in order, for the key script (code page 437
/// bytes, as the headless host reads them) played at the time of day.
std::vector<std::string> waitAnnouncements(const std::string& keys, const std::string& time);

}  // namespace bigdeal::support
