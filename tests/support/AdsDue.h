// A returning player for whom the full-screen ad is due after the next result: a later session,
// three wins behind them, and the last ad long ago. Call before the ads object is made.
#pragma once

#include "session/Context.h"

namespace testing_support {

inline void makeAdsDue() {
    game::context().adPacing.makeDue();
}

} // namespace testing_support
