// The one place that says how long the tests wait for a program. Each limit is given for the
// plain build on an idle machine and scaled: the sanitizers' build runs several times slower
// and checks the whole heap as each program exits, and BIGDEAL_TEST_TIME_SCALE (a number, 1 when
// unset) stretches every limit further on a loaded machine.
#pragma once

#include <chrono>

namespace bigdeal::support {

/// The factor every limit is stretched by in this build on this machine.
double timeScale();

/// A plain build's limit on an idle machine, stretched by the time scale.
std::chrono::milliseconds scaled(std::chrono::milliseconds plain);

/// How soon a program is gone once it is told to end, or its terminal or display goes away.
std::chrono::milliseconds endLimit();

/// How long a test waits for a program to reach a screen or a state, for a file to appear, or
/// for a tool to finish: a bound that only a failing test ever waits out.
std::chrono::milliseconds settleLimit();

/// How long one whole headless run of the program may take.
std::chrono::milliseconds runLimit();

}  // namespace bigdeal::support
