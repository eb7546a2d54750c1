#include "scenes/WinPanel.h"

#include "panels/AnimationDisable.h"
#include "panels/CompleteWinAnimation.h"
#include "panels/WinUI.h"
#include "runtime/Animation.h"
#include "runtime/Log.h"
#include "runtime/SceneObject.h"
#include "runtime/Widgets.h"
#include "scenes/Clips.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace scenes {

namespace {

// The children of `parent` named `name`, in order, into `out`; answers how many it found.
template <std::size_t N>
std::size_t childrenNamed(rt::SceneObject& parent, std::string_view name,
                          std::array<rt::SceneObject*, N>& out) {
    std::size_t found = 0;
    for (int i = 0; i < parent.childCount() && found < N; ++i) {
        rt::SceneObject* c = parent.child(i);
        if (c->name() == name) {
            out[found++] = c;
        }
    }
    return found;
}

void waitForTurn(rt::SceneObject& star) {
    // Off until its turn: the panel's script enables it, and enabling plays the pop.
    if (auto* animation = star.get<rt::Animation>()) {
        animation->playOnEnable = true;
        animation->setEnabled(false);
    }
}

} // namespace

WinUI& addWinScripts(rt::SceneObject& winPanel) {
    auto& ui = winPanel.add<WinUI>();
    ui.HappyBear = winPanel.findChild("HappyBear");
    rt::SceneObject* card = winPanel.findChild("Card");
    if (card == nullptr) {
        rt::log("win panel has no Card");
        return ui;
    }
    ui.celebration = card->findChild("Celebration");
    if (childrenNamed(*card, "Star", ui.star) != ui.star.size()) {
        rt::log("win panel has fewer than three stars");
    }
    for (rt::SceneObject* s : ui.star) {
        if (s != nullptr) {
            waitForTurn(*s);
        }
    }
    if (rt::SceneObject* row = card->findChild("Buttons")) {
        ui.ButtonRow = row;
        ui.NextButton = row->findChild("next");
    }
    if (rt::SceneObject* line = card->findChild("GameComplete")) {
        ui.GameComplete = line;
        if (rt::SceneObject* total = line->findChild("TotalStars")) {
            ui.TotalStarsText = total->get<rt::Text>();
        }
    }
    std::array<rt::SceneObject*, 3> values{};
    childrenNamed(*card, "Value", values);
    rt::Text** texts[] = {&ui.ScoreText, &ui.ScoreTargetText, &ui.ScoreHightText};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] != nullptr) {
            *texts[i] = values[i]->get<rt::Text>();
        }
    }

    // The card comes in when the timer shows the panel; its end brings the celebration, and the
    // animation then switches itself off for the rest of the result screen.
    auto& relay = card->add<CompleteWinAnimation>();
    relay.winUI = &ui;
    auto& entrance = card->add<rt::Animation>();
    auto& off = card->add<AnimationDisable>();
    off.anim = &entrance;
    rt::AnimClip clip =
        clips::winEntrance(rt::Callback::bind<&CompleteWinAnimation::AnimCompleted>(relay));
    clip.event(clip.length, rt::Callback::bind<&AnimationDisable::Disable>(off));
    entrance.addClip(std::move(clip));
    return ui;
}

} // namespace scenes
