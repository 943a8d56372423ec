/*
 * Hands each frame to the dump writer, if there is one.
 */
#include "backends/headless/HeadlessHost.h"

namespace bigdeal {

void HeadlessHost::present(const Frame& frame) {
    if (dumps_) {
        dumps_->write(frame);
    }
}

}  // namespace bigdeal
