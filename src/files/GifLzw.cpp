#include "files/GifLzw.h"

#include <algorithm>
#include <vector>

namespace bigdeal {

namespace {

/// GIF codes are at most 12 bits wide, so a table holds 4096 entries.
constexpr std::size_t kMaxCodes = 4096;
constexpr int kMaxCodeBits = 12;
constexpr std::size_t kSubBlockBytes = 255;

/// The codes packed least significant bit first, as GIF reads them, in sub-blocks.
class CodePacker {
  public:
    explicit CodePacker(std::string& gif) : gif_(gif) {}

    void put(int code, int bits) {
        pending_ |= static_cast<std::uint32_t>(code) << pendingBits_;
        pendingBits_ += bits;
        while (pendingBits_ >= 8) {
            putByte(static_cast<std::uint8_t>(pending_));
            pending_ >>= 8;
            pendingBits_ -= 8;
        }
    }

    /// Writes the last bits and the empty block that ends the data.
    void finish() {
        if (pendingBits_ > 0) {
            putByte(static_cast<std::uint8_t>(pending_));
        }
        flushBlock();
        gif_.push_back('\0');
    }

  private:
    void putByte(std::uint8_t byte) {
        block_[blockBytes_++] = static_cast<char>(byte);
        if (blockBytes_ == kSubBlockBytes) {
            flushBlock();
        }
    }

    void flushBlock() {
        if (blockBytes_ == 0) {
            return;
        }
        gif_.push_back(static_cast<char>(blockBytes_));
        gif_.append(block_, blockBytes_);
        blockBytes_ = 0;
    }

    std::string& gif_;
    std::uint32_t pending_ = 0;
    int pendingBits_ = 0;
    char block_[kSubBlockBytes] = {};
    std::size_t blockBytes_ = 0;
};

}  // namespace

void appendGifImageData(std::span<const std::uint8_t> colourNumbers, int minimumCodeSize,
                        std::string& gif) {
    gif.push_back(static_cast<char>(minimumCodeSize));
    const int colours = 1 << minimumCodeSize;
    const int clearCode = colours;
    const int endCode = colours + 1;
    // The table as a tree: the code of a string followed by a colour, or 0 where the table has
    // none yet (no entry is ever code 0, which is a colour of its own).
    const auto tableColours = static_cast<std::size_t>(colours);
    std::vector<std::uint16_t> next(kMaxCodes * tableColours, 0);
    // Where each entry stands in `next`, so that a table started again clears only those.
    std::vector<std::uint32_t> slotOfEntry(kMaxCodes, 0);
    int nextCode = endCode + 1;
    int codeBits = minimumCodeSize + 1;
    CodePacker packer(gif);
    packer.put(clearCode, codeBits);
    if (colourNumbers.empty()) {
        packer.put(endCode, codeBits);
        packer.finish();
        return;
    }
    // A decoder adds an entry after every code it reads and widens its codes once the next
    // entry needs another bit; the encoder, one entry ahead, widens at the same code.
    auto entryAdded = [&] {
        if (nextCode < static_cast<int>(kMaxCodes) && nextCode == (1 << codeBits) &&
            codeBits < kMaxCodeBits) {
            ++codeBits;
        }
    };
    int prefix = colourNumbers[0];
    for (std::size_t i = 1; i < colourNumbers.size(); ++i) {
        const int colour = colourNumbers[i];
        const std::size_t slot = static_cast<std::size_t>(prefix) * tableColours + colourNumbers[i];
        std::uint16_t& entry = next[slot];
        if (entry != 0) {
            prefix = entry;
            continue;
        }
        packer.put(prefix, codeBits);
        if (nextCode < static_cast<int>(kMaxCodes)) {
            entryAdded();
            slotOfEntry[static_cast<std::size_t>(nextCode)] = static_cast<std::uint32_t>(slot);
            entry = static_cast<std::uint16_t>(nextCode++);
        } else {
            // A full table starts again, as a decoder that reads the clear code does.
            packer.put(clearCode, codeBits);
            for (std::size_t code = static_cast<std::size_t>(endCode) + 1; code < kMaxCodes;
                 ++code) {
                next[slotOfEntry[code]] = 0;
            }
            nextCode = endCode + 1;
            codeBits = minimumCodeSize + 1;
        }
        prefix = colour;
    }
    packer.put(prefix, codeBits);
    entryAdded();
    packer.put(endCode, codeBits);
    packer.finish();
}

}  // namespace bigdeal
