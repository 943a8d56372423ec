// The span fill: each span found is painted at once and queued to look at the next row in its
// direction, and back at the row it came from where it reaches beyond the span that found it.
// A fill whose paint colour is its border colour follows a span that runs on straight into the
// next row without queueing it.
#include "console/SpanFill.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace bigdeal {

namespace {

/// A painted span that waits to look at the rows next to it. No member has a default, so that
/// the queue's storage is left as it comes until a span is put there.
struct WaitingSpan {
    int row;
    int left;
    int right;
    /// The x range of the span that found it; empty for the start span, which therefore looks
    /// back over its whole width.
    int parentLeft;
    int parentRight;
    /// +1 when found below its parent, −1 above: the row it looks at next is row + direction.
    int direction;
};

/// First in, first out, up to a fixed capacity. Its room starts small and doubles when full:
/// most fills of the show keep a few spans waiting, and room for the capacity (the whole area)
/// is megabytes, which under the sanitizers' allocator means fresh pages at every fill.
class SpanQueue {
  public:
    explicit SpanQueue(std::size_t capacity) : capacity_(capacity) {}

    bool empty() const { return size_ == 0; }

    /// False when the queue is full.
    bool push(const WaitingSpan& span) {
        if (size_ == capacity_) {
            return false;
        }
        if (size_ == room_) {
            grow();
        }
        std::size_t tail = head_ + size_;
        if (tail >= room_) {
            tail -= room_;
        }
        spans_[tail] = span;
        ++size_;
        return true;
    }

    WaitingSpan pop() {
        const WaitingSpan span = spans_[head_];
        ++head_;
        if (head_ == room_) {
            head_ = 0;
        }
        --size_;
        return span;
    }

  private:
    static constexpr std::size_t kFirstRoom = 64;

    /// Twice the room, at most the capacity, with the waiting spans moved to its front in
    /// order. Since the room only doubles when it is full, clearing the new array costs no
    /// more than the copy into it.
    void grow() {
        const std::size_t room = std::min(capacity_, std::max(kFirstRoom, 2 * room_));
        auto larger = std::make_unique<WaitingSpan[]>(room);
        for (std::size_t i = 0; i < size_; ++i) {
            larger[i] = spans_[(head_ + i) % room_];
        }
        spans_ = std::move(larger);
        room_ = room;
        head_ = 0;
    }

