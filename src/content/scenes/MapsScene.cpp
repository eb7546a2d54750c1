#include "scenes/MapsScene.h"

#include "layout/MultiResolution.h"
#include "levelmap/GroupMap.h"
#include "levelmap/GroupMoveControl.h"
#include "levelmap/MapProgress.h"
#include "levelmap/PageDots.h"
#include "runtime/Animation.h"
#include "runtime/Collider.h"
#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "runtime/Widgets.h"
#include "scenes/AssetNames.h"
#include "scenes/AudioObjects.h"
#include "scenes/Backdrop.h"
#include "scenes/ButtonDispatcher.h"
#include "scenes/ChapterSky.h"
#include "scenes/Clips.h"
#include "scenes/MapTemplates.h"
#include "scenes/ScreenFitting.h"

namespace scenes {

namespace {

constexpr float kPixelsPerUnit = 128.0f;
// Over the pages and their tiles.
constexpr int kButtonOrder = 20;
// The top edge of the view, in world units.
constexpr float kTopEdge = 5.0f;

rt::Vec3 worldAt(rt::Vec2 design, float z) {
    return {(design.x - 360.0f) / kPixelsPerUnit, (640.0f - design.y) / kPixelsPerUnit, z};
}

// A touch button the dispatcher knows by name: its picture, its collider and the tap played on
// release. It hangs from the top edge of the screen, in `fit`, made at `scale`.
template <class Collider, class Shape>
void addTopButton(rt::World& w, rt::SceneObject& fit, const char* name, assets::Name art,
                  rt::Vec2 design, Shape shape, float scale) {
    auto& button = w.create(name, &fit);
    const rt::Vec3 at = worldAt(design, 0.0f);
    button.transform().setLocalPosition({at.x, at.y - kTopEdge, at.z});
    button.transform().setLocalScale({scale, scale, 1.0f});
    button.add<rt::SpriteRenderer>(rt::services::sprites().get(art)).setSortingOrder(kButtonOrder);
    button.add<Collider>(shape);
    auto& tap = button.add<rt::Animation>();
    tap.playOnEnable = false;
    tap.addClip(clips::buttonTap());
}

// The dispatcher's "back", and "daily" beside it, a little smaller than on the title.
void addTopButtons(rt::World& w, rt::SceneObject& fit, float scale) {
    addTopButton<rt::CircleCollider2D>(w, fit, "back", assets::kButtonBack, kMapBackAt,
                                       kMapButtonSide * 0.5f / kPixelsPerUnit, scale);
    constexpr float kDailyScale = 0.8f;
    addTopButton<rt::BoxCollider2D>(w, fit, "daily", assets::kButtonDaily, kMapDailyAt,
                                    rt::Vec2{240.0f, 96.0f} * (1.0f / kPixelsPerUnit),
                                    scale * kDailyScale);
}

// A widget page button placed by its centre on the design screen; hidden and shown by the map
// control. Anchored to the bottom middle, so that on a taller or wider canvas it stays below
// the page, either side of the middle.
rt::SceneObject& pageButton(rt::World& w, const char* name, rt::SceneObject& canvas,
                            assets::Name art, rt::Vec2 centre, rt::Callback click) {
    auto& o = w.create(name, &canvas);
    auto& rect = o.add<rt::WidgetRect>();
    rect.anchor = {0.5f, 0.0f};
    rect.size = {kMapButtonSide, kMapButtonSide};
    o.transform().setLocalPosition({centre.x - rt::Canvas::kReferenceWidth * 0.5f,
                                    rt::Canvas::kReferenceHeight - centre.y, 0.0f});
    o.add<rt::Image>().setSprite(rt::services::sprites().get(art));
    o.add<rt::Button>().onClick = std::move(click);
    return o;
}

// A canvas widget of `size` placed by its centre on the design screen and hung from `anchor`
// (0..1 of the canvas, y up), so that on another shape it keeps to that edge.
rt::SceneObject& canvasWidget(rt::World& w, const char* name, rt::SceneObject& parent,
                              rt::Vec2 anchor, rt::Vec2 centre, rt::Vec2 size) {
    auto& o = w.create(name, &parent);
    auto& rect = o.add<rt::WidgetRect>();
    rect.anchor = anchor;
    rect.size = size;
    o.transform().setLocalPosition(
        {centre.x - rt::Canvas::kReferenceWidth * anchor.x,
         rt::Canvas::kReferenceHeight - centre.y - rt::Canvas::kReferenceHeight * anchor.y, 0.0f});
    return o;
}

// A child widget of `size` at `at` (canvas units from its parent's middle).
rt::SceneObject& childWidget(rt::World& w, const char* name, rt::SceneObject& parent, rt::Vec2 at,
                             rt::Vec2 size) {
    auto& o = w.create(name, &parent);
    o.add<rt::WidgetRect>().size = size;
    o.transform().setLocalPosition({at.x, at.y, 0.0f});
    return o;
}

rt::Text& label(rt::SceneObject& o, const char* text, float size, rt::TextAlign align) {
    auto& t = o.add<rt::Text>();
    t.setText(text);
    t.fontSize = size;
    t.align = align;
    t.setColor(kMapInk);
    return t;
}

// The row of page dots between the page buttons.
PageDots& addPageDots(rt::World& w, rt::SceneObject& canvas) {
    auto& row = canvasWidget(w, "PageDots", canvas, {0.5f, 0.0f}, kMapDotsAt,
                             {PageDots::SPACING * PageDots::MAX_DOTS, PageDots::SPACING});
    auto& dots = row.add<PageDots>();
    for (rt::Image*& dot : dots.Dots) {
        auto& o = childWidget(w, "Dot", row, {0.0f, 0.0f}, {kMapDotSide, kMapDotSide});
        dot = &o.add<rt::Image>();
        dot->setSprite(rt::services::sprites().get(assets::kPageDot));
        o.setActive(false);
    }
    return dots;
}

// Top right: the stars of the whole game out of all, and under them, once the last level is
// won, the line that the game is complete.
void addProgress(rt::World& w, rt::SceneObject& canvas) {
    auto& header = canvasWidget(w, "Progress", canvas, {1.0f, 1.0f}, kMapStarsAt, {240.0f, 64.0f});
    header.add<rt::Image>().setSprite(rt::services::sprites().get(assets::kMapPlaque));
    auto& progress = header.add<MapProgress>();
    childWidget(w, "Star", header, {-88.0f, 0.0f}, {56.0f, 56.0f})
        .add<rt::Image>()
        .setSprite(rt::services::sprites().get(assets::kWinStar));
    progress.StarsText =
        &label(childWidget(w, "TotalStars", header, {28.0f, 2.0f}, {170.0f, 48.0f}), "0 / 0", 34.0f,
               rt::TextAlign::Left);
    auto& complete =
        canvasWidget(w, "GameComplete", canvas, {0.5f, 1.0f}, kMapCompleteAt, {330.0f, 64.0f});
    complete.add<rt::Image>().setSprite(rt::services::sprites().get(assets::kMapPlaque));
    label(childWidget(w, "Title", complete, {0.0f, 2.0f}, {300.0f, 52.0f}), "All levels complete!",
          30.0f, rt::TextAlign::Center)
        .font = "Leckerli One";
    complete.setActive(false);
    progress.GameComplete = &complete;
}

void buildMaps(rt::World& w) {
    addAudioObjects(w);
    addButtonController(w);
    addChapterSky(w, addBackdrop(w, "Backdrop", assets::kMapBackdrop), ChapterLook::Source::MapPage,
                  kMapSky);

    // The strip starts at x = 0 unscaled, so page p shows when the strip is at -5.7 p. It
    // slides by its local x inside a fitted holder, centred on the page.
    auto& pagesFit = w.create("PagesFit");
    pagesFit.transform().setLocalPosition({0.0f, kMapPageY, 0.0f});
    auto& strip = w.create("Pages", &pagesFit);
    strip.transform().setLocalPosition({0.0f, -kMapPageY, 0.0f});
    strip.add<GroupMap>();

    // On a screen wider than 9:16 the page and its buttons have no room to grow (they fill the
    // design screen's height): the holders spread them with the width, so that the next page
    // stays out of view, while pages, tiles and the back button are made small enough to keep
    // their design size.
    const float keep = keepDesignSizeWhenWider();
    auto& control = w.create("GroupMoveControl").add<GroupMoveControl>();
    control.m_tranform = &strip.transform();
    control.Group = w.addTemplate(pageTemplate(keep));
    control.MapObj = w.addTemplate(tileTemplate(keep));

    auto& canvas = w.create("Canvas");
    canvas.add<rt::Canvas>();
    control.ButtonPreview =
        &pageButton(w, "PagePrevious", canvas, assets::kButtonPagePrevious, kMapPreviousAt,
                    rt::Callback::bind<&GroupMoveControl::MoveToBack>(control));
    control.ButtonNext = &pageButton(w, "PageNext", canvas, assets::kButtonPageNext, kMapNextAt,
                                     rt::Callback::bind<&GroupMoveControl::MoveToNext>(control));
    control.Dots = &addPageDots(w, canvas);
    addProgress(w, canvas);
    control.TrailStone = w.addTemplate(trailStoneTemplate());
    control.GameEnd = w.addTemplate(gameEndTemplate());
    auto& playNext =
        canvasWidget(w, "PlayNext", canvas, {0.5f, 0.0f}, kMapPlayNextAt, kMapPlayNextSize);
    playNext.add<rt::Image>().setSprite(rt::services::sprites().get(assets::kButtonPlay));
    playNext.add<rt::Button>().onClick = rt::Callback::bind<&GroupMoveControl::PlayNext>(control);
    playNext.setActive(false);
    control.PlayButton = &playNext;
    auto& chapter =
        canvasWidget(w, "ChapterName", canvas, {0.5f, 1.0f}, kMapChapterAt, {400.0f, 50.0f});
    chapter.add<rt::Image>().setSprite(rt::services::sprites().get(assets::kMapPlaque));
    rt::Text& chapterText = label(childWidget(w, "Title", chapter, {0.0f, 2.0f}, {360.0f, 42.0f}),
                                  "", 25.0f, rt::TextAlign::Center);
    chapterText.font = "Leckerli One";
    control.ChapterName = &chapterText;

    auto& backFit = w.create("BackFit");
    backFit.transform().setLocalPosition({0.0f, kTopEdge, 0.0f});
    addTopButtons(w, backFit, keep);

    // Added last, so that the map control's first frame lays the pages out in the holder's
    // unscaled space before the holder scales.
    pagesFit.add<MultiResolution>();
    backFit.add<MultiResolution>();
}

} // namespace

void registerMapsScene(rt::World& world) {
    world.registerScene(kMapsScene, buildMaps);
}

} // namespace scenes
