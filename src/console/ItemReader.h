// Reading the items of a typed line: a whole number or a text, each from a position in the
// line, and the items of a whole line in order. Pure functions of the line's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "console/InputRequest.h"
#include "console/Text.h"

namespace bigdeal {

/// Why an item could not be read. Every fault refuses the entry; two of them name the item
/// message shown before "Korrigieren Sie die Eingabe".
enum class ItemFault {
    None,          ///< the item was read
    Unreadable,    ///< the line does not hold the item; no item message
    Overflow,      ///< "Überlauf"
    TypeMismatch,  ///< "Unverträgliche Datentypen"
};

/// An integer item read from a line.
struct IntegerReading {
    std::int16_t value = 0;
    ItemFault fault = ItemFault::None;
    std::size_t end = 0;  ///< the position behind the item's last byte
};

/// A text item read from a line; every line holds one.
struct TextReading {
    Text value;
    std::size_t end = 0;  ///< the position behind the item's last byte
};

/// One value read for an item: the integer of an IntegerItem or the text of a TextItem.
using ItemValue = std::variant<std::int16_t, Text>;

/// The items of a whole line: every value when all could be read, else the first fault.
struct LineReading {
    std::vector<ItemValue> values;
    ItemFault fault = ItemFault::None;
};

/// Reads a 16-bit integer at `start`: decimal with sign, point, exponent and type mark, or the
/// &H, &O and & forms.
IntegerReading readIntegerItem(std::string_view line, std::size_t start);

/// Reads a text at `start`: quoted up to the next double quote, or up to the next comma with
/// its trailing spaces removed.
TextReading readTextItem(std::string_view line, std::size_t start);

/// Reads the items in order, each but the last followed by a comma and the last by the end of
/// the line, blanks allowed around them.
LineReading readItems(std::string_view line, std::span<const InputItemKind> kinds);

}  // namespace bigdeal
