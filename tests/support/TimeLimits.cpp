#include "support/TimeLimits.h"

#include <cstdio>
#include <cstdlib>

namespace bigdeal::support {

namespace {

#ifdef BIGDEAL_SANITIZED
constexpr double kBuildFactor = 10.0;
#else
constexpr double kBuildFactor = 1.0;
#endif

/// BIGDEAL_TEST_TIME_SCALE as a number of at least 1; a value that is none is said once and
/// taken as 1, so that a typing error does not silently shorten every limit.
double machineFactor() {
    const char* text = std::getenv("BIGDEAL_TEST_TIME_SCALE");
    if (text == nullptr || *text == '\0') {
        return 1.0;
    }
    char* end = nullptr;
    const double factor = std::strtod(text, &end);
    if (*end != '\0' || !(factor >= 1.0)) {
        std::fprintf(stderr,
                     "tests: BIGDEAL_TEST_TIME_SCALE wants a number of at least 1, not '%s'\n",
                     text);
        return 1.0;
    }
    return factor;
}

}  // namespace

double timeScale() {
    static const double scale = kBuildFactor * machineFactor();
    return scale;
}

std::chrono::milliseconds scaled(std::chrono::milliseconds plain) {
    return std::chrono::milliseconds(static_cast<std::chrono::milliseconds::rep>(
        static_cast<double>(plain.count()) * timeScale()));
}

std::chrono::milliseconds endLimit() {
    return scaled(std::chrono::seconds(1));
}

std::chrono::milliseconds settleLimit() {
    return scaled(std::chrono::seconds(10));
}

std::chrono::milliseconds runLimit() {
    return scaled(std::chrono::seconds(30));
}

}  // namespace bigdeal::support
