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

struct InputRequest {
    Text prompt;
    bool questionMark = true;  ///< "?" and a blank follow the prompt
    bool stayOnLine = false;   ///< no line end after Enter
    std::vector<InputItem> items;
};

}  // namespace bigdeal
