// A terminal module as an older bigdeal built it: the entry of the same name, but the host it
// would open is laid out as that build knew it, so the program must never call it. The first
// modules carried no interface number at all; later ones carry another than the program's.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/Host.h"

namespace {

std::unique_ptr<bigdeal::Host> openOlderHost(std::string& /*error*/) {
    std::abort();
}

}  // namespace

using OlderOpenHost = std::unique_ptr<bigdeal::Host> (*)(std::string&);

extern "C" const OlderOpenHost bigdeal_terminal_module_entry = &openOlderHost;

#ifdef BIGDEAL_OLDER_INTERFACE
extern "C" const std::uint32_t bigdeal_module_interface = 1;
#endif
