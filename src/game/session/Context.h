// What the game keeps for as long as its engine runs: the play's session, the pacing of the
// full-screen ads across screens, and the scripts that outlive a scene or that a scene's other
// scripts call (each registers itself while it lives). The engine owns it (rt::GameSlot) and
// frees it after its world, so nothing here is a static: every engine, a test's too, starts
// with its own, fresh.
//
// Reached through game::context() from any script; made on first use. Main thread only.
#pragma once

#include "ads/AdPacing.h"
#include "records/CalloutQueue.h"
#include "records/PlayRecords.h"
#include "runtime/Engine.h"
#include "session/PlaySession.h"

#include <optional>
#include <string_view>

class ButtonController;
class ClearFeedback;
class EffectSpawner;
class FruitSpawner;
class ChainController;
class ChainLink;
class SettlePass;
class AchievementCallout;
class AdPlacement;
class LoadAds;
class Music;
class Sound;
class SoundController;
class SettingsPanel;
class Timer;

namespace game {

class Context final : public rt::GameSlot {
public:
    PlaySession play;

    // When the full-screen ad may follow a result.
    AdPacing adPacing;

    // The calendar day the daily board is dealt for, when a test fixes it (--today); the
    // system clock's otherwise.
    std::optional<std::int32_t> todayOverride;
    // Where a daily result's share text goes: the terminal on the desktop, the clipboard in the
    // page. `asked`: the player pressed the share button (the page copies only then, so a result
    // never overwrites what the player had copied). Null: nowhere.
    void (*shareText)(std::string_view text, bool asked) = nullptr;

    // The records counted as the play goes, the achievements already known to be earned (a bit
    // each, in the list's order) and those waiting for their callout.
    records::PlayRecords playRecords;
    std::uint32_t achievementsKnown = 0;
    bool achievementsRead = false;
    records::CalloutQueue callouts;

    // Sound effects switched on; off until a screen applies the stored switch.
    bool soundOn = false;
    // A button's action is under way: other buttons wait.
    bool buttonBusy = false;
    // The level map's pages are sliding, and the page in view (0-based).
    bool mapMoving = false;
    std::int32_t mapPage = 0;

    // The scripts others call, each set while it lives (null otherwise).
    struct Parts {
        Timer* timer = nullptr;
        ChainController* chain = nullptr;
        // The same controller, as the board sees it.
        ChainLink* chainLink = nullptr;
        SettlePass* settle = nullptr;
        FruitSpawner* board = nullptr;
        EffectSpawner* effects = nullptr;
        ClearFeedback* feedback = nullptr;
        Sound* sound = nullptr;
        Music* music = nullptr;
        ButtonController* buttons = nullptr;
        // The settings panel of the screen in view, open or not.
        SettingsPanel* settings = nullptr;
        AdPlacement* ads = nullptr;
        // The keepers of the sound and music players' object, and of the ads', across scenes.
        SoundController* keeper = nullptr;
        LoadAds* adsKeeper = nullptr;
        AchievementCallout* callout = nullptr;
    } parts;
};

// The running engine's; made on first use.
Context& context();

inline PlaySession& play() {
    return context().play;
}

// Sets `slot` to `part` while it lives: call from onCreate with the part, from onDestroy with
// nullptr (only if it is still the one set).
template <typename T>
void take(T*& slot, T* part) {
    slot = part;
}
template <typename T>
void release(T*& slot, T* part) {
    if (slot == part) {
        slot = nullptr;
    }
}

} // namespace game
