/*
 * Turns events on the board into scene objects and fills the HUD's level, target and score texts.
 * Explosions and score pop-ups are parented to GameScreen and destroyed after a fixed time, while
 * a power fruit's marks and glow are parented to the fruit and get no lifetime here. Effects are
 * picked from EffectTemplates by fixed index, so the scene must fill that array completely and in
 * order before the first effect is asked for. The component enters itself in the session context
 * when created and withdraws when destroyed.
 */
#include "effects/EffectSpawner.h"

#include "audio/Sound.h"
#include "hud/ScoreCount.h"
#include "navigation/ButtonActionController.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "rules/Board.h"
#include "runtime/Camera.h"
#include "runtime/GameServices.h"
#include "runtime/Log.h"
#include "runtime/Renderers.h"
#include "runtime/Widgets.h"
#include "runtime/World.h"
#include "session/Context.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr rt::Vec3 kNoTurn{0.0f, 0.0f, 0.0f};
// A single mark template and a single streak template serve both directions: unturned for a row,
// turned 90 degrees about z for a column.
constexpr rt::Vec3 kQuarterTurn{0.0f, 0.0f, 90.0f};

// Marks sit just behind their fruit, the glow behind the marks; streaks run just in front.
constexpr float kMarkDepth = 0.03f;
constexpr float kGlowDepth = 0.04f;
constexpr float kStreakShift = -0.02f;
// Pop-ups float in front of the whole board.
constexpr float kScoreDepth = -3.0f;

// A pop-up has three places; the chain rules stay far below this.
constexpr int kLargestShownScore = 999;

} // namespace

void EffectSpawner::onCreate() {
    game::take(game::context().parts.effects, this);
    PlaceTopBar();
}

void EffectSpawner::onFirstFrame() {
    // The session began when the scene was made: its level, target and score are in.
    SetTextLevel();
    SetTextTargetScore();
    SetTextScore();
}

void EffectSpawner::onDestroy() {
    game::release(game::context().parts.effects, this);
}

void EffectSpawner::PlaceTopBar() {
    // The middle of the view, 2.5% of its height below the top edge, so the bar follows the top of
    // the screen whatever its shape.
    const rt::Vec3 p = rt::services::camera().viewportToWorld({0.5f, 0.975f, 0.0f});
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    rt::log(std::string("ScreenToViewportPoint pos ") + text);
    if (TopBar) {
        TopBar->setLocalPosition({p.x, p.y + 0.05f, 0.0f});
    }
}

void EffectSpawner::SpawnEffect(const rt::Template& effect, rt::SceneObject& target,
                                float lifetime) {
    // tmp only carries an object through the current call: each method that reads it assigns it
    // first, so nothing may rely on it between calls.
    tmp = &world().instantiate(effect, target.transform().position(), effect.eulerAngles);
    tmp->setParent(GameScreen, true);
    // Set after the parenting, because keeping the world placement under a new parent can change
    // the local scale.
    tmp->transform().setLocalScale(effect.scale);
    world().destroy(tmp, lifetime);
}

rt::SceneObject& EffectSpawner::AttachEffect(const rt::Template& effect, rt::SceneObject& target,
                                             rt::Vec3 angles) {
    rt::SceneObject& o =
        world().instantiate(effect, target.transform().position(), effect.eulerAngles);
    o.setParent(&target, true);
    o.transform().setLocalScale(effect.scale);
    // Replaces the placement kept from the world: the effect is centred on its target, 0.03 behind
    // it. The angles that follow likewise replace the template's own.
    o.transform().setLocalPosition({0.0f, 0.0f, kMarkDepth});
    o.transform().setEulerAngles(angles);
    tmp = &o;
    return o;
}

void EffectSpawner::Blast(rt::SceneObject& obj) {
    SpawnEffect(*EffectTemplates[0], obj, BLAST_TIME);
}

void EffectSpawner::makePowerFruit(rt::SceneObject& obj) {
    SpawnEffect(*EffectTemplates[1], obj, BAST_ADD_POWER);
}

void EffectSpawner::BlastPark(rt::SceneObject& obj) {
    SpawnEffect(*EffectTemplates[2], obj, BAST_PARK_TIME);
}

void EffectSpawner::RowMark(rt::SceneObject& fruit) {
    AttachEffect(*EffectTemplates[3], fruit, kNoTurn);
}

void EffectSpawner::ColumnMark(rt::SceneObject& fruit) {
    AttachEffect(*EffectTemplates[3], fruit, kQuarterTurn);
}

void EffectSpawner::Glow(rt::SceneObject& fruit) {
    // Keeps the scale it gets from keeping its world placement under the fruit.
    tmp = &world().instantiate(*EffectTemplates[4]);
    tmp->setParent(&fruit, true);
    // Only the local position is reset, which centres the glow a little deeper than the marks, so
    // they stay visible over it.
    tmp->transform().setLocalPosition({0.0f, 0.0f, kGlowDepth});
}

