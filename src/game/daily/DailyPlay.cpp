/*
 * Ties the day's board, the stored streak and best, and the current play together. chooseToday
 * builds the board and hands it to the play with its record and seed; finishPlay later stores the
 * result under that play's day and passes on the share text, which shareAgain rebuilds from the
 * store.
 */
#include "daily/DailyPlay.h"

#include "daily/CalendarDate.h"
#include "daily/DailyBoard.h"
#include "daily/DailyStreak.h"
#include "runtime/Log.h"
#include "session/Context.h"

#include <memory>

namespace daily {

std::int32_t today() {
    const auto& fixed = game::context().todayOverride;
    return fixed ? *fixed : localToday();
}

void chooseToday() {
    const std::int32_t day = today();
    const DailyBoard board = dailyBoard(day);
    const DayBest best = storedBest(day);
    rt::log("Daily board of " + dayText(day) + ": target " + std::to_string(board.target) + ", " +
            std::to_string(static_cast<int>(board.gameTime + PlaySession::kExtraTime)) + " s");
    game::play().chooseDaily(std::make_shared<Player>(dailyRecord(board, best.score, best.stars)),
                             day, board.seed);
}

std::string shareOfBest(std::int32_t day) {
    const DayBest best = storedBest(day);
    return shareText(day, best.score, best.stars, storedStreak().length);
}

std::string finishPlay(bool won, std::int32_t score, std::int32_t stars) {
    // The play's own day, not today(), so a play that runs past midnight counts for the day it was
    // dealt.
    const std::int32_t day = game::play().dailyDay();
    // A lost play still moves the streak and may raise the best score, but earns no stars.
    const DayBest best = recordPlay(day, score, won ? stars : 0);
    if (const auto& record = game::play().record()) {
        record->BestScore = best.score;
        record->Stars = best.stars;
    }
    std::string text = shareOfBest(day);
    rt::log("Daily result: " + text);
    if (game::context().shareText != nullptr) {
        game::context().shareText(text, false);
    }
    return text;
}

void shareAgain() {
    if (!game::play().daily()) {
        return;
    }
    const std::string text = shareOfBest(game::play().dailyDay());
    rt::log("Daily result shared: " + text);
    if (game::context().shareText != nullptr) {
        game::context().shareText(text, true);
    }
}

} // namespace daily
