// What a line input asks for: a prompt and the items to read from the typed line.
#pragma once

#include <cstdint>
#include <vector>

#include "console/Text.h"

namespace bigdeal {

enum class InputItemKind { IntegerItem, TextItem };

/// One item of a line input and the variable that receives it.
struct InputItem {
    InputItemKind kind = InputItemKind::IntegerItem;
    std::int16_t* integer = nullptr;  ///< receives an IntegerItem
    Text* text = nullptr;             ///< receives a TextItem
};

/// What follows the prompt.
enum class PromptMark {
    QuestionMark,  ///< "?" and a blank
    None,
};

/// Where the cursor goes when Enter ends the line.
enum class AfterEnter {
    LineEnd,     ///< to the start of the next row
    StayOnLine,  ///< behind the typed line
};

struct InputRequest {
    Text prompt;
    PromptMark mark = PromptMark::QuestionMark;
    AfterEnter afterEnter = AfterEnter::LineEnd;
    std::vector<InputItem> items;
};

}  // namespace bigdeal
