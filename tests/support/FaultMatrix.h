// What the fault matrices of the interactive hosts share: the kinds of wait a fault strikes at,
// and the names of the cases, a fault at a wait each.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace bigdeal::support {

/// The kinds of wait that differ: the round heading's key-wait for "a", a line (the name's;
/// the box questions read theirs the same way), and the key-wait after a break in the line.
enum class Wait { RoundHeading, NamePrompt, AfterBreak };

inline std::string waitName(Wait wait) {
    switch (wait) {
        case Wait::RoundHeading:
            return "RoundHeading";
        case Wait::NamePrompt:
            return "NamePrompt";
        case Wait::AfterBreak:
            return "AfterBreak";
    }
    return {};
}

/// Every kind of wait, as the first parameter of the matrix.
inline auto everyWait() {
    return ::testing::Values(Wait::RoundHeading, Wait::NamePrompt, Wait::AfterBreak);
}

/// Names each case of a matrix of waits and faults "<fault>At<wait>", the fault by its name.
template <typename Fault>
auto faultAtWaitNames(std::string (*faultName)(Fault)) {
    return [faultName](const ::testing::TestParamInfo<std::tuple<Wait, Fault>>& info) {
        return faultName(std::get<1>(info.param)) + "At" + waitName(std::get<0>(info.param));
    };
}

}  // namespace bigdeal::support
