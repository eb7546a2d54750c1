/*
 * Builds animation clips as keyframes of time and value, each returned by value. A track names the
 * child it moves by path, an empty path being the object the animation sits on, and a uniform
 * scale is written as an X and a Y track with the same keys. Looping clips end on the values they
 * start with, so the wrap shows no jump; the exception is tutorialDrag(), which makes its jump
 * while transparent.
 */
#include "scenes/Clips.h"

namespace clips {

namespace {

using rt::AnimClip;
using rt::AnimProperty;

// A uniform scale track pair: the same keys for x and y.
AnimClip& scale(AnimClip& c, const std::string& path, std::vector<rt::Keyframe> keys) {
    // Keys are copied into the X track first and moved into the Y track second; the other way
    // round, X could get an emptied list.
    c.track(path, AnimProperty::ScaleX, keys);
    return c.track(path, AnimProperty::ScaleY, std::move(keys));
}

} // namespace

AnimClip fruitSelected() {
    AnimClip c{.name = "FruitSelected", .length = 0.8f, .loop = true};
    scale(c, "", {{0.0f, 1.0f}, {0.4f, 1.12f}, {0.8f, 1.0f}});
    c.track("", AnimProperty::ColorA, {{0.0f, 0.85f}, {0.4f, 1.0f}, {0.8f, 0.85f}});
    return c;
}

AnimClip fruitLanded() {
    AnimClip c{.name = "fruit", .length = 0.28f};
    // X and Y lean opposite ways until they settle at 1: 1.14 by 0.84 at the start, then 0.94 by
    // 1.07 at 0.1 s. The path must match the child that buildFruit() names "render".
    c.track("render", AnimProperty::ScaleX,
            {{0.0f, 1.14f}, {0.1f, 0.94f}, {0.2f, 1.03f}, {0.28f, 1.0f}});
    c.track("render", AnimProperty::ScaleY,
            {{0.0f, 0.84f}, {0.1f, 1.07f}, {0.2f, 0.98f}, {0.28f, 1.0f}});
    return c;
}

AnimClip warning() {
    AnimClip c{.name = "Warning", .length = 0.7f, .loop = true};
    scale(c, "", {{0.0f, 1.0f}, {0.2f, 1.15f}, {0.7f, 1.0f}});
    c.track("", AnimProperty::ColorA, {{0.0f, 1.0f}, {0.35f, 0.75f}, {0.7f, 1.0f}});
    return c;
}

AnimClip buttonPress() {
    AnimClip c{.name = "ButtonPress", .length = 0.08f};
    scale(c, "", {{0.0f, 1.0f}, {0.08f, 0.9f}});
    return c;
}

AnimClip buttonCancel() {
    AnimClip c{.name = "ButtonCancel", .length = 0.18f};
    // Starts at 0.9, the scale buttonPress() ends on, so letting go after a full press continues
    // without a jump.
    scale(c, "", {{0.0f, 0.9f}, {0.1f, 1.06f}, {0.18f, 1.0f}});
    return c;
}

AnimClip buttonUp() {
    AnimClip c = buttonCancel();
    c.name = "ButtonUp";
    return c;
}

AnimClip buttonTap() {
    AnimClip c{.name = "Tap", .length = 0.26f};
    scale(c, "", {{0.0f, 1.0f}, {0.07f, 0.88f}, {0.17f, 1.06f}, {0.26f, 1.0f}});
    return c;
}

AnimClip currentPulse() {
    AnimClip c{.name = "CurrentPulse", .length = 1.4f, .loop = true};
    scale(c, "", {{0.0f, 0.97f}, {0.7f, 1.07f}, {1.4f, 0.97f}});
    c.track("", AnimProperty::ColorA, {{0.0f, 1.0f}, {0.7f, 0.45f}, {1.4f, 1.0f}});
    return c;
}

AnimClip winEntrance(rt::Callback done) {
    AnimClip c{.name = "WinEnter", .length = 0.45f};
    scale(c, "", {{0.0f, 0.3f}, {0.3f, 1.08f}, {0.45f, 1.0f}});
    c.track("", AnimProperty::ColorA, {{0.0f, 0.0f}, {0.2f, 1.0f}});
    // The callback sits at the clip's full length, when the scale has reached 1; a change of
    // length must move this event too.
    c.event(0.45f, std::move(done));
    return c;
}

AnimClip starPop() {
    AnimClip c{.name = "StarPop", .length = 0.35f};
    scale(c, "", {{0.0f, 0.0f}, {0.22f, 1.3f}, {0.35f, 1.0f}});
    c.track("", AnimProperty::RotationZ, {{0.0f, -40.0f}, {0.35f, 0.0f}});
    return c;
}

AnimClip explosion() {
    AnimClip c{.name = "Explosion", .length = kExplosionSeconds};
    scale(c, "", {{0.0f, 0.4f}, {0.18f, 1.15f}, {kExplosionSeconds, 1.35f}});
    // The last key uses the shared length constant, so alpha reaches 0 just as the clip ends; the
    // fixed inner keys must stay below that constant.
    c.track("", AnimProperty::ColorA, {{0.0f, 1.0f}, {0.25f, 0.9f}, {kExplosionSeconds, 0.0f}});
    return c;
}

AnimClip powerBurst() {
    AnimClip c{.name = "PowerBurst", .length = kPowerBurstSeconds};
    scale(c, "", {{0.0f, 0.3f}, {0.25f, 1.2f}, {kPowerBurstSeconds, 1.45f}});
    c.track("", AnimProperty::RotationZ, {{0.0f, 0.0f}, {kPowerBurstSeconds, 60.0f}});
    c.track("", AnimProperty::ColorA, {{0.0f, 1.0f}, {0.3f, 1.0f}, {kPowerBurstSeconds, 0.0f}});
    return c;
}

AnimClip spark() {
    AnimClip c{.name = "Spark", .length = kSparkSeconds};
    scale(c, "", {{0.0f, 0.5f}, {0.15f, 1.1f}, {kSparkSeconds, 1.2f}});
    c.track("", AnimProperty::ColorA, {{0.0f, 1.0f}, {kSparkSeconds, 0.0f}});
    return c;
}

AnimClip starStreak() {
    AnimClip c{.name = "StarStreak", .length = kStarStreakSeconds};
    c.track("", AnimProperty::ScaleX, {{0.0f, 0.15f}, {0.3f, 1.0f}, {kStarStreakSeconds, 1.1f}});
    c.track("", AnimProperty::ColorA,
            {{0.0f, 0.0f}, {0.12f, 1.0f}, {0.6f, 1.0f}, {kStarStreakSeconds, 0.0f}});
    return c;
}

AnimClip scorePop() {
    AnimClip c{.name = "ScorePop", .length = kScorePopSeconds};
    c.track("body", AnimProperty::PositionY, {{0.0f, 0.0f}, {kScorePopSeconds, 0.55f}});
    scale(c, "body", {{0.0f, 0.5f}, {0.12f, 1.2f}, {0.22f, 1.0f}});
    return c;
}

AnimClip powerGlow() {
    AnimClip c{.name = "Glow", .length = 1.0f, .loop = true};
    scale(c, "", {{0.0f, 0.92f}, {0.5f, 1.08f}, {1.0f, 0.92f}});
    c.track("", AnimProperty::ColorA, {{0.0f, 0.65f}, {0.5f, 1.0f}, {1.0f, 0.65f}});
    return c;
}

AnimClip tutorialDrag() {
    // In canvas units from the first fruit of the chain drawn on the tutorial panel: down the
    // diagonal, across, up again, then the finger lifts and comes back unseen.
    AnimClip c{.name = "TutorialDrag", .length = 2.2f, .loop = true};
    // Holds on the first fruit for 0.3 s, then moves 84 units in each 0.4 s step; with the Y keys
    // this visits {-126, 0}, {-42, -84}, {42, -84} and {126, 0}.
    c.track("", AnimProperty::PositionX,
            {{0.0f, -126.0f},
             {0.3f, -126.0f},
             {0.7f, -42.0f},
             {1.1f, 42.0f},
             {1.5f, 126.0f},
             {2.2f, 126.0f}});
    c.track(
        "", AnimProperty::PositionY,
        {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.7f, -84.0f}, {1.1f, -84.0f}, {1.5f, 0.0f}, {2.2f, 0.0f}});
    // Alpha is 0 from 1.9 s to the end and again at the start, which hides the X jump from 126
    // back to -126 at the wrap.
    c.track("", AnimProperty::ColorA,
            {{0.0f, 0.0f}, {0.25f, 1.0f}, {1.6f, 1.0f}, {1.9f, 0.0f}, {2.2f, 0.0f}});
    scale(c, "", {{0.0f, 1.1f}, {0.3f, 0.95f}, {1.5f, 0.95f}, {1.7f, 1.1f}});
    return c;
}

} // namespace clips
