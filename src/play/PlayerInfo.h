// The state one play shares between the play scene's scripts and the scene changes: which level
// record is played, the target, the running score and the countdown's start.
//
// All of it is static, so it outlives the play scene. MapPlayer is the very record the map handed
// over (shared, never copied): a win raises its stars and best score, and retry plays it again.
#pragma once

#include "progress/Player.h"
#include "runtime/Component.h"

#include <cstdint>
#include <memory>

class PlayerInfo : public rt::Component {
public:
    // The holder of the running score; never attached to a scene object, never replaced.
    static PlayerInfo Info;
    static inline std::shared_ptr<Player> MapPlayer;
    static inline std::int32_t TargetScore = 0;
    // Seconds of play until a full-screen ad may come again: lowered by the timer while the
    // countdown runs, so pauses, tutorials and result panels do not count; an interstitial is
    // shown only once it has run out, and showing one starts it again from ADS_INTERVAL.
    static constexpr float ADS_INTERVAL = 120.0f;
    static inline float AdsShowTime = ADS_INTERVAL;
    // Shows the level, the target and the score in the HUD; set by the HUD's script
    // (EffectSpawner) while it exists, so the play's state never reaches into the effects.
    static inline void (*ShowHudTexts)() = nullptr;
    // Added to the level's time allowance; the countdown starts one second above that.
    static constexpr float EXTRA_TIME = 60.0f;

    // On Info: the running score of the current play (never below 0).
    std::int32_t Score = 0;
    // On the play scene's script: the level's time allowance plus 60 s.
    float MapTime = 0.0f;

protected:
    // Takes the play's target and countdown from the record, before any first frame of the scene.
    void onCreate() override;
    // The start sound and the HUD texts.
    void onFirstFrame() override;
};

inline PlayerInfo PlayerInfo::Info;
