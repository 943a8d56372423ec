// Opens the terminal host when standard output is a terminal.
#include "host/terminal/TerminalHost.h"

#include <unistd.h>

namespace bigdeal {

std::unique_ptr<Host> openTerminalHost(std::string& error) {
    if (isatty(STDOUT_FILENO) == 0) {
        error = "standard output is not a terminal; run bigdeal in a terminal or use --headless";
        return nullptr;
    }
    error = "the terminal host is not available in this build";
    return nullptr;
}

}  // namespace bigdeal
