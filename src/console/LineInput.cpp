// The line input: prompt, the edited line, its items read and assigned, and the refusal of a
// line that cannot be read, asked again as often as it comes.
#include <vector>

#include "console/Console.h"
#include "console/ItemReader.h"
#include "console/LineEditor.h"

namespace bigdeal {

namespace {

/// The message shown on its own row before "Korrigieren Sie die Eingabe", if any.
Text itemMessage(ItemFault fault) {
    switch (fault) {
        case ItemFault::Overflow:
            return cp437("Überlauf");
        case ItemFault::TypeMismatch:
            return cp437("Unverträgliche Datentypen");
        case ItemFault::None:
        case ItemFault::Unreadable:
            break;
    }
    return {};
}

void assign(const InputItem& item, ItemValue& value) {
    if (item.kind == InputItemKind::IntegerItem) {
        *item.integer = std::get<std::int16_t>(value);
    } else {
        *item.text = std::move(std::get<Text>(value));
    }
}

}  // namespace

void Console::lineInput(const InputRequest& request) {
    std::vector<InputItemKind> kinds;
    for (const InputItem& item : request.items) {
        kinds.push_back(item.kind);
    }
    for (;;) {
        writeText(request.prompt);
        if (request.mark == PromptMark::QuestionMark) {
            writeText("? ");
        }
        present(WaitKind::Line);
        const Text line = LineEditor{*this}.edit();
        if (request.afterEnter == AfterEnter::LineEnd) {
            lineEnd();
        }
        LineReading reading = readItems(line, kinds);
        if (reading.fault == ItemFault::None) {
            for (std::size_t i = 0; i < request.items.size(); ++i) {
                assign(request.items[i], reading.values[i]);
            }
            return;
        }
        if (const Text message = itemMessage(reading.fault); !message.empty()) {
            lineEnd();
            writeText(message);
        }
        lineEnd();
        writeText(cp437("Korrigieren Sie die Eingabe"));
        lineEnd();
    }
}

std::int16_t Console::inputInteger(const Text& prompt) {
    std::int16_t value = 0;
    lineInput({prompt,
               PromptMark::QuestionMark,
               AfterEnter::LineEnd,
               {{InputItemKind::IntegerItem, &value, nullptr}}});
    return value;
}

Text Console::inputText(const Text& prompt) {
    Text value;
    lineInput({prompt,
               PromptMark::QuestionMark,
               AfterEnter::LineEnd,
               {{InputItemKind::TextItem, nullptr, &value}}});
    return value;
}

}  // namespace bigdeal
