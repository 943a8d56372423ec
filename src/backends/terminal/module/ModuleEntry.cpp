// The terminal module's entry: the name the program looks up once it has loaded the module.
#include "backends/terminal/TerminalHost.h"
#include "backends/terminal/TerminalModule.h"

extern "C" const bigdeal::terminal::OpenTerminalHost bigdeal_terminal_module_entry =
    &bigdeal::openTerminalHost;
