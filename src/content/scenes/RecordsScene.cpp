/*
 * Lays out the records screen and the achievement callout as widgets whose texts start empty, and
 * hands pointers to them to a script, so no record is read or worded here. Registering the scene
 * only ties its builder to a name; when run, the builder makes the audio, the button dispatcher,
 * the backdrop and the world-space back button, then the canvas with the page. The callout is
 * built straight into the world it is given, on a canvas of its own, with its plaque hidden.
 */
#include "scenes/RecordsScene.h"

#include "records/AchievementCallout.h"
#include "records/RecordsScreen.h"
#include "runtime/Animation.h"
#include "runtime/Collider.h"
#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "runtime/Widgets.h"
#include "scenes/AssetNames.h"
#include "scenes/AudioObjects.h"
#include "scenes/Backdrop.h"
#include "scenes/ButtonDispatcher.h"
#include "scenes/Clips.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayWidgets.h"

namespace scenes {

namespace {

constexpr float kPixelsPerUnit = 128.0f;
constexpr rt::Color kBrown{0.29f, 0.18f, 0.1f, 1.0f};
// Row centres, in design pixels down from the top. The achievements heading is 50 tall, so its box
// starts at 588 - 25 = 563 and nine record lines fit above it: the ninth is centred at 228 + 8 *
// 38 = 532 and ends at 550.
constexpr float kFirstRecordY = 228.0f;
constexpr float kRecordStep = 38.0f;
constexpr float kAchievementsHeadingY = 588.0f;
// The page picture ends at 700 + 560 = 1260, so twenty rows fit on it: the twentieth is centred at
// 634 + 19 * 31 = 1223 and ends at 1239.
constexpr float kFirstAchievementY = 634.0f;
constexpr float kAchievementStep = 31.0f;

// Design pixels run down from the top-left of a 720 x 1280 screen, world units run up from its
// centre, hence the flipped y: (360, 640) gives (0, 0) and (0, 0) gives (-2.8125, 5).
rt::Vec3 worldAt(rt::Vec2 design, float z) {
    return {(design.x - 360.0f) / kPixelsPerUnit, (640.0f - design.y) / kPixelsPerUnit, z};
}

// The dispatcher's "back", where the map has it.
void addBack(rt::World& w) {
    auto& back = w.create("back");
    back.transform().setLocalPosition(worldAt(kMapBackAt, 0.0f));
    back.add<rt::SpriteRenderer>(rt::services::sprites().get(assets::kButtonBack))
        .setSortingOrder(20);
    // Half the button's side, brought from pixels to world units like its position.
    back.add<rt::CircleCollider2D>(kMapButtonSide * 0.5f / kPixelsPerUnit);
    auto& tap = back.add<rt::Animation>();
    tap.playOnEnable = false;
    tap.addClip(clips::buttonTap());
}

void buildRecords(rt::World& w) {
    addAudioObjects(w);
    addButtonController(w);
    addBackdrop(w, "Backdrop", assets::kMapBackdrop);
    addBack(w);
    auto& canvas = w.create("Canvas");
    canvas.add<rt::Canvas>();
    auto& screen = w.create("Screen", &canvas);
    // With this size, the centres given below are design pixels from the screen's top-left.
    screen.add<rt::WidgetRect>().size = {720.0f, 1280.0f};
    auto& title = text(widget(w, "Title", screen, {400.0f, 84.0f}, {420.0f, 80.0f}), "Records",
                       58.0f, rt::TextAlign::Center, {0.77f, 0.16f, 0.21f, 1.0f});
    title.font = "Leckerli One";
    image(widget(w, "Page", screen, {360.0f, 700.0f}, {690.0f, 1120.0f}), assets::kMapPage);

    auto& script = w.create("RecordsScreen").add<RecordsScreen>();
    for (std::size_t i = 0; i < RecordsScreen::kRecordLines; ++i) {
        const float y = kFirstRecordY + kRecordStep * static_cast<float>(i);
        script.Labels[i] = &text(widget(w, "RecordLabel", screen, {190.0f, y}, {260.0f, 36.0f}), "",
                                 25.0f, rt::TextAlign::Left, kBrown);
        script.Values[i] = &text(widget(w, "RecordValue", screen, {470.0f, y}, {380.0f, 36.0f}), "",
                                 23.0f, rt::TextAlign::Right, kBrown);
    }
    script.AchievementCount = &text(
        widget(w, "AchievementCount", screen, {360.0f, kAchievementsHeadingY}, {560.0f, 50.0f}), "",
        36.0f, rt::TextAlign::Center, {0.77f, 0.16f, 0.21f, 1.0f});
    script.AchievementCount->font = "Leckerli One";
    for (std::size_t i = 0; i < achievements::kCount; ++i) {
        const float y = kFirstAchievementY + kAchievementStep * static_cast<float>(i);
        script.Stars[i] = &image(widget(w, "AchievementStar", screen, {84.0f, y}, {28.0f, 28.0f}),
                                 assets::kWinStar);
        script.Titles[i] =
            &text(widget(w, "AchievementTitle", screen, {195.0f, y}, {180.0f, 32.0f}), "", 23.0f,
                  rt::TextAlign::Left, kBrown);
        script.Hows[i] = &text(widget(w, "AchievementHow", screen, {470.0f, y}, {380.0f, 32.0f}),
                               "", 20.0f, rt::TextAlign::Right, kBrown);
    }
}

} // namespace

void registerRecordsScene(rt::World& world) {
    world.registerScene(kRecordsScene, buildRecords);
}

void addAchievementCallout(rt::World& w) {
    auto& root = w.create("AchievementCallout");
    // Over every screen's own widgets.
    root.add<rt::Canvas>().sortOrder = 50;
    auto& plaque = w.create("CalloutPlaque", &root);
    auto& rect = plaque.add<rt::WidgetRect>();
    rect.anchor = {0.5f, 1.0f};
    rect.size = {600.0f, 112.0f};
    plaque.transform().setLocalPosition({0.0f, -236.0f, 0.0f});
    image(plaque, assets::kMapPlaque);
    image(widget(w, "Star", plaque, {62.0f, 56.0f}, {76.0f, 76.0f}), assets::kWinStar);
    // The script sits on the root, which stays active, so hiding the plaque does not switch the
    // script off with it.
    auto& callout = root.add<AchievementCallout>();
    callout.Plaque = &plaque;
    callout.Title = &text(widget(w, "CalloutTitle", plaque, {330.0f, 38.0f}, {460.0f, 48.0f}), "",
                          34.0f, rt::TextAlign::Center, {0.77f, 0.16f, 0.21f, 1.0f});
    callout.Title->font = "Leckerli One";
    callout.How = &text(widget(w, "CalloutHow", plaque, {330.0f, 80.0f}, {460.0f, 32.0f}), "",
                        22.0f, rt::TextAlign::Center, kBrown);
    plaque.setActive(false);
}

} // namespace scenes
