// The fuzz targets' check: a broken property aborts, which libFuzzer and the replay driver
// both report with the input that broke it. Unlike assert it stays in optimised builds.
#pragma once

#include <cstdlib>

namespace bigdeal::fuzzing {

inline void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace bigdeal::fuzzing
