// The play's panels: pause (with the sound switches), lose (the score and how far short it fell),
// win (stars, results, the last level's game-complete line, the bear), and the first play's
// tutorial. Each is built hidden under the canvas; the timer shows it.
#include "scenes/PlayPanels.h"

#include "buttons/PauseUI.h"
#include "buttons/UIController.h"
#include "daily/DailyResult.h"
#include "panels/LoseSummary.h"
#include "panels/WinUI.h"
#include "play/Timer.h"
#include "runtime/Animation.h"
#include "runtime/Widgets.h"
#include "runtime/World.h"
#include "scenes/AssetNames.h"
#include "scenes/Clips.h"
#include "scenes/PlayWidgets.h"
#include "scenes/SettingsPanelScene.h"
#include "scenes/WinPanel.h"

namespace scenes {

namespace {

// Under a result's card, above the banner and right of the bear: a daily play's day, best and
// streak, and its share button. The panel's DailyResult shows it only for the day's board.
void buildDailyStrip(rt::World& w, rt::SceneObject& holder, UIController& ui) {
    auto& strip = w.create("DailyStrip", &holder);
    auto& rect = strip.add<rt::WidgetRect>();
    rect.anchor = {0.5f, 0.0f};
    rect.size = {490.0f, 92.0f};
    strip.transform().setLocalPosition({95.0f, 190.0f, 0.0f});
    image(strip, assets::kMapPlaque);
    auto& result = holder.add<DailyResult>();
    result.Strip = &strip;
    // Not "Line": that is the name of a drawn chain's segments.
    result.Line = &text(widget(w, "DailyLine", strip, {200.0f, 30.0f}, {360.0f, 32.0f}), "", 24.0f,
                        rt::TextAlign::Center);
    result.Detail = &text(widget(w, "DailyDetail", strip, {200.0f, 62.0f}, {360.0f, 30.0f}), "",
                          21.0f, rt::TextAlign::Center, {0.77f, 0.16f, 0.21f, 1.0f});
    button(w, "share", strip, assets::kButtonShare, {440.0f, 46.0f}, 96.0f).onClick =
        rt::Callback::bind<&UIController::ShareButtonClick>(ui);
    strip.setActive(false);
}

// The gear on the pause card, in its pixels: its top-right corner, under the ribbon's tail.
constexpr rt::Vec2 kPauseGearAt{498.0f, 148.0f};

void buildPausePanel(rt::World& w, rt::SceneObject& canvas, Timer& timer, UIController& ui) {
    auto& pause =
        panel(w, "PausePanel", canvas, assets::kPanelPause, {560.0f, 640.0f}, timer.PauseUI);
    button(w, "menu", pause, assets::kButtonMenu, {130.0f, 232.0f}).onClick =
        rt::Callback::bind<&UIController::HomeButtonClick>(ui);
    button(w, "retry", pause, assets::kButtonRetry, {280.0f, 232.0f}).onClick =
        rt::Callback::bind<&UIController::RetryButtonClick>(ui);
    button(w, "resume", pause, assets::kButtonResume, {430.0f, 232.0f}).onClick =
        rt::Callback::bind<&UIController::ResumeButtonClick>(ui);
    auto& sound = button(w, "sound_play", pause, assets::kSwitches[4], {190.0f, 440.0f}, 110.0f);
    sound.onClick = rt::Callback::bind<&UIController::OnSoundButtonClick>(ui);
    auto& music = button(w, "music_play", pause, assets::kSwitches[6], {370.0f, 440.0f}, 110.0f);
    music.onClick = rt::Callback::bind<&UIController::OnMusicButtonClick>(ui);
    // An untimed play ends here (or at three stars' worth): a green pill under the card.
    auto& finish = widget(w, "finish", pause, {280.0f, 700.0f}, {240.0f, 90.0f});
    image(finish, assets::kSettingsPill).setColor({0.56f, 0.86f, 0.36f, 1.0f});
    finish.add<rt::Button>().onClick = rt::Callback::bind<&Timer::Finish>(timer);
    text(widget(w, "Word", finish, {120.0f, 42.0f}, {240.0f, 90.0f}), "Finish", 40.0f,
         rt::TextAlign::Center, {0.29f, 0.18f, 0.1f, 1.0f})
        .font = "Quicksand-Bold";
    finish.setActive(false);
    timer.FinishButton = &finish;
    timer.PauseUI->add<PauseUI>().SoundSprite = {sound.object().get<rt::Image>(),
                                                 music.object().get<rt::Image>()};
}

void buildLosePanel(rt::World& w, rt::SceneObject& canvas, Timer& timer, UIController& ui) {
    auto& lose = panel(w, "LosePanel", canvas, assets::kPanelLose, {560.0f, 560.0f}, timer.LoseUI);
    // Under the apple, above the buttons: the score and how far short it fell.
    auto& summary = timer.LoseUI->add<LoseSummary>();
    summary.ScoreText = &text(widget(w, "Score", lose, {280.0f, 322.0f}, {440.0f, 40.0f}), "",
                              32.0f, rt::TextAlign::Center);
    summary.ShortText = &text(widget(w, "Short", lose, {280.0f, 358.0f}, {480.0f, 32.0f}), "",
                              24.0f, rt::TextAlign::Center, {0.77f, 0.16f, 0.21f, 1.0f});
    button(w, "menu", lose, assets::kButtonMenu, {190.0f, 440.0f}).onClick =
        rt::Callback::bind<&UIController::HomeButtonClick>(ui);
    button(w, "retry", lose, assets::kButtonRetry, {370.0f, 440.0f}).onClick =
        rt::Callback::bind<&UIController::RetryButtonClick>(ui);
    buildDailyStrip(w, *timer.LoseUI, ui);
}

// The line the last level's win panel shows between the results and the buttons: the game is
// complete, and the stars of every level out of all there are.
void buildGameComplete(rt::World& w, rt::SceneObject& winCard) {
    auto& line = widget(w, "GameComplete", winCard, {300.0f, 523.0f}, {460.0f, 52.0f});
    text(widget(w, "Title", line, {134.0f, 26.0f}, {300.0f, 52.0f}), "All levels complete!", 31.0f,
         rt::TextAlign::Center, {0.77f, 0.16f, 0.21f, 1.0f})
        .font = "Leckerli One";
    image(widget(w, "Star", line, {310.0f, 25.0f}, {42.0f, 42.0f}), assets::kWinStar);
    text(widget(w, "TotalStars", line, {390.0f, 27.0f}, {110.0f, 48.0f}), "0 / 0", 30.0f,
         rt::TextAlign::Left);
    line.setActive(false);
}

void buildWinPanel(rt::World& w, rt::SceneObject& canvas, Timer& timer, UIController& ui) {
    auto& win = panel(w, "WinPanel", canvas, assets::kPanelWin, {600.0f, 750.0f}, timer.WinUI);
    auto& celebration = widget(w, "Celebration", win, {300.0f, 152.0f}, {600.0f, 420.0f});
    image(celebration, assets::kCelebration);
    celebration.setActive(false);
    const rt::Vec2 stars[] = {{160.0f, 222.0f}, {300.0f, 192.0f}, {440.0f, 222.0f}};
    for (const rt::Vec2 at : stars) {
        image(widget(w, "StarSlot", win, at, {120.0f, 120.0f}), assets::kWinStarSlot);
        auto& star = widget(w, "Star", win, at, {120.0f, 120.0f});
        image(star, assets::kWinStar);
        star.add<rt::Animation>().addClip(clips::starPop());
        star.setActive(false);
    }
    for (const float y : {352.0f, 404.0f, 456.0f}) {
        text(widget(w, "Value", win, {420.0f, y}, {180.0f, 48.0f}), "0", 34.0f,
             rt::TextAlign::Right);
    }
    // The buttons sit in a row as wide as the card, so that the row can close up without "next".
    auto& row = w.create("Buttons", &win);
    row.add<rt::WidgetRect>().size = {600.0f, 750.0f};
    constexpr float kButtonSlot = 150.0f;
    button(w, "menu", row, assets::kButtonMenu, {150.0f, 612.0f}).onClick =
        rt::Callback::bind<&UIController::HomeButtonClick>(ui);
    button(w, "retry", row, assets::kButtonRetry, {150.0f + kButtonSlot, 612.0f}).onClick =
        rt::Callback::bind<&UIController::RetryButtonClick>(ui);
    button(w, "next", row, assets::kButtonNext, {150.0f + 2 * kButtonSlot, 612.0f}).onClick =
        rt::Callback::bind<&UIController::NextButtonClick>(ui);
    buildGameComplete(w, win);
    auto& bear = w.create("HappyBear", timer.WinUI);
    auto& bearRect = bear.add<rt::WidgetRect>();
    // It stands on the banner's band, under the win panel's menu button.
    bearRect.anchor = {0.0f, 0.0f};
    bearRect.size = {190.0f, 207.0f};
    bear.transform().setLocalPosition({112.0f, 212.0f, 0.0f});
    image(bear, assets::kHappyBear);
    bear.setActive(false);
    addWinScripts(*timer.WinUI).ButtonRowShift = kButtonSlot * 0.5f;
    buildDailyStrip(w, *timer.WinUI, ui);
}

void buildTutorialPanel(rt::World& w, rt::SceneObject& canvas, Timer& timer) {
    auto& tutorial = panel(w, "TutorialPanel", canvas, assets::kPanelTutorial, {600.0f, 760.0f},
                           timer.TutorialUI);
    // Under the rules the panel draws: how a chain's worth grows, and what wins the play.
    constexpr rt::Color kRulesBrown{0.416f, 0.271f, 0.161f, 1.0f};
    text(widget(w, "Scoring", tutorial, {300.0f, 544.0f}, {560.0f, 36.0f}),
         "Longer chains score much more per fruit.", 25.0f, rt::TextAlign::Center, kRulesBrown);
    text(widget(w, "Goal", tutorial, {300.0f, 582.0f}, {560.0f, 36.0f}),
         "Reach the target before time runs out!", 25.0f, rt::TextAlign::Center, kRulesBrown);
    auto& close = button(w, "close", tutorial, assets::kButtonClose, {300.0f, 668.0f}, 100.0f);
    close.onClick = rt::Callback::bind<&Timer::CloseTutorial>(timer);
    // The hand follows the drawn chain: its fingertip sits 21 px left of and 39 px above its
    // middle.
    auto& track = widget(w, "HandTrack", tutorial, {321.0f, 227.0f}, {10.0f, 10.0f});
    auto& hand = w.create("Hand", &track);
    hand.add<rt::WidgetRect>().size = {110.0f, 130.0f};
    image(hand, assets::kTutorialHand);
    hand.add<rt::Animation>().addClip(clips::tutorialDrag());
}

} // namespace

void buildPlayPanels(rt::World& w, rt::SceneObject& canvas, Timer& timer) {
    auto& ui = w.create("UIController").add<UIController>();
    buildPausePanel(w, canvas, timer, ui);
    buildLosePanel(w, canvas, timer, ui);
    buildWinPanel(w, canvas, timer, ui);
    buildTutorialPanel(w, canvas, timer);
    // In front of the pause panel it opens from.
    SettingsPanel& settings = buildSettingsPanel(w, canvas, true);
    rt::SceneObject* pauseCard = timer.PauseUI->findChild("Card");
    settingsButton(w, *pauseCard, {0.0f, 1.0f}, {kPauseGearAt.x, -kPauseGearAt.y}, 72.0f, settings);
}

} // namespace scenes
