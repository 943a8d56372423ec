// The number services of the console: the time of day, the generator and the conversions.
#include "console/Console.h"
#include "console/Numbers.h"

namespace bigdeal {

float Console::secondsSinceMidnight() {
    const TimeOfDay time = host_.clock();
    return ::bigdeal::secondsSinceMidnight(time.hours, time.minutes, time.seconds, time.hundredths);
}

void Console::seedRandom(double value) {
    random_.seed(value);
}

float Console::nextRandom() {
    return random_.next();
}

std::int16_t Console::draw(std::int32_t m) {
    return toInteger16(static_cast<double>(random_.draw(m)));
}

std::int16_t Console::toInteger16(double value) {
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
        raiseRuntimeError(RuntimeError::Overflow, "toInteger16");
    }
    return static_cast<std::int16_t>(rounded);
}

}  // namespace bigdeal
