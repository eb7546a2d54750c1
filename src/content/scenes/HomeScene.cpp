#include "scenes/HomeScene.h"

#include "navigation/Home.h"
#include "runtime/Collider.h"
#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "runtime/Widgets.h"
#include "scenes/AssetNames.h"
#include "scenes/Backdrop.h"
#include "scenes/Builders.h"
#include "scenes/Clips.h"
#include "scenes/ScreenFitting.h"
#include "scenes/SettingsPanelScene.h"

namespace scenes {

namespace {

constexpr float kPixelsPerUnit = 128.0f;
// Design sizes of the art, in pixels.
constexpr rt::Vec2 kPlaySize{300.0f, 130.0f};
constexpr float kSwitchSide = 110.0f;
constexpr rt::Vec2 kDailySize{240.0f, 96.0f};
constexpr float kRecordsSide = 100.0f;
// The settings gear, and how far its middle sits from the top-right corner, in canvas units.
constexpr float kGearSide = 100.0f;
constexpr float kGearInset = 72.0f;
// The middle of the buttons' group: the play button's top to the switches' bottom.
constexpr rt::Vec2 kButtonsAt{360.0f, 945.0f};

// A design-screen point (pixels, y down from the top-left) in the world of the default camera.
rt::Vec3 worldAt(rt::Vec2 design, float z) {
    return {(design.x - 360.0f) / kPixelsPerUnit, (640.0f - design.y) / kPixelsPerUnit, z};
}

// A picture at a design-screen point, placed in `group`, a fitted holder at `groupAt`.
rt::SceneObject& picture(rt::World& w, const char* name, assets::Name art, rt::Vec2 at, int order,
                         rt::SceneObject& group, rt::Vec2 groupAt) {
    auto& o = w.create(name, &group);
    const rt::Vec3 p = worldAt(at, 1.0f);
    const rt::Vec3 origin = worldAt(groupAt, 0.0f);
    o.transform().setLocalPosition({p.x - origin.x, p.y - origin.y, p.z});
    drawn(o, art, order);
    return o;
}

// A touch button: its picture, its collider and the tap the dispatcher plays on release.
template <class Collider, class Shape>
rt::SceneObject& tapButton(rt::World& w, const char* name, assets::Name art, rt::Vec2 at,
                           Shape shape, rt::SceneObject& group) {
    auto& o = picture(w, name, art, at, 10, group, kButtonsAt);
    o.add<Collider>(shape);
    auto& tap = o.add<rt::Animation>();
    tap.playOnEnable = false;
    tap.addClip(clips::buttonTap());
    return o;
}

void buildHome(rt::World& w) {
    addBackdrop(w, "Backdrop", assets::kHomeBackdrop);
    // The title and the buttons each grow and shrink about their own middle: on a 3:4 screen
    // both stay whole and apart, where one holder at the centre would push the title off the top.
    auto& title = addWidthFit(w, "TitleFit", worldAt(kHomeLogoAt, 0.0f));
    picture(w, "Logo", assets::kLogo, kHomeLogoAt, 0, title, kHomeLogoAt);
    auto& buttons = addWidthFit(w, "ButtonsFit", worldAt(kButtonsAt, 0.0f));
    tapButton<rt::BoxCollider2D>(w, "play", assets::kButtonPlay, kHomePlayAt,
                                 kPlaySize * (1.0f / kPixelsPerUnit), buttons);
    const float radius = kSwitchSide * 0.5f / kPixelsPerUnit;
    auto& sound = tapButton<rt::CircleCollider2D>(w, "sound", assets::kSwitches[0], kHomeSoundAt,
                                                  radius, buttons);
    auto& music = tapButton<rt::CircleCollider2D>(w, "music", assets::kSwitches[2], kHomeMusicAt,
                                                  radius, buttons);
    tapButton<rt::BoxCollider2D>(w, "daily", assets::kButtonDaily, kHomeDailyAt,
                                 kDailySize * (1.0f / kPixelsPerUnit), buttons);
    // The corner button stays in the corner: it is made in a fitted holder of its own.
    auto& corner = addWidthFit(w, "RecordsFit", worldAt(kHomeRecordsAt, 0.0f));
    auto& records =
        picture(w, "records", assets::kButtonRecords, kHomeRecordsAt, 10, corner, kHomeRecordsAt);
    records.add<rt::CircleCollider2D>(kRecordsSide * 0.5f / kPixelsPerUnit);
    auto& tap = records.add<rt::Animation>();
    tap.playOnEnable = false;
    tap.addClip(clips::buttonTap());
    auto& home = w.create("Home").add<Home>();
    home.SoundSprite = {sound.get<rt::SpriteRenderer>(), music.get<rt::SpriteRenderer>()};
    // The gear keeps to the top-right corner on every shape; its panel covers the title.
    auto& canvas = w.create("Canvas");
    canvas.add<rt::Canvas>();
    SettingsPanel& settings = buildSettingsPanel(w, canvas, false);
    settingsButton(w, canvas, {1.0f, 1.0f}, {-kGearInset, -kGearInset}, kGearSide, settings);
}

} // namespace

void registerHomeScene(rt::World& world) {
    world.registerScene(kHomeScene, buildHome);
}

} // namespace scenes
