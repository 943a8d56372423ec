// The window module's entry, the name the program looks up once it has loaded the module, and
// the version of the interface it was built with, which the program checks first.
#include "backends/window/WindowHost.h"
#include "backends/window/WindowModule.h"

extern "C" const bigdeal::window::OpenWindowHost bigdeal_window_module_entry =
    &bigdeal::openWindowHost;
extern "C" const std::uint32_t bigdeal_module_interface = bigdeal::kModuleInterface;
