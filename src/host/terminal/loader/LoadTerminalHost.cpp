// The terminal host for the program: the module that holds it is loaded only now.
#include "host/terminal/TerminalHost.h"
#include "host/terminal/TerminalModule.h"

namespace bigdeal {

std::unique_ptr<Host> openTerminalHost(std::string& error) {
    return openHostModule(
        {"terminal", BIGDEAL_TERMINAL_MODULE, terminal::moduleEntryName,
         "cannot play in the terminal", "reinstall bigdeal, or play with --window or --headless"},
        error);
}

}  // namespace bigdeal
