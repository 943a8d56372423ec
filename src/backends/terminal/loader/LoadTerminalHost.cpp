// The terminal host for the program: the module that holds it is loaded only now.
#include "backends/terminal/loader/LoadTerminalHost.h"

#include "backends/terminal/TerminalModule.h"

namespace bigdeal {

std::unique_ptr<Host> loadTerminalHost(TerminalDrawing drawing, std::string& error) {
    const auto* entry = static_cast<const terminal::OpenTerminalHost*>(loadHostModule(
        {"terminal", "terminal.so", terminal::kModuleEntryName, "cannot play in the terminal",
         "reinstall bigdeal, or play with --window or --headless"},
        error));
    return entry != nullptr ? (*entry)(drawing, error) : nullptr;
}

}  // namespace bigdeal