void EffectSpawner::StarStreak(rt::SceneObject& parent, rt::Vec3 position, rt::Vec3 angles) {
    rt::SceneObject& streak = AttachEffect(*EffectTemplates[5], parent, angles);
    // A world position, overriding the centred local offset that AttachEffect has just given.
    streak.transform().setPosition(position);
    // Under reduced motion the streak is gone before it has flown far.
    world().destroy(&streak, settings::reducedMotion() ? FIRE_STAR_TiME * kReducedStreakShare
                                                       : FIRE_STAR_TiME);
}

void EffectSpawner::SpawnEffectPower(int power, rt::SceneObject& Fruit) {
    // Two separate tests rather than an either-or: Cross passes both and gets a row mark and a
    // column mark.
    if (power == rules::code(rules::Power::Row) || power == rules::code(rules::Power::Cross)) {
        RowMark(Fruit);
    }
    if (power == rules::code(rules::Power::Column) || power == rules::code(rules::Power::Cross)) {
        ColumnMark(Fruit);
    }
    Glow(Fruit);
}

void EffectSpawner::DestroyEffectPower(rt::SceneObject& parent, int power, rt::Vec3 localpos) {
    // The smaller z brings the streak 0.02 nearer the viewer than the given position.
    const rt::Vec3 at{localpos.x, localpos.y, localpos.z + kStreakShift};
    if (power == rules::code(rules::Power::Row) || power == rules::code(rules::Power::Cross)) {
        StarStreak(parent, at, kNoTurn);
    }
    if (power == rules::code(rules::Power::Column) || power == rules::code(rules::Power::Cross)) {
        StarStreak(parent, at, kQuarterTurn);
    }
}

// Puts one digit sprite in the place numbered `slot`, counted from 0 in child order. A missing
// place, or one without a sprite renderer, is left alone. `digit` indexes the sprite array
// directly, so it must be 0 to 9.
void EffectSpawner::SetDigit(rt::SceneObject& popup, int slot, int digit) {
    // The digits ride on the pop-up's "body", which its clip moves; a bare pop-up holds them.
    rt::SceneObject* carrier = popup.findChild("body");
    if (!carrier) {
        carrier = &popup;
    }
    rt::SceneObject* place = slot < carrier->childCount() ? carrier->child(slot) : nullptr;
    if (!place) {
        return;
    }
    if (auto* r = place->get<rt::SpriteRenderer>()) {
        r->setSprite(number[static_cast<std::size_t>(digit)]);
    }
}

void EffectSpawner::ScoreSpawn(rt::SceneObject& obj, int score) {
    // Chosen from the score before it is capped, so anything from 100 up takes the three-place
    // template.
    const std::size_t kind = score >= 100 ? 2 : score >= 10 ? 1 : 0;
    const rt::Vec3 at = obj.transform().position();
    tmp =
        &world().instantiate(*ScoreEffectTemplates[kind], at, ScoreEffectTemplates[2]->eulerAngles);

    const int shown = std::min(score, kLargestShownScore);
    // Only the places before the last are written; the last keeps what the template shows. 250
    // puts 2 in slot 0 and 250 % 100 / 10 = 5 in slot 1; 40 puts 4 in slot 0; a score below 10
    // writes nothing. 1234 is capped to 999 and writes 9 and 9.
    if (kind == 2) {
        SetDigit(*tmp, 0, shown / 100);
        SetDigit(*tmp, 1, shown % 100 / 10);
    } else if (kind == 1) {
        SetDigit(*tmp, 0, shown % 100 / 10);
    }

    tmp->setParent(GameScreen, true);
    // Set after the parenting so that the world position wins: over the target in x and y, but at
    // a fixed depth in front of the board.
    tmp->transform().setPosition({at.x, at.y, kScoreDepth});
    world().destroy(tmp, SCORE_NUMBER_TIME);
}

void EffectSpawner::SetTextLevel() {
    // A daily play shows a word and never reads its record; any other play must have one, since it
    // is dereferenced here.
    LevelText->setText(game::play().daily() ? std::string("Daily")
                                            : std::to_string(game::play().record()->Level));
}

void EffectSpawner::SetTextTargetScore() {
    TargetScoreText->setText(std::to_string(game::play().target()));
}

void EffectSpawner::SetTextScore() {
    // With a counter set, ScoreText is not written here, so the two never compete within this
    // call.
    if (ScoreCounter != nullptr) {
        ScoreCounter->countTo(game::play().score());
        return;
    }
    ScoreText->setText(std::to_string(game::play().score()));
}

void EffectSpawner::PauseGame() {
    // The sound part may be absent; the pause goes ahead without the click.
    if (game::context().parts.sound != nullptr) {
        game::context().parts.sound->click();
    }
    RequestPause();
}

void EffectSpawner::RequestPause() {
    ButtonActionController::pause();
}
