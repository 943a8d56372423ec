// The ELF image of a module, checked before the dynamic loader maps it: the loader takes a
// file for another machine for a missing one, and a file cut short kills the program with
// SIGBUS the moment it touches a page past the file's end.
#pragma once

#include <cstdint>
#include <string>

namespace bigdeal {

/// What is wrong with the image in the open file of this size, as a phrase that follows the
/// file's name ("is cut short: …"); empty when it is a shared object for this machine whose
/// headers and loaded segments lie within the file.
std::string imageFault(int fd, std::uint64_t size);

}  // namespace bigdeal
