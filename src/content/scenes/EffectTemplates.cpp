/*
 * Registers the play scene's effect and score pop-up templates with the world and returns pointers
 * to them together with the digit sprites. A template here is a name and a build function;
 * renderers and animations come into being only when that function runs on an object. The position
 * of an entry in its array is what identifies it to the spawner, so entries must not be reordered
 * on their own.
 */
#include "scenes/EffectTemplates.h"

#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "scenes/AssetNames.h"
#include "scenes/Builders.h"
#include "scenes/Clips.h"

#include <string>
#include <vector>

namespace scenes {

namespace {

// One sprite, and its clip (if any) playing from the moment it is made.
rt::Template effect(std::string name, assets::Name picture, int order,
                    rt::AnimClip (*clip)() = nullptr) {
    // The captures are by value because the function runs after this call has returned; the clip
    // itself is made afresh for each object.
    return {.name = std::move(name), .build = [picture, order, clip](rt::SceneObject& o) {
                drawn(o, picture, order);
                if (clip) {
                    o.add<rt::Animation>().addClip(clip());
                }
            }};
}

// The clip moves "body", so the spawner is free to place the pop-up itself.
rt::Template scorePopup(std::string name, assets::Name base, std::vector<float> slots) {
    return {.name = std::move(name), .build = [base, slots](rt::SceneObject& o) {
                auto& body = o.world().create("body", &o);
                drawn(body, base, kScoreOrder);
                // The digit renderers get a place and an order here but no sprite. With no slots,
                // as for ScoreSmall, the loop makes none; ScoreHundreds gets digit0 at about -0.2
                // and digit1 at 0.
                for (std::size_t i = 0; i < slots.size(); ++i) {
                    auto& digit = o.world().create("digit" + std::to_string(i), &body);
                    digit.transform().setLocalPosition({slots[i], 0.0f, 0.0f});
                    digit.add<rt::SpriteRenderer>().setSortingOrder(kScoreOrder + 1);
                }
                o.add<rt::Animation>().addClip(clips::scorePop());
            }};
}

} // namespace

EffectTemplateSet addEffectTemplates(rt::World& world) {
    EffectTemplateSet set;
    set.effects = {
        world.addTemplate(effect("Explosion", assets::kExplosion, kBlastOrder, clips::explosion)),
        world.addTemplate(
            effect("PowerBurst", assets::kPowerBurst, kBlastOrder, clips::powerBurst)),
        world.addTemplate(effect("Spark", assets::kSpark, kBlastOrder, clips::spark)),
        world.addTemplate(effect("PowerMark", assets::kPowerMark, kMarkOrder)),
        world.addTemplate(effect("PowerGlow", assets::kPowerGlow, kGlowOrder, clips::powerGlow)),
        world.addTemplate(
            effect("StarStreak", assets::kStarStreak, kStreakOrder, clips::starStreak)),
    };
    set.scores = {
        world.addTemplate(scorePopup("ScoreSmall", assets::kScoreBase[0], {})),
        world.addTemplate(scorePopup("ScoreTens", assets::kScoreBase[1], {kTensSlot})),
        world.addTemplate(scorePopup("ScoreHundreds", assets::kScoreBase[2],
                                     {kHundredsSlots[0], kHundredsSlots[1]})),
    };
    for (std::size_t i = 0; i < set.digits.size(); ++i) {
        set.digits[i] = rt::services::sprites().get(assets::kDigits[i]);
    }
    return set;
}

} // namespace scenes
