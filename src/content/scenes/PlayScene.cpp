#include "scenes/PlayScene.h"

#include "ads/HideBannerOnLeave.h"
#include "audio/Sound.h"
#include "audio/SoundSwitches.h"
#include "board/BoardShuffle.h"
#include "board/FruitSpawner.h"
#include "board/SettlePass.h"
#include "chain/ChainBadge.h"
#include "chain/ChainController.h"
#include "chain/ChainHint.h"
#include "daily/DailyPlay.h"
#include "effects/ClearFeedback.h"
#include "effects/EffectSpawner.h"
#include "hud/GoalBar.h"
#include "hud/ScoreCount.h"
#include "hud/SecondsLeft.h"
#include "layout/MultiResolution.h"
#include "play/BoardReport.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "runtime/Sprite.h"
#include "runtime/SpriteClip.h"
#include "runtime/Widgets.h"
#include "scenes/AssetNames.h"
#include "scenes/AudioObjects.h"
#include "scenes/Backdrop.h"
#include "scenes/Builders.h"
#include "scenes/ChapterSky.h"
#include "scenes/Clips.h"
#include "scenes/EffectTemplates.h"
#include "scenes/FruitTemplate.h"
#include "scenes/PlayPanels.h"
#include "scenes/PlayWidgets.h"
#include "scenes/ScreenFitting.h"
#include "scenes/StartupScene.h"
#include "session/Context.h"

#include <memory>
#include <string>

