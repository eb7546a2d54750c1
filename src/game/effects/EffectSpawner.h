// The play scene's short-lived effects and its HUD texts: explosions, the marks and glow a power
// fruit carries, the star streaks of a firing power fruit, and the score pop-ups. The score they
// show is credited by the clearing that made them (the play session's credit).
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

#include <array>
#include <cstdint>

class ScoreCount;

namespace rt {
struct Sprite;
struct Template;
class SceneObject;
class Text;
class Transform;
} // namespace rt

class EffectSpawner : public rt::Component {
public:
    // Filled by the scene.
    // Parent of explosions and score pop-ups.
    rt::SceneObject* GameScreen = nullptr;
    // Explosion, power created, spark, power mark, power glow, star streak.
    std::array<const rt::Template*, 6> EffectTemplates{};
    // Score pop-ups: below 10 (zero and negative too), 10 to 99, 100 to 999.
    std::array<const rt::Template*, 3> ScoreEffectTemplates{};
    // Digit sprites, index = digit value.
    std::array<const rt::Sprite*, 10> number{};
    rt::Text* LevelText = nullptr;
    rt::Text* TargetScoreText = nullptr;
    rt::Text* ScoreText = nullptr;
    // Counts the score text up to each new score; without one the text jumps to it.
    ScoreCount* ScoreCounter = nullptr;
    rt::Transform* TopBar = nullptr;

    void Blast(rt::SceneObject& obj);
    void makePowerFruit(rt::SceneObject& obj);
    void BlastPark(rt::SceneObject& obj);
    // Power 1: row mark; 2: column mark; 3: both; then the glow, whatever the power.
    void SpawnEffectPower(int power, rt::SceneObject& Fruit);
    // Star streaks under `parent` at `localpos` (a world position) just nearer the viewer.
    void DestroyEffectPower(rt::SceneObject& parent, int power, rt::Vec3 localpos);
    // Shows the pop-up of `score` points over `obj`.
    // The score text is refreshed later, by the settle pass.
    void ScoreSpawn(rt::SceneObject& obj, int score);

    void SetTextLevel();
    void SetTextTargetScore();
    void SetTextScore();

    // Bound to the HUD's pause control: the click, then the pause.
    void PauseGame();

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

private:
    void SpawnEffect(const rt::Template& effect, rt::SceneObject& target, float lifetime);
    rt::SceneObject& AttachEffect(const rt::Template& effect, rt::SceneObject& target,
                                  rt::Vec3 angles);
    void RowMark(rt::SceneObject& fruit);
    void ColumnMark(rt::SceneObject& fruit);
    void Glow(rt::SceneObject& fruit);
    void StarStreak(rt::SceneObject& parent, rt::Vec3 position, rt::Vec3 angles);
    void SetDigit(rt::SceneObject& popup, int slot, int digit);
    void PlaceTopBar();
    void RequestPause();

    rt::SceneObject* tmp = nullptr;
    const float BLAST_TIME = 0.5f;
    const float BAST_ADD_POWER = 0.567f;
    const float BAST_PARK_TIME = 0.371f;
    const float FIRE_STAR_TiME = 1.0f;
    static constexpr float kReducedStreakShare = 0.4f;
    const float SCORE_NUMBER_TIME = 0.667f;
};
