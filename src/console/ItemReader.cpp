// The item readers: the decimal, hexadecimal and octal forms of a whole number, worked out on
// the typed digits, and the quoted and unquoted forms of a text.
#include "console/ItemReader.h"

#include <algorithm>
#include <optional>
#include <string>

namespace bigdeal {

namespace {

constexpr std::int64_t kExponentLimit = 1'000'000'000;
constexpr std::int32_t kLargestPattern = 0xFFFF;

/// The blanks skipped before an item and between items.
bool isBlank(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n';
}

/// Inside a number a carriage return is ignored as well.
bool isNumberBlank(char byte) {
    return isBlank(byte) || byte == '\r';
}

bool isDecimalDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

int digitValue(char byte, int base) {
    int value = base;
    if (byte >= '0' && byte <= '9') {
        value = byte - '0';
    } else if (byte >= 'A' && byte <= 'F') {
        value = byte - 'A' + 10;
    } else if (byte >= 'a' && byte <= 'f') {
        value = byte - 'a' + 10;
    }
    return value < base ? value : -1;
}

std::size_t skipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
    return pos;
}

/// &H, &O or & and octal digits, at the position of the &.
IntegerReading readPattern(std::string_view line, std::size_t pos) {
    const std::size_t ampersand = pos;
    ++pos;
    int base = 8;
    if (pos < line.size() && (line[pos] == 'H' || line[pos] == 'h')) {
        base = 16;
        ++pos;
    } else if (pos < line.size() && (line[pos] == 'O' || line[pos] == 'o')) {
        ++pos;
    }
    const std::size_t digitsStart = pos;
    std::int32_t value = 0;
    while (pos < line.size() && digitValue(line[pos], base) >= 0) {
        // Once past FFFF the value only has to stay too large, so it is held just above it.
        value = std::min(value * base + digitValue(line[pos], base), kLargestPattern + 1);
        ++pos;
    }
    if (pos == digitsStart) {
        return {0, ItemFault::Unreadable, ampersand};
    }
    if (value > kLargestPattern) {
        return {0, ItemFault::Overflow, pos};
    }
    // The pattern is a 16-bit two's complement: FFFF is −1.
    return {static_cast<std::int16_t>(static_cast<std::uint16_t>(value)), ItemFault::None, pos};
}

/// A decimal number as written: its significant digits S and the power P of ten such that
/// the magnitude is 0.S × 10^P.
struct DecimalNumber {
    bool negative = false;
    bool hasDigit = false;
    bool hasPoint = false;
    bool hasExponent = false;
    char typeMark = 0;
    std::string significant;  ///< no leading zeros; empty for the value 0
    std::int64_t power = 0;
};

/// Scans the digits at `pos`, blanks ignored; `forDigit` gets each one.
template <typename ForDigit>
std::size_t scanDigits(std::string_view line, std::size_t pos, ForDigit&& forDigit) {
    while (pos < line.size() && (isDecimalDigit(line[pos]) || isNumberBlank(line[pos]))) {
        if (isDecimalDigit(line[pos])) {
            forDigit(line[pos]);
        }
        ++pos;
    }
    return pos;
}

std::size_t scanSign(std::string_view line, std::size_t pos, bool& negative) {
    if (pos < line.size() && (line[pos] == '+' || line[pos] == '-')) {
        negative = line[pos] == '-';
        ++pos;
    }
    return pos;
}

std::size_t scanDecimal(std::string_view line, std::size_t pos, DecimalNumber& number) {
    auto skip = [&] {
        while (pos < line.size() && isNumberBlank(line[pos])) {
            ++pos;
        }
    };
    pos = scanSign(line, pos, number.negative);
    pos = scanDigits(line, pos, [&](char digit) {
        number.hasDigit = true;
        if (digit != '0' || !number.significant.empty()) {
            number.significant.push_back(digit);
            ++number.power;
        }
    });
    if (pos < line.size() && line[pos] == '.') {
        number.hasPoint = true;
        pos = scanDigits(line, pos + 1, [&](char digit) {
            number.hasDigit = true;
            if (digit == '0' && number.significant.empty()) {
                --number.power;
            } else {
                number.significant.push_back(digit);
            }
        });
    }
    // An exponent letter or a type mark belongs to the number only behind a digit, so that a
    // lone letter such as "e" is not taken for a number.
    if (!number.hasDigit) {
        return pos;
    }
    if (pos < line.size() && std::string_view{"EeDd"}.find(line[pos]) != std::string_view::npos) {
        number.hasExponent = true;
        ++pos;
        skip();
        bool negativeExponent = false;
        pos = scanSign(line, pos, negativeExponent);
        std::int64_t exponent = 0;
        // The exponent saturates: any power beyond the limit means the same to the result.
        pos = scanDigits(line, pos, [&](char digit) {
            exponent = std::min(exponent * 10 + (digit - '0'), kExponentLimit);
        });
        number.power += negativeExponent ? -exponent : exponent;
    }
    if (pos < line.size() && std::string_view{"%&!#"}.find(line[pos]) != std::string_view::npos) {
        number.typeMark = line[pos];
        ++pos;
    }
    return pos;
}

/// The magnitude rounded to the nearest whole number, a half to the even neighbour, worked
/// out on the decimal digits so that no digit of the line is lost; nothing when it exceeds
/// 99999, beyond every 16-bit value.
std::optional<std::int32_t> roundedMagnitude(const DecimalNumber& number) {
    const std::string& digits = number.significant;
    if (digits.empty() || number.power < 0) {
        return 0;  // below 0.1
    }
    if (number.power > 5) {
        return std::nullopt;
    }
    const auto wholeDigits = static_cast<std::size_t>(number.power);
    std::int32_t whole = 0;
    for (std::size_t i = 0; i < wholeDigits; ++i) {
        whole = whole * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    }
    if (wholeDigits >= digits.size()) {
        return whole;
    }
    const char firstFraction = digits[wholeDigits];
    // A first fraction digit of 5 is exactly a half only when no other digit behind it is
    // non-zero.
    const bool moreThanHalf = firstFraction > '5' ||
                              (firstFraction == '5' &&
                               digits.find_first_not_of('0', wholeDigits + 1) != std::string::npos);
    const bool half = firstFraction == '5' && !moreThanHalf;
    if (moreThanHalf || (half && whole % 2 != 0)) {
        ++whole;
    }
    return whole;
}

IntegerReading readDecimal(std::string_view line, std::size_t pos) {
    DecimalNumber number;
    pos = scanDecimal(line, pos, number);
    const std::optional<std::int32_t> magnitude = roundedMagnitude(number);
    if (!magnitude) {
        return {0, ItemFault::Overflow, pos};
    }
    const std::int32_t value = number.negative ? -*magnitude : *magnitude;
    if (value < -32768 || value > 32767) {
        return {0, ItemFault::Overflow, pos};
    }
    // A number that got this far lies within −32768 to 32767, so % and & only ask whether it
    // was written as a whole number.
    const bool writtenWhole = !number.hasPoint && !number.hasExponent;
    if ((number.typeMark == '%' || number.typeMark == '&') && !writtenWhole) {
        return {0, ItemFault::TypeMismatch, pos};
    }
    return {static_cast<std::int16_t>(value), ItemFault::None, pos};
}

}  // namespace

