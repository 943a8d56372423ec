// The window module's entry: the name the program looks up once it has loaded the module.
#include "backends/window/WindowHost.h"
#include "backends/window/WindowModule.h"

extern "C" const bigdeal::window::OpenWindowHost bigdeal_window_module_entry =
    &bigdeal::openWindowHost;
