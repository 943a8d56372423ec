#include "host/headless/HeadlessHost.h"

namespace bigdeal {

void HeadlessHost::present(const Frame& frame) {
    // The editor's updates while a line is typed are not dumped: only the start of each wait
    // and the end.
    if (dumps_ && frame.wait != WaitKind::Edit) {
        dumps_->write(frame);
    }
}

}  // namespace bigdeal