IntegerReading readIntegerItem(std::string_view line, std::size_t start) {
    const std::size_t pos = skipBlanks(line, start);
    if (pos < line.size() && line[pos] == '&') {
        return readPattern(line, pos);
    }
    return readDecimal(line, pos);
}

TextReading readTextItem(std::string_view line, std::size_t start) {
    const std::size_t pos = skipBlanks(line, start);
    if (pos < line.size() && line[pos] == '"') {
        const std::size_t close = line.find('"', pos + 1);
        if (close == std::string_view::npos) {
            return {Text{line.substr(pos + 1)}, line.size()};
        }
        return {Text{line.substr(pos + 1, close - pos - 1)}, close + 1};
    }
    const std::size_t stop = std::min(line.find(',', pos), line.size());
    Text value{line.substr(pos, stop - pos)};
    value.erase(value.find_last_not_of(' ') + 1);
    return {std::move(value), stop};
}

LineReading readItems(std::string_view line, std::span<const InputItemKind> kinds) {
    LineReading reading;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == InputItemKind::IntegerItem) {
            const IntegerReading item = readIntegerItem(line, pos);
            if (item.fault != ItemFault::None) {
                return {{}, item.fault};
            }
            reading.values.emplace_back(item.value);
            pos = item.end;
        } else {
            TextReading item = readTextItem(line, pos);
            reading.values.emplace_back(std::move(item.value));
            pos = item.end;
        }
        pos = skipBlanks(line, pos);
        if (i + 1 == kinds.size()) {
            if (pos != line.size()) {
                return {{}, ItemFault::Unreadable};
            }
        } else if (pos == line.size() || line[pos] != ',') {
            return {{}, ItemFault::Unreadable};
        } else {
            ++pos;
        }
    }
    return reading;
}

}  // namespace bigdeal
