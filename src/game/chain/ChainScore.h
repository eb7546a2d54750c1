// What a released chain scores by itself: every fruit it clears is worth the same, 10 points a
// fruit more for each fruit the chain is longer, so long chains pay far more; a pair of plain
// fruits costs points; a chain's second and later wild fruits stay on the board and score
// nothing. Power fruits it sets off score their own clears on top. The rules decide it; the
// badge reads the same figures from here.
#pragma once

#include "rules/Chain.h"

namespace chain_score {

using rules::kPairScore;
using rules::perFruit;
using rules::releasePoints;

} // namespace chain_score
