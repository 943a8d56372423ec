// Arbitrary key bytes typed into line inputs: every line the editor hands over holds at most
// 255 bytes, and every line is either read item by item or refused with a reason. The first
// three bytes choose the display mode, the typing speed, the items and where the prompt stands;
// the rest are the keys, and also a line of their own for the item readers.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "common/Require.h"
#include "console/Console.h"
#include "console/ItemReader.h"
#include "console/LineEditor.h"
#include "support/ScriptedHost.h"

namespace {

using bigdeal::InputItemKind;
using bigdeal::ItemFault;
using bigdeal::fuzzing::require;

/// Nothing here looks at the screen: no frames while a line is edited, and no text grid.
class BlindHost : public bigdeal::support::ScriptedHost {
  public:
    using ScriptedHost::ScriptedHost;
    void present(const bigdeal::Frame&) override {}
    bool wantsEditFrames() const override { return false; }
    bool wantsCellReadings() const override { return false; }
};

/// The line as the item readers see it: read whole, or refused for a reason that fits the
/// kinds of items asked for.
void checkReading(std::string_view line, const std::vector<InputItemKind>& kinds) {
    const bigdeal::LineReading reading = bigdeal::readItems(line, kinds);
    if (reading.fault == ItemFault::None) {
        require(reading.values.size() == kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const bool isText = std::holds_alternative<bigdeal::Text>(reading.values[i]);
            require(isText == (kinds[i] == InputItemKind::TextItem));
            require(!isText || std::get<bigdeal::Text>(reading.values[i]).size() <= line.size());
        }
        return;
    }
    require(reading.values.empty());
    const bool onlyTexts = std::all_of(kinds.begin(), kinds.end(), [](InputItemKind kind) {
        return kind == InputItemKind::TextItem;
    });
    require(!onlyTexts || reading.fault == ItemFault::Unreadable);
}

/// Lines from the editor itself, each checked by the readers.
void editLines(bigdeal::Console& console, const std::vector<InputItemKind>& kinds) {
    for (;;) {
        const bigdeal::Text line = bigdeal::LineEditor{console}.edit();
        require(line.size() <= bigdeal::LineEditor::kLongestLine);
        checkReading(line, kinds);
        console.lineEnd();
    }
}

/// Whole line inputs, each returning only with every variable assigned.
void inputLines(bigdeal::Console& console, const std::vector<InputItemKind>& kinds) {
    std::array<std::int16_t, 2> integers{};
    std::array<bigdeal::Text, 2> texts;
    bigdeal::InputRequest request{
        "Ihr Name", bigdeal::PromptMark::QuestionMark, bigdeal::AfterEnter::LineEnd, {}};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        request.items.push_back({kinds[i], &integers[i], &texts[i]});
    }
    for (;;) {
        texts.fill(bigdeal::Text(300, '?'));
        console.lineInput(request);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            require(kinds[i] == InputItemKind::IntegerItem ||
                    texts[i].size() <= bigdeal::LineEditor::kLongestLine);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::uint8_t flags = data[0];
    constexpr std::array kModes{1, 2, 8, 9};
    std::vector<InputItemKind> kinds{(flags & 0x10) != 0 ? InputItemKind::TextItem
                                                         : InputItemKind::IntegerItem};
    if ((flags & 0x20) != 0) {
        kinds.push_back((flags & 0x40) != 0 ? InputItemKind::TextItem : InputItemKind::IntegerItem);
    }
    const std::string_view keys{reinterpret_cast<const char*>(data + 3), size - 3};
    // The readers also take bytes that the editor never puts into a line.
    checkReading(keys, kinds);
    BlindHost host{bigdeal::support::scriptKeys(keys)};
    host.keysWaiting = (flags & 0x01) == 0;
    bigdeal::Console console{host};
    try {
        console.selectMode(kModes[(flags >> 1) & 3]);
        const int columns = console.display().info->columns;
        console.setCursor(data[1] % 25 + 1, data[2] % columns + 1);
        if ((flags & 0x08) != 0) {
            inputLines(console, kinds);
        } else {
            editLines(console, kinds);
        }
    } catch (const bigdeal::ProgramEnd& end) {
        require(end.exitStatus == 0);
    }
    return 0;
}
