// The terminal host for the program: the module that holds it is loaded only now.
#include "backends/terminal/loader/LoadTerminalHost.h"

#include "backends/terminal/TerminalModule.h"

namespace bigdeal {

std::unique_ptr<Host> loadTerminalHost(std::string& error) {
    return openHostModule(
        {"terminal", "terminal.so", terminal::moduleEntryName, "cannot play in the terminal",
         "reinstall bigdeal, or play with --window or --headless"},
        error);
}

}  // namespace bigdeal
