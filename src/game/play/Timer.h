// The play's countdown: the draining time bar, the one low-time warning, pause and resume, the
// first-play tutorial and the result of the play when the time runs out. It runs the session's
// countdown (game::play()) and decides its result; the pause and resume actions reach it through
// game::context().parts.timer while it lives.
#pragma once

#include "ads/AdPacing.h"
#include "runtime/Component.h"

#include <cstdint>
#include <string_view>

namespace rt {
class Image;
class Button;
class SceneObject;
} // namespace rt

class Timer : public rt::Component {
public:
    // Seconds left at which the warning comes.
    static constexpr float WARNING_TIME = 10.0f;
    // The interstitial waits at least this long after a result, and on a win until the panel's
    // last star has popped and then AD_AFTER_STARS more, so the player sees what they earned.
    static constexpr double INTERSTITIAL_DELAY = 1.0;
    static constexpr double AD_AFTER_STARS = 0.5;
    static constexpr std::string_view FT = "FT";
    static constexpr std::string_view WARNING_CLIP = "Warning";
    static constexpr std::string_view MAPS_SCENE = "MapsScene";

    // Set in the scene.
    rt::Image* Timebar = nullptr;
    rt::Button* PauseBtn = nullptr;
    // Carries an animation component with a "Warning" clip.
    rt::SceneObject* Warning = nullptr;
    rt::SceneObject* PauseUI = nullptr;
    rt::SceneObject* LoseUI = nullptr;
    rt::SceneObject* WinUI = nullptr;
    rt::SceneObject* TutorialUI = nullptr;
    // On the pause panel, shown only in an untimed play.
    rt::SceneObject* FinishButton = nullptr;

    // Refused while the tutorial is up: its countdown has not started, and a resume would start
    // it under the tutorial.
    void Pause();
    void Resume();
    // The pause panel's "finish" of an untimed play: its result, as the countdown's end would
    // give it.
    void Finish();
    // Closes the tutorial and starts the countdown; the back key does the same.
    void HideTutorial();
    // Bound to the tutorial panel's control: the click, then HideTutorial.
    void CloseTutorial();
    bool tutorialShown() const;

    // A winning score this far past the target earns two stars, this far three.
    static constexpr std::int32_t TWO_STAR_MARGIN = 2000;
    static constexpr std::int32_t THREE_STAR_MARGIN = 3000;
    // 1 to 3 stars for a winning score, by how far it passed the target.
    static std::int32_t getStar(std::int32_t score);

protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onBackground() override;
    void onDestroy() override;

private:
    void updateBar(float t);
    void showWarning();
    void hideWarning();
    void decideResult();
    void lose();
    // The achievements a result (and the play before it) earned, saved with it.
    void awardAtResult();
    void win();
    // Seconds from the result to the interstitial's turn.
    double interstitialDelay() const;
    // Shows the interstitial if the pacing lets it follow this result.
    void showInterstitial();

    // The countdown's starting value, for the bar's fraction.
    float Maptime = 0.0f;
    // The warning has been given in this play; it comes only once.
    bool isWarn = false;
    // What the ad after this play's result is decided on.
    AdPacing::Facts pendingAd_;
};
