// The terminal module's entry: the name the program looks up once it has loaded the module.
#include "host/terminal/TerminalHost.h"
#include "host/terminal/TerminalModule.h"

extern "C" const bigdeal::OpenHost bigdeal_terminal_module_entry = &bigdeal::openTerminalHost;
