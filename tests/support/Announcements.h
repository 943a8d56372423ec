// What a screen reader is told of a game played from a key script, for the tests of the hosts
// that say it: the show run here, its frames handed to the announcer as a host hands them.
#pragma once

#include <string>
#include <vector>

namespace bigdeal::support {

/// The announcement of each wait and of the end, in order, one for each of the headless host's
/// dumps (empty where nothing is said), for the key script (code page 437 bytes, as the
/// headless host reads them) played at the time of day.
std::vector<std::string> waitAnnouncements(const std::string& keys, const std::string& time);

}  // namespace bigdeal::support
