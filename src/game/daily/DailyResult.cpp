/*
 * Fills the strip with the play's day and the stored best and streak, or hides it when the play is
 * not a daily one.
 */
#include "daily/DailyResult.h"

#include "daily/CalendarDate.h"
#include "daily/DailyStreak.h"
#include "runtime/SceneObject.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

std::string DailyResult::dayLine(std::int32_t day) {
    return "Daily " + daily::dayText(day);
}

std::string DailyResult::detailLine(std::int32_t day) {
    return "best " + daily::groupedNumber(daily::storedBest(day).score) + " · streak " +
           std::to_string(daily::storedStreak().length);
}

// Reads the store, so the play must be recorded before the panel is enabled.
void DailyResult::onEnable() {
    const bool shown = game::play().daily();
    if (Strip != nullptr) {
        Strip->setActive(shown);
    }
    if (shown && Line != nullptr && Detail != nullptr) {
        Line->setText(dayLine(game::play().dailyDay()));
        Detail->setText(detailLine(game::play().dailyDay()));
    }
}
