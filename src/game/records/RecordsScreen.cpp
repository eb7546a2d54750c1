/*
 * Fills the records screen once, on its first frame, from the play counts, the level records and
 * the achievement marks in the store. recordLines() builds the label and value pairs without
 * touching a widget, and onFirstFrame() puts them into the scene's text slots by position. After
 * that the screen only watches for the back key.
 */
#include "records/RecordsScreen.h"

#include "daily/DailyStreak.h"
#include "navigation/ButtonActionController.h"
#include "progress/LevelRecords.h"
#include "records/PlayRecords.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

namespace {

constexpr rt::Color kEarned{0.29f, 0.18f, 0.1f, 1.0f};
// The same brown as kEarned at 40% opacity, so an achievement not yet earned looks faded.
constexpr rt::Color kNotYet{0.29f, 0.18f, 0.1f, 0.4f};

std::string number(std::int32_t n) {
    return daily::groupedNumber(n);
}

} // namespace

// Walks the level records once for both the levels won and the best score, and takes the rest from
// the shared play records.
std::vector<std::pair<std::string, std::string>> RecordsScreen::recordLines() {
    using records::Count;
    records::PlayRecords& r = game::context().playRecords;
    r.forget(); // another game on the store may have counted since
    std::int32_t won = 0;
    std::int32_t bestScore = 0;
    std::int32_t bestLevel = 0;
    for (std::int32_t level = 1; level <= LevelRecords::LevelCount(); ++level) {
        const Player p = LevelRecords::ReadPlayer(level);
        won += p.Stars > 0 ? 1 : 0;
        // Strictly greater, so the lowest level keeps a tied best score. bestLevel stays 0 when no
        // level has scored above zero, and the line then shows a plain "0" without a level.
        if (p.BestScore > bestScore) {
            bestScore = p.BestScore;
            bestLevel = level;
        }
    }
    // Reads four neighbouring counts starting at `first`, so Count must keep each group in the
    // order row, column, cross, wild: FiredRow (6) reads 6 to 9.
    const auto kinds = [&](Count first) {
        const auto at = [&](std::size_t i) {
            return number(r.get(static_cast<Count>(static_cast<std::size_t>(first) + i)));
        };
        return at(0) + " row · " + at(1) + " column · " + at(2) + " cross · " + at(3) + " wild";
    };
    // The position here picks the Labels and Values slot, and a line added beyond kRecordLines
    // would not be shown until that constant grows with it.
    return {
        {"Stars", number(LevelRecords::TotalStars()) + " / " + number(LevelRecords::MaxStars())},
        {"Levels won", number(won) + " / " + number(LevelRecords::LevelCount())},
        {"Chains cleared", number(r.get(Count::Chains))},
        {"Longest chain", number(r.get(Count::LongestChain))},
        {"Powers made", kinds(Count::MadeRow)},
        {"Powers set off", kinds(Count::FiredRow)},
        {"Best cascade", number(r.get(Count::BestCascade)) + " power fruits"},
        {"Best score",
         bestLevel > 0 ? number(bestScore) + " (level " + std::to_string(bestLevel) + ")" : "0"},
        {"Daily boards",
         number(r.get(Count::DailyPlays)) + " · streak " + number(daily::storedStreak().length)},
    };
}

void RecordsScreen::onFirstFrame() {
    const auto lines = recordLines();
    for (std::size_t i = 0; i < kRecordLines && i < lines.size(); ++i) {
        // A pair with either widget unset is skipped whole, so a label never appears without its
        // value.
        if (Labels[i] != nullptr && Values[i] != nullptr) {
            Labels[i]->setText(lines[i].first);
            Values[i]->setText(lines[i].second);
        }
    }
    int earned = 0;
    for (std::size_t i = 0; i < achievements::kCount; ++i) {
        const achievements::Achievement& a = achievements::all()[i];
        const bool has = achievements::isEarned(a);
        // Counted before the widgets are tested, so the total is right even if the scene leaves
        // some rows unset.
        earned += has ? 1 : 0;
        if (Titles[i] != nullptr && Hows[i] != nullptr && Stars[i] != nullptr) {
            Titles[i]->setText(a.title);
            Hows[i]->setText(a.how);
            Titles[i]->setColor(has ? kEarned : kNotYet);
            Hows[i]->setColor(has ? kEarned : kNotYet);
            Stars[i]->setColor({1.0f, 1.0f, 1.0f, has ? 1.0f : 0.25f});
        }
    }
    if (AchievementCount != nullptr) {
        AchievementCount->setText("Achievements " + std::to_string(earned) + " / " +
                                  std::to_string(achievements::kCount));
    }
}

void RecordsScreen::onFrame() {
    if (rt::services::input().backKeyWentDown()) {
        ButtonActionController::backToTitleAtOnce();
    }
}