    std::size_t capacity_;
    std::unique_ptr<WaitingSpan[]> spans_;
    std::size_t room_ = 0;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;
constexpr std::uint64_t kEveryHighBit = 0x8080808080808080ULL;

std::uint64_t loadWord(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

/// The high bit of a byte of the word is set where the word holds the pattern's byte; a bit
/// above the first such byte may be set without one, so only the first is exact.
std::uint64_t matchingBytes(std::uint64_t word, std::uint64_t pattern) {
    const std::uint64_t difference = word ^ pattern;
    return (difference - kEveryByte) & ~difference & kEveryHighBit;
}

bool wordHoldsByte(std::uint64_t word, std::uint64_t pattern) {
    return matchingBytes(word, pattern) != 0;
}

/// The offset of the first byte in memory order marked by matchingBytes.
int firstMatchingByte(std::uint64_t matches) {
    if constexpr (std::endian::native == std::endian::little) {
        return std::countr_zero(matches) / 8;
    } else {
        return std::countl_zero(matches) / 8;
    }
}

std::size_t count(int from, int to) {
    return static_cast<std::size_t>(to - from);
}

/// The first x in [from, to) whose pixel is `colour`, or `to`.
int findColour(const std::uint8_t* row, int from, int to, std::uint8_t colour) {
    // Most runs of the show end within a word (the slats of a door are two pixels wide), and
    // are found without calling the library's long scan.
    if (to - from >= 8) {
        const std::uint64_t matches = matchingBytes(loadWord(row + from), kEveryByte * colour);
        if (matches != 0) {
            return from + firstMatchingByte(matches);
        }
        from += 8;
    }
    if (from >= to) {
        return to;
    }
    const void* found = std::memchr(row + from, colour, count(from, to));
    return found == nullptr ? to : static_cast<int>(static_cast<const std::uint8_t*>(found) - row);
}

/// The first x in [from, to) whose pixel is not `colour`, or `to`.
int findOtherColour(const std::uint8_t* row, int from, int to, std::uint8_t colour) {
    const std::uint64_t pattern = kEveryByte * colour;
    int x = from;
    while (x + 8 <= to && loadWord(row + x) == pattern) {
        x += 8;
    }
    while (x < to && row[x] == colour) {
        ++x;
    }
    return x;
}

/// The last x in [from, to) whose pixel is `colour`, or from − 1.
int findColourBackward(const std::uint8_t* row, int from, int to, std::uint8_t colour) {
    const std::uint64_t pattern = kEveryByte * colour;
    int x = to;
    while (x - 8 >= from && !wordHoldsByte(loadWord(row + x - 8), pattern)) {
        x -= 8;
    }
    while (x > from && row[x - 1] != colour) {
        --x;
    }
    return x - 1;
}

/// One fill from start to end.
class SpanFiller {
  public:
    SpanFiller(Framebuffer& pixels, const DrawingArea& area, FillColours colours,
               std::size_t queueCapacity)
        : pixels_(pixels),
          left_(std::max(area.topLeft.x, 0)),
          top_(std::max(area.topLeft.y, 0)),
          right_(std::min(area.bottomRight.x, pixels.width() - 1)),
          bottom_(std::min(area.bottomRight.y, pixels.height() - 1)),
          colours_(colours),
          queue_(queueCapacity) {}

    FillOutcome run(Point start) {
        if (start.x < left_ || start.x > right_ || start.y < top_ || start.y > bottom_) {
            return FillOutcome::Completed;
        }
        const std::uint8_t* row = rowAt(start.y);
        if (row[start.x] == colours_.border) {
            return FillOutcome::Completed;
        }
        const int spanLeft = findColourBackward(row, left_, start.x, colours_.border) + 1;
        const int spanRight = findColour(row, start.x, right_ + 1, colours_.border) - 1;
        if (!take(WaitingSpan{.row = start.y,
                              .left = spanLeft,
                              .right = spanRight,
                              .parentLeft = spanRight + 1,
                              .parentRight = spanRight,
                              .direction = 1})) {
            return FillOutcome::QueueFull;
        }
        while (!queue_.empty()) {
            const WaitingSpan span = queue_.pop();
            const bool room =
                lookOn(span) &&
                look(span.row - span.direction, span.left,
                     std::min(span.right, span.parentLeft - 1), span, -span.direction) &&
                look(span.row - span.direction, std::max(span.left, span.parentRight + 1),
                     span.right, span, -span.direction);
            if (!room) {
                return FillOutcome::QueueFull;
            }
        }
        return FillOutcome::Completed;
    }

  private:
    std::uint8_t* rowAt(int y) {
        return pixels_.pixels().data() +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels_.width());
    }

    /// Every run of pixels not of the border colour in row y that touches [from, to] becomes a
    /// span found by `parent`, moving in `direction`. False when the queue ran full.
    bool look(int y, int from, int to, const WaitingSpan& parent, int direction) {
        if (y < top_ || y > bottom_ || from > to) {
            return true;
        }
        const std::uint8_t* row = rowAt(y);
        int x = findOtherColour(row, from, to + 1, colours_.border);
        if (x == from) {
            // Only the first run can reach further left than the range looked at; every later
            // one starts right behind a border pixel inside it.
            x = findColourBackward(row, left_, from, colours_.border) + 1;
        }
        while (x <= to) {
            const int runRight = findColour(row, x, right_ + 1, colours_.border) - 1;
            if (!take(WaitingSpan{.row = y,
                                  .left = x,
                                  .right = runRight,
                                  .parentLeft = parent.left,
                                  .parentRight = parent.right,
                                  .direction = direction})) {
                return false;
            }
            x = findOtherColour(row, runRight + 1, to + 1, colours_.border);
        }
        return true;
    }

    /// The span looks at the next row in its direction. When the paint colour is the border
    /// colour, every painted pixel bounds the fill like the border, and the order in which
    /// spans look at their rows cannot change what is painted; rows whose run is exactly the
    /// span's then need no trip through the queue: each is painted and passed at once, and,
    /// found by a span of its own width, has nothing to look back at.
    bool lookOn(const WaitingSpan& span) {
        int y = span.row + span.direction;
        if (colours_.paint == colours_.border) {
            while (continuesStraight(y, span)) {
                paint(y, span.left, span.right);
                y += span.direction;
            }
        }
        return look(y, span.left, span.right, span, span.direction);
    }

    /// True when row y's only run of pixels not of the border colour that touches the span's x
    /// range is exactly that range.
    bool continuesStraight(int y, const WaitingSpan& span) {
        if (y < top_ || y > bottom_) {
            return false;
        }
        const std::uint8_t* row = rowAt(y);
        return (span.left == left_ || row[span.left - 1] == colours_.border) &&
               (span.right == right_ || row[span.right + 1] == colours_.border) &&
               findColour(row, span.left, span.right + 1, colours_.border) > span.right;
    }

    void paint(int y, int left, int right) {
        std::memset(rowAt(y) + left, colours_.paint, count(left, right + 1));
    }

    /// Paints the span and queues it, unless all its pixels have the paint colour already (then
    /// it was painted before, or never needed it): such a span neither changes nor spreads.
    bool take(const WaitingSpan& span) {
        std::uint8_t* row = rowAt(span.row);
        if (colours_.paint != colours_.border &&
            findOtherColour(row, span.left, span.right + 1, colours_.paint) > span.right) {
            return true;
        }
        if (!queue_.push(span)) {
            return false;
        }
        paint(span.row, span.left, span.right);
        return true;
    }

    Framebuffer& pixels_;
    int left_;
    int top_;
    int right_;
    int bottom_;
    FillColours colours_;
    SpanQueue queue_;
};

}  // namespace

std::size_t spanQueueCapacity(const DrawingArea& area) {
    const std::int64_t width =
        std::max<std::int64_t>(0, std::int64_t{area.bottomRight.x} - area.topLeft.x + 1);
    const std::int64_t height =
        std::max<std::int64_t>(0, std::int64_t{area.bottomRight.y} - area.topLeft.y + 1);
    return static_cast<std::size_t>((width + 1) / 2 * height);
}

FillOutcome spanFill(Framebuffer& pixels, const DrawingArea& area, Point start, FillColours colours,
                     std::size_t queueCapacity) {
    return SpanFiller(pixels, area, colours, queueCapacity).run(start);
}

}  // namespace bigdeal
