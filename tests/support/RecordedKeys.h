// Reads a record while the program still writes it: how far the game has got.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bigdeal::support {

/// The keys in the record so far (the marks of an empty queue not counted); 0 while there is
/// no record or its header is not all there.
std::size_t keysRecorded(const std::filesystem::path& record);

/// The key texts in the record so far, in order.
std::vector<std::string> recordedKeys(const std::filesystem::path& record);

}  // namespace bigdeal::support