namespace scenes {

namespace {

// The tray's height in world units (616 design pixels at 128 per unit).
constexpr float kTrayHeight = 616.0f / 128.0f;
// The tray's well, inside its rim: 600 x 593 of its 624 x 616 pixels, centred.
constexpr rt::Vec2 kWellSize{600.0f / 128.0f, 593.0f / 128.0f};

// The well in the board's units: the fruits, their highlights and the chain are drawn only in
// it, so that a fruit waiting above its column slides in at the tray's top edge.
rt::Rect trayWell() {
    const float cx = FruitSpawner::kFirstCell.x + 3.0f * FruitSpawner::kColumnSpacing;
    const float cy = FruitSpawner::kFirstCell.y + 3.0f * FruitSpawner::kRowSpacing;
    return {cx - kWellSize.x * 0.5f, cy - kWellSize.y * 0.5f, kWellSize.x, kWellSize.y};
}

// Everything that lives on the board: the tray, the fruits, the chain's lines and the effects.
// It hangs from the top edge of the tray, so that on a screen wider than 9:16 it grows down into
// the room above the banner and never under the HUD; on a taller one it keeps its distance from
// the banner (in proportion), at the thumb, and the room the shape adds opens above it; at 9:16
// every world position is as laid out. Answers the holder the board's own positions are local
// to.
rt::SceneObject& buildBoard(rt::World& w) {
    const float cx = FruitSpawner::kFirstCell.x + 3.0f * FruitSpawner::kColumnSpacing;
    const float cy = FruitSpawner::kFirstCell.y + 3.0f * FruitSpawner::kRowSpacing;
    const float top = cy + kTrayHeight * 0.5f;
    auto& fit = addWidthFit(w, "BoardFit", {0.0f, top, 0.0f});
    fit.get<MultiResolution>()->keepsBottomWhenNarrower = true;
    auto& board = w.create("Board", &fit);
    board.transform().setLocalPosition({0.0f, -top, 0.0f});
    // The tray under the 7 x 7 cells, centred on them.
    picture(w, "BoardBackdrop", assets::kBoardBackdrop, {cx, cy, 1.0f}, -50, &board);
    return board;
}

void buildWorld(rt::World& w, FruitSpawner& spawner, rt::SceneObject& board) {
    spawner.fruitParent = &w.create("FruitParent", &board);
    spawner.fruitParent->add<rt::SpriteClip>(trayWell());
    spawner.fruitTemplate = w.addTemplate(fruitTemplate());
    setFruitSprites(spawner);
}

// The time bar and the goal bar share a column; the seconds left sit beside them.
constexpr float kHudBarsX = 316.0f;
constexpr float kHudBarsWidth = 520.0f;
// Both fills lie 6 px inside their frames.
constexpr float kHudFillWidth = kHudBarsWidth - 12.0f;
constexpr float kGoalBarY = 232.0f;
constexpr float kGoalBarHeight = 32.0f;

// The goal bar under the time bar; its marks hang from the bar's top edge, their notches across
// it and their star pills under it.
void buildGoalBar(rt::World& w, rt::SceneObject& bar) {
    auto& frame =
        widget(w, "GoalBar", bar, {kHudBarsX, kGoalBarY}, {kHudBarsWidth, kGoalBarHeight});
    image(frame, assets::kGoalFrame);
    auto& goal = frame.add<GoalBar>();
    auto& fill = widget(w, "Fill", frame, {kHudBarsWidth * 0.5f, kGoalBarHeight * 0.5f},
                        {kHudFillWidth, kGoalBarHeight - 12.0f});
    goal.Fill = &image(fill, assets::kGoalFill);
    goal.Fill->fillMethod = rt::FillMethod::Horizontal;
    goal.Fill->setFillAmount(0.0f);
    constexpr float kMarkHeight = 66.0f;
    const float widths[] = {36.0f, 56.0f, 76.0f};
    for (std::size_t i = 0; i < goal.Marks.size(); ++i) {
        const float x =
            (kHudBarsWidth - kHudFillWidth) * 0.5f + kHudFillWidth * GoalBar::MARK_AT[i];
        auto& mark = widget(w, "Mark", frame, {x, kMarkHeight * 0.5f}, {widths[i], kMarkHeight});
        goal.Marks[i] = &image(mark, assets::kGoalMarks[i]);
        goal.Marks[i]->setColor(GoalBar::WAITING);
    }
}

void buildHud(rt::World& w, rt::SceneObject& canvas, EffectSpawner& effects, Timer& timer) {
    // The bar's world holder is the one the effect spawner places at the top of the view; the
    // pictures and texts are widgets anchored to the top of the canvas.
    effects.TopBar = &w.create("TopBar").transform();
    auto& bar = w.create("HudBar", &canvas);
    auto& barRect = bar.add<rt::WidgetRect>();
    barRect.anchor = {0.5f, 1.0f};
    barRect.pivot = {0.5f, 1.0f};
    barRect.size = {720.0f, 150.0f};
    image(bar, assets::kTopBar);
    const assets::Name labels[] = {assets::kLabelLevel, assets::kLabelTarget, assets::kLabelScore};
    const float columns[] = {106.0f, 302.0f, 498.0f};
    rt::Text* values[3] = {};
    for (int i = 0; i < 3; ++i) {
        image(widget(w, "Label", bar, {columns[i], 31.0f}, {130.0f, 36.0f}), labels[i]);
        values[i] = &text(widget(w, "Value", bar, {columns[i], 84.0f}, {176.0f, 56.0f}), "0", 40.0f,
                          rt::TextAlign::Center);
    }
    effects.LevelText = values[0];
    effects.TargetScoreText = values[1];
    effects.ScoreText = values[2];
    effects.ScoreCounter = &values[2]->object().add<ScoreCount>();
    effects.ScoreCounter->Label = values[2];

    auto& pause = widget(w, "pause", bar, {662.0f, 64.0f}, {88.0f, 88.0f});
    image(pause, assets::kPauseButton);
    timer.PauseBtn = &pause.add<rt::Button>();
    timer.PauseBtn->onClick = rt::Callback::bind<&EffectSpawner::PauseGame>(effects);

    auto& frame = widget(w, "TimeBar", bar, {kHudBarsX, 180.0f}, {kHudBarsWidth, 40.0f});
    image(frame, assets::kTimeFrame);
    auto& fill = widget(w, "Fill", frame, {kHudBarsWidth * 0.5f, 20.0f}, {kHudFillWidth, 28.0f});
    timer.Timebar = &image(fill, assets::kTimeFill);
    timer.Timebar->fillMethod = rt::FillMethod::Horizontal;
    auto& seconds = widget(w, "SecondsLeft", bar, {632.0f, 180.0f}, {84.0f, 44.0f});
    image(seconds, assets::kSecondsBox);
    auto& secondsText = text(widget(w, "Value", seconds, {42.0f, 21.0f}, {84.0f, 40.0f}), "0",
                             30.0f, rt::TextAlign::Center);
    seconds.add<SecondsLeft>().Label = &secondsText;

    buildGoalBar(w, bar);

    // Over the time bar, nearly empty by then; the seconds beside it still show.
    auto& warning = widget(w, "Warning", bar, {kHudBarsX, 178.0f}, {300.0f, 90.0f});
    image(warning, assets::kWarning);
    auto& pulse = warning.add<rt::Animation>();
    pulse.playOnEnable = false;
    pulse.addClip(clips::warning());
    warning.setActive(false);
    timer.Warning = &warning;
}

// The drawn chain's badge: on the canvas over the board and under the panels, placed each frame
// beside the chain's last fruit by its script, which stays on the holder while the badge hides.
void buildChainBadge(rt::World& w, rt::SceneObject& canvas) {
    auto& holder = w.create("ChainBadgeHolder", &canvas);
    holder.add<rt::WidgetRect>().fill = true;
    auto& script = holder.add<ChainBadge>();
    auto& badge = w.create("ChainBadge", &holder);
    auto& rect = badge.add<rt::WidgetRect>();
    rect.anchor = {0.0f, 0.0f};
    rect.size = {160.0f, 60.0f};
    image(badge, assets::kChainBadge);
    script.Badge = &badge;
    script.Length = &text(widget(w, "Length", badge, {30.0f, 30.0f}, {52.0f, 44.0f}), "0", 28.0f,
                          rt::TextAlign::Center);
    script.Points = &text(widget(w, "Points", badge, {102.0f, 28.0f}, {100.0f, 40.0f}), "0", 28.0f,
                          rt::TextAlign::Center);
    auto& power = widget(w, "Power", badge, {152.0f, 8.0f}, {44.0f, 44.0f});
    image(power, assets::kChainBadgePower);
    power.setActive(false);
    script.PowerIcon = &power;
    badge.setActive(false);
}

// The praise for a long chain, over the board's upper half, and the board's shake.
void buildClearFeedback(rt::World& w, rt::SceneObject& canvas, rt::SceneObject& board) {
    auto& holder = w.create("ClearFeedback", &canvas);
    holder.add<rt::WidgetRect>().fill = true;
    auto& feedback = holder.add<ClearFeedback>();
    auto& praise = w.create("Praise", &holder);
    auto& rect = praise.add<rt::WidgetRect>();
    rect.anchor = {0.5f, 1.0f};
    rect.size = {560.0f, 110.0f};
    praise.transform().setLocalPosition({0.0f, -520.0f, 0.0f});
    // The word over its own dark shadow, so it reads on any fruit.
    auto& shadow = widget(w, "Shadow", praise, {284.0f, 60.0f}, {560.0f, 110.0f});
    feedback.PraiseShadow =
        &text(shadow, "", 84.0f, rt::TextAlign::Center, {0.29f, 0.18f, 0.1f, 0.9f});
    feedback.PraiseShadow->font = "Leckerli One";
    auto& word = widget(w, "Word", praise, {280.0f, 55.0f}, {560.0f, 110.0f});
    feedback.PraiseText = &text(word, "", 84.0f, rt::TextAlign::Center, {1.0f, 0.62f, 0.16f, 1.0f});
    feedback.PraiseText->font = "Leckerli One";
    praise.setActive(false);
    feedback.Praise = &praise;
    feedback.Board = &board;
}

void buildPlay(rt::World& w) {
    addAudioObjects(w);
    w.create("PlayerInfo").add<PlayStart>();

    addChapterSky(w, addBackdrop(w, "Backdrop", assets::kPlayBackdrop),
                  ChapterLook::Source::PlayedLevel, kPlaySky);
    rt::SceneObject& board = buildBoard(w);
    auto& spawner = w.create("FruitSpawner").add<FruitSpawner>();
    buildWorld(w, spawner, board);

    auto& controller = w.create("GameController").add<ChainController>();
    controller.object().add<HideBannerOnLeave>();
    // The chain's lines and the effects are placed in the world at their fruits; under the
    // board they take its fitted scale. The lines stay in the tray; the blasts and pop-ups may
    // fly over the HUD.
    controller.effectsParent = &w.create("Screen", &board);
    controller.effectsParent->add<rt::SpriteClip>(trayWell());
    controller.lineTemplate = w.addTemplate(lineTemplate());
    // The settle pass waits, switched off, for the first resolution.
    auto& drop = w.create("Drop").add<SettlePass>();
    drop.setEnabled(false);
    controller.settlePass = &drop;
    controller.object().add<BoardReport>();
    controller.object().add<BoardShuffle>();
    controller.object().add<ChainHint>();

    auto& effects = w.create("EffectSpawner").add<EffectSpawner>();
    effects.GameScreen = &w.create("GameScreen", &board);
    const EffectTemplateSet templates = addEffectTemplates(w);
    effects.EffectTemplates = templates.effects;
    effects.ScoreEffectTemplates = templates.scores;
    effects.number = templates.digits;

    auto& canvas = w.create("Canvas");
    canvas.add<rt::Canvas>();
    auto& timer = w.create("Timer").add<Timer>();
    buildHud(w, canvas, effects, timer);
    buildChainBadge(w, canvas);
    buildClearFeedback(w, canvas, board);
    buildPlayPanels(w, canvas, timer);
}

// The development shortcut past the title screen and the map: the stored switches take effect
// here, as the title screen would apply them, and the chosen level's record is played.
class LevelStarter : public rt::Component {
public:
    // 0: today's board.
    std::int32_t level = 1;

protected:
    void onFirstFrame() override {
        sound_switches::applyStored();
        if (level == 0) {
            daily::chooseToday();
        } else {
            game::play().choose(std::make_shared<Player>(LevelRecords::ReadPlayer(level)));
        }
        rt::services::world().openScene(kPlayScene);
    }
};

} // namespace

void registerPlayScene(rt::World& world) {
    world.registerScene(kPlayScene, buildPlay);
}

void registerLevelStartScene(rt::World& world, std::int32_t level) {
    world.registerScene(kLevelStartScene, [level](rt::World& w) {
        addRunSurvivors(w);
        w.create("LevelStarter").add<LevelStarter>().level = level;
    });
}

void registerDailyStartScene(rt::World& world) {
    world.registerScene(kDailyStartScene, [](rt::World& w) {
        addRunSurvivors(w);
        w.create("LevelStarter").add<LevelStarter>().level = 0;
    });
}

} // namespace scenes
