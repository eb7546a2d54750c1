#include "scenes/MapsScene.h"

#include "audio/AudioObjects.h"
#include "levelmap/GroupMap.h"
#include "levelmap/GroupMoveControl.h"
#include "runtime/Animation.h"
#include "runtime/Collider.h"
#include "runtime/Engine.h"
#include "runtime/Renderers.h"
#include "runtime/Widgets.h"
#include "scenes/AssetNames.h"
#include "scenes/Backdrop.h"
#include "scenes/ButtonDispatcher.h"
#include "scenes/Clips.h"
#include "scenes/MapTemplates.h"

namespace scenes {

namespace {

constexpr float kPixelsPerUnit = 128.0f;
// Over the pages and their tiles.
constexpr int kButtonOrder = 20;

rt::Vec3 worldAt(rt::Vec2 design, float z) {
    return {(design.x - 360.0f) / kPixelsPerUnit, (640.0f - design.y) / kPixelsPerUnit, z};
}

// The dispatcher's "back": its picture, its collider and the tap played on release.
void addBackButton(rt::World& w) {
    auto& back = w.create("back");
    back.transform().setLocalPosition(worldAt(kMapBackAt, 0.0f));
    back.add<rt::SpriteRenderer>(rt::engine().sprites().get(assets::kButtonBack))
        .setSortingOrder(kButtonOrder);
    back.add<rt::CircleCollider2D>(kMapButtonSide * 0.5f / kPixelsPerUnit);
    auto& tap = back.add<rt::Animation>();
    tap.playOnEnable = false;
    tap.addClip(clips::buttonTap());
}

// A widget page button placed by its centre; hidden and shown by the map control.
rt::SceneObject& pageButton(rt::World& w, const char* name, rt::SceneObject& canvas,
                            assets::Name art, rt::Vec2 centre, rt::Callback click) {
    auto& o = w.create(name, &canvas);
    auto& rect = o.add<rt::WidgetRect>();
    rect.anchor = {0.0f, 1.0f};
    rect.size = {kMapButtonSide, kMapButtonSide};
    o.transform().setLocalPosition({centre.x, -centre.y, 0.0f});
    o.add<rt::Image>().setSprite(rt::engine().sprites().get(art));
    o.add<rt::Button>().onClick = std::move(click);
    return o;
}

void buildMaps(rt::World& w) {
    addAudioObjects(w);
    addButtonController(w);
    addBackdrop(w, "Backdrop", assets::kMapBackdrop);

    // The strip starts at x = 0 unscaled, so page p shows when the strip is at -5.7 p.
    auto& strip = w.create("Pages");
    strip.add<GroupMap>();

    auto& control = w.create("GroupMoveControl").add<GroupMoveControl>();
    control.m_tranform = &strip.transform();
    control.Group = w.addTemplate(pageTemplate());
    control.MapObj = w.addTemplate(tileTemplate());

    auto& canvas = w.create("Canvas");
    canvas.add<rt::Canvas>();
    control.ButtonPreview =
        &pageButton(w, "PagePrevious", canvas, assets::kButtonPagePrevious, kMapPreviousAt,
                    rt::Callback::bind<&GroupMoveControl::MoveToBack>(control));
    control.ButtonNext = &pageButton(w, "PageNext", canvas, assets::kButtonPageNext, kMapNextAt,
                                     rt::Callback::bind<&GroupMoveControl::MoveToNext>(control));

    addBackButton(w);
}

} // namespace

void registerMapsScene(rt::World& world) {
    world.registerScene(kMapsScene, buildMaps);
}

} // namespace scenes
