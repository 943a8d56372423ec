// The messages of the run-time errors.
#include "console/ProgramEnd.h"

#include "console/Text.h"

namespace bigdeal {

// The texts are converted to code page 437, the encoding the console draws characters in, so they
// can go to writeText unchanged. A value outside the four errors gives an empty text.
std::string runtimeErrorMessage(RuntimeError error) {
    switch (error) {
        case RuntimeError::IllegalFunctionCall:
            return cp437("Unzulässiger Funktionsaufruf");
        case RuntimeError::Overflow:
            return cp437("Überlauf");
        case RuntimeError::OutOfMemory:
            return cp437("Speicherkapazität reicht nicht aus");
        case RuntimeError::DivisionByZero:
            return cp437("Division durch Null");
    }
    return {};
}

}  // namespace bigdeal
