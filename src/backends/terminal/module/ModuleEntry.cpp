// The terminal module's entry, the name the program looks up once it has loaded the module, and
// the version of the interface it was built with, which the program checks first.
#include "backends/terminal/TerminalHost.h"
#include "backends/terminal/TerminalModule.h"

extern "C" const bigdeal::terminal::OpenTerminalHost bigdeal_terminal_module_entry =
    &bigdeal::openTerminalHost;
extern "C" const std::uint32_t bigdeal_module_interface = bigdeal::kModuleInterface;
