#include "relay/ReplayFormat.h"

#include <algorithm>
#include <optional>

#include "files/QuotedText.h"

namespace bigdeal {

namespace {

constexpr std::string_view kFirstLineStart = "bigdeal replay ";
constexpr std::string_view kTimeLineStart = "time ";
constexpr std::string_view kInteractiveLine = "interactive yes";
constexpr std::string_view kScriptLine = "interactive no";
constexpr std::string_view kKeysLine = "keys";

/// Enter is written as a line feed, so that typed lines stand on lines of their own; the key
/// text of Ctrl+J, itself a line feed, therefore needs a form of its own. It and the mark of an
/// empty queue take scan codes that no PC keyboard has.
constexpr std::string_view kEmptyQueueMark{"\0\xff", 2};
constexpr std::string_view kLineFeedKey{"\0\xfe", 2};
/// Any other key text that no PC keyboard gives (a lone byte 0 at the end of a script, the
/// scan codes above): the console treats every such key alike, as a key with no meaning.
constexpr std::string_view kNoSuchKey{"\0\xfd", 2};

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// True when the bytes could be the start of a first line that was cut off.
bool startsFirstLine(std::string_view bytes) {
    if (bytes.size() <= kFirstLineStart.size()) {
        return kFirstLineStart.starts_with(bytes);
    }
    return bytes.starts_with(kFirstLineStart) && isDigits(bytes.substr(kFirstLineStart.size()));
}

/// A version as a message shows it: the first digits of a long one.
std::string shownVersion(std::string_view version) {
    constexpr std::size_t kShownDigits = 20;
    return version.size() <= kShownDigits ? std::string(version)
                                          : std::string(version.substr(0, kShownDigits)) + "…";
}

/// Sets a bad line's reading when the header line ends in CR, the line end of another system.
bool endsInCarriageReturn(std::string_view line, int number, HeaderReading& reading) {
    if (!line.ends_with('\r')) {
        return false;
    }
    reading.status = HeaderReading::Status::BadLine;
    reading.detail =
        "line " + std::to_string(number) + " ends in CR LF, where a replay's lines end in LF alone";
    return true;
}

/// True when the first line's version is a number as a replay writes it; else sets a bad
/// line's reading that says what is wrong with it.
bool readsAsVersion(std::string_view version, HeaderReading& reading) {
    const std::string quoted = inQuotes(version);
    if (version.empty()) {
        reading.detail = "line 1 has no version number";
    } else if (version.find_first_of(" \t") != std::string_view::npos) {
        reading.detail = "line 1 has a blank in its version " + quoted;
    } else if (!isDigits(version)) {
        reading.detail = "line 1's version " + quoted + " is not a number";
    } else if (version.size() > 1 && version.front() == '0') {
        reading.detail = "line 1's version " + quoted + " has a leading zero";
    } else {
        return true;
    }
    reading.status = HeaderReading::Status::BadLine;
    return false;
}

}  // namespace

std::string formatHeader(const ReplayHeader& header) {
    std::string text(kFirstLineStart);
    text += std::to_string(kReplayVersion) + '\n';
    text += std::string(kTimeLineStart) + formatTimeOfDay(header.time) + '\n';
    text += std::string(header.interactive ? kInteractiveLine : kScriptLine) + '\n';
    text += std::string(kKeysLine) + '\n';
    return text;
}

HeaderReading readHeader(std::string_view bytes, bool wholeFile) {
    HeaderReading reading;
    std::size_t pos = 0;
    auto nextLine = [&]() -> std::optional<std::string_view> {
        const std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        return line;
    };

    const std::optional<std::string_view> first = nextLine();
    if (!first) {
        const std::string_view rest = bytes.substr(std::min(bytes.size(), kFirstLineStart.size()));
        if (wholeFile && !bytes.empty() && startsFirstLine(bytes)) {
            reading.status = HeaderReading::Status::CutShort;
        } else if (!wholeFile && bytes.starts_with(kFirstLineStart) && isDigits(rest)) {
            // A version too long for a header is still a version, only not this one.
            reading.status = HeaderReading::Status::UnknownVersion;
            reading.detail = shownVersion(rest);
        }
        return reading;
    }
    if (!first->starts_with(kFirstLineStart)) {
        return reading;
    }
    if (endsInCarriageReturn(*first, 1, reading)) {
        return reading;
    }
    const std::string_view version = first->substr(kFirstLineStart.size());
    if (!readsAsVersion(version, reading)) {
        return reading;
    }
    if (version != std::to_string(kReplayVersion)) {
        reading.status = HeaderReading::Status::UnknownVersion;
        reading.detail = shownVersion(version);
        return reading;
    }

    struct ExpectedLine {
        const char* wanted;  ///< how the message names the line
        bool (*read)(std::string_view line, ReplayHeader& header);
    };
    static constexpr ExpectedLine kLines[] = {
        {"\"time HH:MM:SS.cc\"",
         [](std::string_view line, ReplayHeader& header) {
             if (!line.starts_with(kTimeLineStart)) {
                 return false;
             }
             const auto time = parseTimeOfDay(line.substr(kTimeLineStart.size()));
             header.time = time.value_or(TimeOfDay{});
             return time.has_value();
         }},
        {"\"interactive yes\" or \"interactive no\"",
         [](std::string_view line, ReplayHeader& header) {
             header.interactive = line == kInteractiveLine;
             return line == kInteractiveLine || line == kScriptLine;
         }},
        {"\"keys\"", [](std::string_view line, ReplayHeader&) { return line == kKeysLine; }},
    };
    int number = 1;
    for (const ExpectedLine& expected : kLines) {
        ++number;
        const std::optional<std::string_view> line = nextLine();
        if (!line && wholeFile) {
            reading.status = HeaderReading::Status::CutShort;
            return reading;
        }
        if (line && endsInCarriageReturn(*line, number, reading)) {
            return reading;
        }
        if (!line || !expected.read(*line, reading.header)) {
            reading.status = HeaderReading::Status::BadLine;
            reading.detail = "line " + std::to_string(number) + " is not " + expected.wanted;
            return reading;
        }
    }
    reading.status = HeaderReading::Status::Complete;
    reading.length = pos;
    return reading;
}

std::string refusalReason(const HeaderReading& reading) {
    switch (reading.status) {
        case HeaderReading::Status::NotAReplay:
            return "it is not a bigdeal replay";
        case HeaderReading::Status::UnknownVersion:
            return "it is a replay of version " + reading.detail +
                   ", and this bigdeal plays version " + std::to_string(kReplayVersion) + " only";
        case HeaderReading::Status::CutShort:
            return "its header is cut short";
        case HeaderReading::Status::BadLine:
            return "its header's " + reading.detail;
        case HeaderReading::Status::Complete:
            break;
    }
    return {};
}

std::string encodeKey(std::string_view keyText) {
    if (keyText == "\r") {
        return "\n";
    }
    if (keyText == "\n") {
        return std::string(kLineFeedKey);
    }
    if (keyText.size() == 1 && keyText[0] != '\0') {
        return std::string(keyText);
    }
    const bool scanKey = keyText.size() == 2 && keyText[0] == '\0';
    if (scanKey && keyText != kEmptyQueueMark && keyText != kLineFeedKey) {
        return std::string(keyText);
    }
    return std::string(kNoSuchKey);
}

std::size_t wholeKeysLength(std::string_view keyBytes) {
    std::size_t length = 0;
    while (length < keyBytes.size()) {
        const std::size_t keyLength = keyBytes[length] == '\0' ? 2 : 1;
        if (length + keyLength > keyBytes.size()) {
            break;
        }
        length += keyLength;
    }
    return length;
}

std::string_view emptyQueueMark() {
    return kEmptyQueueMark;
}

ReplayEntry ReplayKeyDecoder::takeEntry() {
    std::string key = keys_.takeKey();
    if (key == kEmptyQueueMark) {
        return {ReplayEntry::Kind::EmptyQueue, {}};
    }
    if (key == kLineFeedKey) {
        return {ReplayEntry::Kind::Key, "\n"};
    }
    return {ReplayEntry::Kind::Key, std::move(key)};
}

}  // namespace bigdeal
