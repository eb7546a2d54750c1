// The win panel's script: fills in the play's score, the target and the level's best score as the
// panel opens, then brings in the level's stars one by one; the celebration and the happy bear
// come when the panel's entrance animation ends (through CompleteWinAnimation).
//
// The stars shown are the record's after this win: the best of every win of the level, which is
// not always this play's count.
#pragma once

#include "runtime/Component.h"
#include "runtime/Sequence.h"

#include <array>
#include <cstdint>

namespace rt {
class SceneObject;
class Text;
} // namespace rt

class WinUI : public rt::Component {
public:
    // The panel waits this long after opening before the first star, then this long per star.
    static constexpr double STAR_DELAY = 1.2;
    static constexpr double STAR_INTERVAL = 0.5;
    // The panel's own entrance and one star's pop, as long as their clips.
    static constexpr double ENTRANCE_SECONDS = 0.45;
    static constexpr double STAR_POP_SECONDS = 0.35;

    // From the panel's opening until its entrance is over and the last of `stars` has popped.
    static double entranceSeconds(std::int32_t stars);

    // Set in the scene. Each star has an animation component that plays when enabled; the stars,
    // the celebration and the bear are inactive until shown.
    std::array<rt::SceneObject*, 3> star{};
    rt::Text* ScoreText = nullptr;
    rt::Text* ScoreTargetText = nullptr;
    rt::Text* ScoreHightText = nullptr;
    rt::SceneObject* celebration = nullptr;
    rt::SceneObject* HappyBear = nullptr;
    // The row of menu, retry and next. On the last level's win there is nothing next: "next"
    // goes, the row moves by ButtonRowShift (canvas units) to centre what is left, and the line
    // that the game is complete, with the total of stars, shows.
    rt::SceneObject* ButtonRow = nullptr;
    rt::SceneObject* NextButton = nullptr;
    float ButtonRowShift = 0.0f;
    rt::SceneObject* GameComplete = nullptr;
    rt::Text* TotalStarsText = nullptr;

    // The entrance animation has ended: the celebration, then the bear.
    void WinAnimationDone();

protected:
    // The panel's first frame is the moment the level timer shows it.
    void onFirstFrame() override;

private:
    rt::Sequence opening();
    rt::Sequence StarAnimation(std::int32_t s);
    void SetNumber(std::int32_t score);
    void SetNumberTarget(std::int32_t score);
    void SetNumberHiScore(std::int32_t score);
    void showGameComplete(bool complete);

    std::int32_t GameScore = 0;
};
