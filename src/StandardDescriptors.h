// The standard descriptors at start: a program started with one of them closed would hand
// that number to the first file it opens, and then read or write the wrong file.
#pragma once

namespace bigdeal {

/// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed. Called first thing in
/// main, before anything opens a file; ends the program with status 1 when /dev/null cannot be
/// opened. True when standard output was closed: what is written to it is then lost.
bool openClosedStandardDescriptors();

}  // namespace bigdeal
