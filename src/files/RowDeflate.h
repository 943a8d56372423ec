// A zlib stream for pictures of large one-colour areas, made without zlib.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace bigdeal {

/// Appends to `out` the bytes compressed as a zlib stream (RFC 1950, deflate of RFC 1951 with
/// the fixed codes) whose matches lie only one byte back, a run, or `rowBytes` back, the same
/// bytes one row above. On the show's screens that finds what zlib's fast levels find, at a
/// fraction of their time: what remains is text and lines, which zlib could not shorten much
/// either. The same bytes always give the same stream.
void appendRowDeflated(std::span<const unsigned char> bytes, std::size_t rowBytes,
                       std::string& out);

}  // namespace bigdeal
