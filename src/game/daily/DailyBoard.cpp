#include "daily/DailyBoard.h"

#include "runtime/Random.h"
#include "session/PlaySession.h"

namespace daily {

namespace {

// Keeps the day's seeds apart from the small seeds of tests and replays.
constexpr std::uint64_t kDaySalt = 0x0c4a11d0da7ULL;
// The countdown runs 75, 90 or 105 s; the target asks 18 to 26 points a second of it.
constexpr float kGameTimes[] = {15.0f, 30.0f, 45.0f};
constexpr int kFewestPointsPerSecond = 18;
constexpr int kMostPointsPerSecond = 26;
constexpr std::int32_t kTargetStep = 50;

} // namespace

DailyBoard dailyBoard(std::int32_t day) {
    DailyBoard board;
    board.day = day;
    board.seed =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(day)) * 0x9e3779b97f4a7c15ULL) ^
        kDaySalt;
    // The time and target come from a generator of their own, so the board's deal is the seed's
    // first numbers.
    rt::Random shape(board.seed ^ 0x7a46e7ULL);
    board.gameTime = kGameTimes[shape.range(0, 3)];
    const int rate = shape.range(kFewestPointsPerSecond, kMostPointsPerSecond + 1);
    const auto points =
        static_cast<std::int32_t>((board.gameTime + PlaySession::kExtraTime) * rate);
    board.target = (points + kTargetStep / 2) / kTargetStep * kTargetStep;
    return board;
}

Player dailyRecord(const DailyBoard& board, std::int32_t bestScore, std::int32_t bestStars) {
    Player record;
    record.Level = 0;
    record.Stars = bestStars;
    record.BestScore = bestScore;
    record.Target = board.target;
    record.GameTime = board.gameTime;
    return record;
}

} // namespace daily
